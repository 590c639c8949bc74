/*
 * Makes a short-lived offscreen context, reads the texture abilities while it is current, and
 * releases it before it is destroyed on return.
 */
#include "platform/gl/renderer_info.h"

#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"

namespace platform::gl {

bool QueryRendererInfo(RendererInfo* info) {
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create();
  if (context == nullptr || !context->MakeCurrent()) return false;
  // With a null info the call just tells whether OpenGL works.
  if (info != nullptr) {
    info->nonPowerOfTwoTextures =
        HasExtension("GL_EXT_texture_rectangle") || HasExtension("GL_ARB_texture_non_power_of_two");
    info->maxTextureSize = MaxTextureSize();
  }
  OffscreenContext::ReleaseCurrent();
  return true;
}

}  // namespace platform::gl

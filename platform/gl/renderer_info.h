// What the driver offers, read from an offscreen context made for the question (so no
// window's context need exist yet). Any context current on the calling thread is given up.
#pragma once

namespace platform::gl {

struct RendererInfo {
  bool nonPowerOfTwoTextures = false;  // GL_EXT_texture_rectangle or GL_ARB_texture_non_power_of_two
  int maxTextureSize = 0;
};

// False when OpenGL is not available (reported).
bool QueryRendererInfo(RendererInfo* info);

}  // namespace platform::gl

#include "llib/effects/video_transition.h"

#include "llib/effects/transition_fade.h"
#include "llib/effects/transition_mask.h"

bool LVideoTransitionBase::IsResolutionSupported(int&, int&) const { return true; }

LVideoTransition::LVideoTransition(int type, const char*) {
  if (type >= 1 && type <= 3) {
    renderer_ = std::make_unique<LVideoTransitionFade>(type);
  } else if ((type >= 4 && type <= 28) || type == 30 || (type >= 37 && type <= 39)) {
    renderer_ = std::make_unique<LVideoTransitionMask>(type);
  }
  // The OpenGL types have no renderer on the processor: their sources cut hard.
}

bool LVideoTransition::IsPixelFormatSupported(int pixelFormat) const {
  return renderer_ && renderer_->IsPixelFormatSupported(pixelFormat);
}

bool LVideoTransition::IsResolutionSupported(int& width, int& height) const {
  return renderer_ && renderer_->IsResolutionSupported(width, height);
}

bool LVideoTransition::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                               double progress) {
  if (!renderer_ || !renderer_->IsPixelFormatSupported(a.GetPixelFormat())) return false;
  int width = a.GetWidth(), height = a.GetHeight();
  if (!renderer_->IsResolutionSupported(width, height)) return false;
  return renderer_->Process(destination, a, b, progress);
}

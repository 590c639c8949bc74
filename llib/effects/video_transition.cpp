/*
 * Picks one renderer from the type number at construction and hands every later question and
 * picture to it. A type without a renderer leaves the pointer null, and each call then answers
 * false. Process judges by picture A's format first and its size second, and only then lets the
 * renderer draw.
 */
#include "llib/effects/video_transition.h"

#include "llib/effects/transition_fade.h"
#include "llib/effects/transition_gl_pieces.h"
#include "llib/effects/transition_gl_slide.h"
#include "llib/effects/transition_gl_turn.h"
#include "llib/effects/transition_mask.h"

// Accepts every size unchanged; the parameters are references so that an override can alter them.
bool LVideoTransitionBase::IsResolutionSupported(int&, int&) const { return true; }

LVideoTransition::LVideoTransition(int type, const char* settings) {
  if (type >= 1 && type <= 3) {
    renderer_ = std::make_unique<LVideoTransitionFade>(type);
  } else if ((type >= 4 && type <= 28) || type == 30 || (type >= 37 && type <= 39)) {
    renderer_ = std::make_unique<LVideoTransitionMask>(type);
  } else {
    // Drawn with OpenGL, or on the processor where OpenGL cannot paint.
    switch (type) {
      case 29: renderer_ = std::make_unique<LVideoTransitionShatter>(); break;
      case 31: renderer_ = std::make_unique<LVideoTransitionFlip>(); break;
      case 32: renderer_ = std::make_unique<LVideoTransitionPageCurl>(); break;
      case 33: renderer_ = std::make_unique<LVideoTransitionRoll>(); break;
      // Zoom alone has its settings text turned into properties here; the other types with
      // settings pass the text on.
      case 34: renderer_ = std::make_unique<LVideoTransitionZoom>(LVideoTransitionZoomProperties(settings)); break;
      case 35: renderer_ = std::make_unique<LVideoTransitionSlide>(settings); break;
      case 40: renderer_ = std::make_unique<LVideoTransitionCubeSpin>(settings); break;
      case 41: renderer_ = std::make_unique<LVideoTransitionBounce>(settings); break;
      case 42: renderer_ = std::make_unique<LVideoTransitionDoors>(settings); break;
      case 43: renderer_ = std::make_unique<LVideoTransitionBlinds>(settings); break;
      case 44: renderer_ = std::make_unique<LVideoTransitionTileFlip>(settings); break;
      // Numbers such as 0, 36 and 45 end here with renderer_ still null.
      default: break;
    }
  }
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
  // Local copies, because the size check takes references; whatever it writes to them is not used
  // afterwards.
  int width = a.GetWidth(), height = a.GetHeight();
  if (!renderer_->IsResolutionSupported(width, height)) return false;
  return renderer_->Process(destination, a, b, progress);
}

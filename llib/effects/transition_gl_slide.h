// Transitions drawn with OpenGL that move flat pictures: Slide moves clip A (the
// from-picture) and clip B along straight paths, Bounce is a slide whose progress bounces,
// Zoom zooms clip A in and clip B out while cross-fading them. LGLZoom draws a moving
// window of a picture. Model +y is the picture's top; every picture is shown upright;
// what no picture covers is transparent black. Where OpenGL cannot paint they are painted
// on the processor, the same geometry through the same calls.
#pragma once

#include <memory>

#include "llib/effects/animation.h"
#include "llib/effects/transition_fade.h"
#include "llib/effects/transition_settings.h"
#include "llib/effects/video_transition.h"
#include "llib/gen/rectangle.h"
#include "llib/graphics/gl_paint.h"
#include "llib/graphics/gl_texture2.h"
#include "llib/media/video_source.h"

// The cubic from a to b with zero slopes at both ends.
double InterpolatePosition(double a, double b, double t);

// The progress held to 0 ... 1 (not a number: 0).
double LClampProgress(double progress);

class LVideoTransitionSlide : public LVideoTransitionBase, public LGLPaint {
public:
  explicit LVideoTransitionSlide(const char* settings);
  explicit LVideoTransitionSlide(const LVideoTransitionSlideProperties& properties);

  bool IsPixelFormatSupported(int pixelFormat) const override { return pixelFormat == LPF_B8G8R8A8; }
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

  // The picture's offset at the progress after easing, -2 ... 2 a full frame each way
  // (y down).
  void GetTranslatedCoordinates(double& x, double& y, double progress, bool fromPicture) const;
  // 0 ... 100 (50 centred) to -2 ... 2.
  static void ConvertOffsetRange(double& x, double& y);
  static double Ease(int mode, double progress);

protected:
  // Both pictures at their positions for an eased progress.
  bool Draw(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b, double eased);

  LVideoTransitionSlideProperties properties_;

private:
  void InitFrameKeys();
  void PositionAt(double& x, double& y, double eased, bool fromPicture) const;

  LAnimation<double> fromX_, fromY_, toX_, toY_;
};

class LVideoTransitionBounce : public LVideoTransitionSlide {
public:
  explicit LVideoTransitionBounce(const char* settings);

  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;
  // The share of the way still to go at the progress: 1 at the start, 0 at the end.
  static double Remaining(double progress, int bounces);

private:
  int bounces_ = 3;
};

// Draws a window of a picture (fractions of it, origin top left, growing from a start to
// an end window with the progress) into a frame of its own size; parts of the window
// outside the picture stay transparent black. The texture is kept between pictures.
// Over an input it is also a video source: BGRA frames of the size given, the input's
// rate and aspect, the window moving from start to end over the input's length.
class LGLZoom : public LVideoSourceBase, public LGLPaint {
public:
  // kUnclampedProgress: positions outside the input's length carry the window on past its
  // ends. kStillPicture: the input's first picture serves every frame.
  enum : int { kSmoothMotion = 1, kUnclampedProgress = 2, kStillPicture = 4 };

  // Pictures given one at a time (ProcessImage); as a source it has no input.
  LGLZoom(const LRectangleF& start, const LRectangleF& end, int flags);
  // startPosition: the time (ms) of the first frame; error 2 when the input has failed.
  LGLZoom(const LVideoSource& input, int width, int height, const LRectangleF& start, const LRectangleF& end,
          int startPosition, int flags);
  ~LGLZoom() override;

  static LVideoSource OpenSource(const LVideoSource& input, int width, int height, const LRectangleF& start,
                                 const LRectangleF& end, int startPosition, int flags);

  void EvGLPaintDestroy() override { texture_.Destroy(); }
  // 0 drawn, 2 OpenGL or the upload refused.
  int ProcessImage(LImageBuffer& destination, const LImageBuffer& picture, double progress);
  LRectangleF GetWindow(double progress) const;

  // A stop request, a failed read of the input or a refused frame ends with false; the
  // reported position is the frame's.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_ || Error(); }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }

private:
  int Paint(LImageBuffer& destination, const LImageBuffer& picture, const LRectangleF& window);

  LRectangleF start_, end_;
  int flags_;
  LGLTexture2 texture_{mGLWrapper};
  LVideoSource input_;
  // The still picture, kept once read.
  LVideoFrame picture_;
  double frameDuration_ = 1000.0 / 30;
  double next_ = 0;
  bool ended_ = false;
};

class LVideoTransitionZoom : public LVideoTransitionBase {
public:
  explicit LVideoTransitionZoom(const LVideoTransitionZoomProperties& properties);

  bool IsPixelFormatSupported(int pixelFormat) const override { return pixelFormat == LPF_B8G8R8A8; }
  bool Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
               double progress) override;

private:
  double z1_, z2_, z3_, z4_;
  std::unique_ptr<LGLZoom> zoomA_, zoomB_;
  LVideoTransitionFade fade_{2};
};

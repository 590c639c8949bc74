/*
 * Draws the slide and bounce transitions and the zoom, each between BeginPaint and EndPaint. Slide
 * and Bounce differ only in how they turn progress into an eased value; both pass it to Draw,
 * which lays clip B over clip A at positions read from the key frames. The zoom object works out a
 * window on the picture and Paint fits that window into the destination, whether the picture comes
 * from ProcessImage or, when the object is a video source, from ReadFrame. The zoom transition
 * runs two such objects into buffers of its own and fades between them.
 */
#include "llib/effects/transition_gl_slide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "llib/effects/transition_gl_picture.h"
#include "llib/graphics/inscribe_rect.h"
#include "llib/media/pixel_format_converter_video.h"
#include "platform/gl/gl_calls.h"

// A cubic with no slope at either end, whose two weights add up to 1: t 0.25 gives b a weight of
// 0.15625 and t 0.5 gives 0.5. It does not clamp: at t 2 the weight of b is -4.
double InterpolatePosition(double a, double b, double t) {
  const double t2 = t * t, t3 = t2 * t;
  return a * (2 * t3 - 3 * t2 + 1) + b * (3 * t2 - 2 * t3);
}

double LClampProgress(double progress) {
  if (!(progress > 0)) return 0;  // also not a number
  return progress < 1 ? progress : 1;
}

LVideoTransitionSlide::LVideoTransitionSlide(const char* settings) : properties_(settings) {
  AllowPaintingOnProcessor();
  InitFrameKeys();
}

LVideoTransitionSlide::LVideoTransitionSlide(const LVideoTransitionSlideProperties& properties)
    : properties_(properties) {
  AllowPaintingOnProcessor();
  InitFrameKeys();
}

// Positions are percentages with 50 as the centre: clip A leaves it and clip B arrives at it. The
// keys are copied from properties_, so this has to run after that is set, and a later change there
// would not move them.
void LVideoTransitionSlide::InitFrameKeys() {
  fromX_.AddKey(0, 50);
  fromX_.AddKey(1, properties_.clipAEndX);
  fromY_.AddKey(0, 50);
  fromY_.AddKey(1, properties_.clipAEndY);
  toX_.AddKey(0, properties_.clipBStartX);
  toX_.AddKey(1, 50);
  toY_.AddKey(0, properties_.clipBStartY);
  toY_.AddKey(1, 50);
}

// Mode 1 starts slowly, mode 2 is its mirror and mode 3 is slow at both ends; any other mode is
// linear. Progress 0.5 gives 0.231 in mode 1 and 0.769 in mode 2; in mode 3, 0.25 gives 0.084 and
// 0.75 gives 0.921.
double LVideoTransitionSlide::Ease(int mode, double progress) {
  const double x = LClampProgress(progress);
  double e = x;
  switch (mode) {
    case 1:
      // The logarithm of 0 is minus infinity, so x 1 is answered directly; mode 2 does the same
      // for x 0.
      e = x < 1 ? std::log(1 - x) / -3 : 1;
      break;
    case 2:
      e = x > 0 ? std::log(x) / 3 + 1 : 0;
      break;
    case 3:
      if (x >= 0.5) {
        e = (0.25 * std::log(2.04 * x - 1) + 1) * 0.5 + 0.5;
        // At x 1 the curve gives 1.0049, which is brought back to 1.
        if (!(e > 0.5 && e < 1)) e = e > 0.5 ? 1 : 0.5;
      } else {
        e = std::min(-0.125 * std::log(1 - 1.96 * x), 0.5);
      }
      break;
    default:
      break;
  }
  // The curves leave the range near their ends: mode 1 passes 1 from about x 0.95, and mode 2 is
  // negative below about 0.05.
  if (!(e > 0)) return 0;
  return e < 1 ? e : 1;
}

// Maps 0 ... 100 to -2 ... 2, with 50 at 0.
void LVideoTransitionSlide::ConvertOffsetRange(double& x, double& y) {
  x = (4 * x - 200) / 100;
  y = (4 * y - 200) / 100;
}

void LVideoTransitionSlide::GetTranslatedCoordinates(double& x, double& y, double progress, bool fromPicture) const {
  PositionAt(x, y, Ease(properties_.easeMode, progress), fromPicture);
}

// Takes a value that is already eased, so Draw can serve both transitions without easing twice. On
// entry x and y are ignored; they are only results.
void LVideoTransitionSlide::PositionAt(double& x, double& y, double e, bool fromPicture) const {
  x = (fromPicture ? fromX_ : toX_).GetValue(e);
  y = (fromPicture ? fromY_ : toY_).GetValue(e);
  ConvertOffsetRange(x, y);
}

bool LVideoTransitionSlide::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                    double progress) {
  return Draw(destination, a, b, Ease(properties_.easeMode, progress));
}

bool LVideoTransitionSlide::Draw(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                 double eased) {
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return false;
  mGLWrapper.EnableTextureMapping();
  mGLWrapper.EnableDepthTest();
  mGLWrapper.EnableAlphaBlending();
  mGLWrapper.ClearColorAndDepthBuffers(LGuiColorAlpha(0, 0, 0, 0), 1.0);
  LMatrix<float> projection;
  LMatrixFrustum(projection, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
  LGLSetProjection(mGLWrapper, projection);
  bool drawn = true;
  LGLTexture2 texture(mGLWrapper);
  // Clip B lies 0.0001 nearer the viewer and is drawn second, so it wins the depth test where the
  // two overlap, and clip A shows through where clip B is transparent.
  const struct {
    const LImageBuffer* picture;
    bool from;
    float z;
  } layers[] = {{&a, true, -3.0f}, {&b, false, -2.9999f}};
  for (const auto& layer : layers) {
    double x = 0, y = 0;
    PositionAt(x, y, eased, layer.from);
    // Leaves the loop rather than the function, since the state switched on above still has to be
    // switched off and the painting ended.
    if (!LGLLoadPicture(texture, *layer.picture)) {
      drawn = false;
      break;
    }
    LMatrix<float> model;
    // Positions count downwards and the model's y upwards, hence the minus. At distance 3 this
    // frustum shows -3 ... 3, which the scale of 3 matches.
    model.Translate(float(x), float(-y), layer.z, false);
    model.Scale(3, 3, 1, false);
    mGLWrapper.SetTransformMatrix(model);
    texture.DrawSimpleQuad();
  }
  texture.Destroy();
  mGLWrapper.DisableAlphaBlending();
  mGLWrapper.DisableDepthTest();
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return drawn;
}

LVideoTransitionBounce::LVideoTransitionBounce(const char* settings) : LVideoTransitionSlide(settings) {
  bounces_ = LVideoTransitionBounceSettings(settings).bounces;
}

// The share of the way still to go: 1 at the start, 0 at each x = k / a and at the end, with the
// height between the touches shrinking. With 3 bounces a is 4, so the picture touches its place at
// 0.25, 0.5 and 0.75 and rests at 1; at 0.375 the share is 0.212 x 0.5625, about 0.119.
double LVideoTransitionBounce::Remaining(double progress, int bounces) {
  const double x = LClampProgress(progress);
  // No bounce count below 0 makes sense; it would divide by zero.
  const double a = double(std::max(bounces, 0)) + 1;
  const double s = std::pow(1 - std::floor(a * x) / a, 2);
  // At x 0 the quotient below would be 0 / 0; its limit is 1.
  if (std::fabs(x) <= 0x1p-52) return 1;
  return std::fabs(std::sin(a * std::numbers::pi * x)) / (x * a * std::numbers::pi) * s;
}

bool LVideoTransitionBounce::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                     double progress) {
  // Mode 0 only clamps, so the ease mode in the settings has no part in a bounce.
  return Draw(destination, a, b, Ease(0, 1 - Remaining(progress, bounces_)));
}

LGLZoom::LGLZoom(const LRectangleF& start, const LRectangleF& end, int flags)
    : start_(start), end_(end), flags_(flags) {
  AllowPaintingOnProcessor();
}

LGLZoom::LGLZoom(const LVideoSource& input, int width, int height, const LRectangleF& start, const LRectangleF& end,
                 int startPosition, int flags)
    : LGLZoom(start, end, flags) {
  if (input.Error()) {
    SetError(kLVideoErrorSink);
    return;
  }
  const LVideoFormat& in = input.GetFormat();
  // The texture takes only the BGR formats.
  input_ = LGLConvertPixelFormat(in.imageFormat.pf) != 0 ? input : LQMConvertPixelFormat::OpenSource(input, LPF_B8G8R8A8);
  if (input_.Error()) {
    SetError(kLVideoErrorSink);
    return;
  }
  // Negative sizes become 0, and ReadFrame refuses a height of 0.
  format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, std::max(width, 0), std::max(height, 0)), in.frameRate,
                        in.aspectRatio);
  length = input.GetLength();
  if (in.frameRate > 0 && std::isfinite(in.frameRate)) frameDuration_ = 1000.0 / in.frameRate;
  next_ = startPosition;
  position = startPosition;
}

LGLZoom::~LGLZoom() { DestroyGLPaint(); }

LVideoSource LGLZoom::OpenSource(const LVideoSource& input, int width, int height, const LRectangleF& start,
                                 const LRectangleF& end, int startPosition, int flags) {
  return LVideoSource(new LGLZoom(input, width, height, start, end, startPosition, flags));
}

LRectangleF LGLZoom::GetWindow(double progress) const {
  if (!(flags_ & kSmoothMotion)) return start_.Interpolate(end_, progress);
  return LRectangleF(InterpolatePosition(start_.left, end_.left, progress),
                     InterpolatePosition(start_.top, end_.top, progress),
                     InterpolatePosition(start_.right, end_.right, progress),
                     InterpolatePosition(start_.bottom, end_.bottom, progress));
}

int LGLZoom::ProcessImage(LImageBuffer& destination, const LImageBuffer& picture, double progress) {
  return Paint(destination, picture, GetWindow(LClampProgress(progress)));
}

int LGLZoom::Paint(LImageBuffer& destination, const LImageBuffer& picture, const LRectangleF& window) {
  if (!LGLCanPaintInto(destination) || !BeginPaint(destination.GetFormat())) return 2;
  mGLWrapper.EnableTextureMapping();
  if (!LGLLoadPicture(texture_, picture)) {
    mGLWrapper.DisableTextureMapping();
    EndPaint(destination);
    return 2;
  }
  mGLWrapper.ClearColorBuffers(LGuiColorAlpha(0, 0, 0, 0));
  const double W = destination.GetWidth(), H = destination.GetHeight();
  LMatrix<float> projection;
  LMatrixOrtho(projection, 0.0f, float(W / H), 0.0f, 1.0f, -1.0f, 1.0f);
  LGLSetProjection(mGLWrapper, projection);
  mGLWrapper.SetTransformMatrix(LMatrix<float>());
  const double w = window.right - window.left, h = window.bottom - window.top;
  const double aspect = picture.GetHeight() > 0 ? double(picture.GetWidth()) / picture.GetHeight() : 0;
  double fw = 0, fh = 0;
  // A window without area leaves fw and fh at 0: nothing is drawn, yet the cleared frame counts as
  // painted.
  if (w > 0 && h > 0 && aspect > 0) LInscribeRectF(aspect * w, h, W / H, 1, fw, fh);
  const double ox = (W / H - fw) / 2, oy = (1 - fh) / 2;
  const double cx1 = std::max(0.0, window.left), cy1 = std::max(0.0, window.top);
  const double cx2 = std::min(1.0, window.right), cy2 = std::min(1.0, window.bottom);
  if (fw > 0 && fh > 0 && cx1 < cx2 && cy1 < cy2) {
    // Windows count down from the top and OpenGL up from the bottom, so both rectangles are turned
    // over with 1 - y.
    texture_.DrawQuad(LRectangleF(cx1, 1 - cy2, cx2, 1 - cy1),
                      LRectangleF(ox + (cx1 - window.left) / w * fw, 1 - (oy + (cy2 - window.top) / h * fh),
                                  ox + (cx2 - window.left) / w * fw, 1 - (oy + (cy1 - window.top) / h * fh)));
  }
  mGLWrapper.DisableTextureMapping();
  EndPaint(destination);
  return 0;
}

bool LGLZoom::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (process.IsToStop() || format.imageFormat.height == 0 || Error()) return false;
  const bool still = (flags_ & kStillPicture) != 0;
  LVideoFrame read;
  // With kStillPicture the input is read once and the kept picture serves the later frames.
  if (!still || !picture_.IsValid()) {
    if (!input_.ReadFrame(process, read, timeout)) {
      ended_ = true;
      return false;
    }
    if (still) {
      // The input goes, so the picture must not stay in its store.
      picture_.Assign(read);
      picture_.MakeWritable();
      input_.Close();
    }
  }
  const LImageBuffer& picture = still ? picture_.image : read.image;
  double at = next_;
  // With length 4000 and next_ 5000 the progress is 1, or 1.25 under kUnclampedProgress.
  if (!(flags_ & kUnclampedProgress)) at = std::clamp(at, 0.0, double(length));
  const double t = length > 0 ? at / length : 0;
  frame.SetFrame(format.imageFormat, int(std::lround(next_)));
  if (!frame.IsValid() || Paint(frame.image, picture, GetWindow(t)) != 0) {
    ended_ = true;
    return false;
  }
  // Only after Paint, because picture may refer to read's image.
  read.ReleaseBorrowedPicture();
  position = frame.position;
  // The fraction is kept in next_ and only the frame's position is rounded: at 30 frames a second
  // the positions run 0, 33, 67, 100 without drifting.
  next_ += frameDuration_;
  return true;
}

bool LGLZoom::Seek(int target) {
  // Once the still picture is held the input is closed, so it must not be asked to seek. The
  // position moves to the target even when the input's seek fails.
  const bool done = (flags_ & kStillPicture) && picture_.IsValid() ? true : input_.Seek(target);
  ended_ = false;
  next_ = target;
  position = target;
  return done;
}

LVideoTransitionZoom::LVideoTransitionZoom(const LVideoTransitionZoomProperties& properties)
    : z1_(properties.clipAEndX), z2_(properties.clipAEndY), z3_(properties.clipBStartX), z4_(properties.clipBStartY) {
  // One value that is not finite replaces all four, so settings and defaults are not mixed.
  if (!std::isfinite(z1_) || !std::isfinite(z2_) || !std::isfinite(z3_) || !std::isfinite(z4_)) {
    const LVideoTransitionZoomProperties defaults(nullptr);
    z1_ = defaults.clipAEndX, z2_ = defaults.clipAEndY, z3_ = defaults.clipBStartX, z4_ = defaults.clipBStartY;
  }
}

bool LVideoTransitionZoom::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  if (!LGLCanPaintInto(destination)) return false;
  // The offsets are fixed at construction, so the two zooms are made once and kept. Each goes
  // between the whole picture and a window half its size: offsets 0.2 and -0.1 give clip A the end
  // window 0.05 ... 0.55 across and 0.15 ... 0.65 down.
  if (!zoomA_) {
    const LRectangleF whole(0, 0, 1, 1);
    zoomA_ = std::make_unique<LGLZoom>(whole, LRectangleF(0.25 - z1_, 0.25 + z2_, 0.75 - z1_, 0.75 + z2_),
                                       LGLZoom::kSmoothMotion);
    zoomB_ = std::make_unique<LGLZoom>(LRectangleF(0.25 - z3_, 0.25 + z4_, 0.75 - z3_, 0.75 + z4_), whole,
                                       LGLZoom::kSmoothMotion);
  }
  const double p = LClampProgress(progress);
  LImageBuffer zoomedA{destination.GetFormat()}, zoomedB{destination.GetFormat()};
  if (!zoomedA.IsValid() || !zoomedB.IsValid()) return false;
  if (zoomA_->ProcessImage(zoomedA, a, p) != 0 || zoomB_->ProcessImage(zoomedB, b, p) != 0) return false;
  // The windows move along the smooth cubic, while the fade is given the plain clamped progress.
  return fade_.Process(destination, zoomedA, zoomedB, p);
}

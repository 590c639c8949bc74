/*
 * Produces video frames that all show the same axial gradient. The constructor copies the stops,
 * ReadFrame stamps a position on each frame and fills it from a cached picture, and Paint draws
 * that picture only when there is none yet or the frame's format differs from it. Seek resets what
 * ReadFrame advances: time_ for a running source, delivered_ and ended_ for a single frame.
 */
#include "llib/effects/gradient_source.h"

#include <algorithm>
#include <cmath>

#include "llib/media/video_frame_duration.h"
#include "platform/paint/context.h"

namespace pp = platform::paint;

LGradientSource::LGradientSource(const LVideoFormat& videoFormat, const LGuiColorRef* colours, const float* stops,
                                 unsigned long count, const LPointTemplate<float>& start,
                                 const LPointTemplate<float>& end, int lengthMs, bool singleFrame)
    : start_(start), end_(end), frameDuration_(LGetVideoFrameDuration(videoFormat.frameRate)),
      singleFrame_(singleFrame) {
  format = videoFormat;
  length = lengthMs;
  // With either array null there are no stops, and Paint then falls back to opaque black.
  if (!colours || !stops) count = 0;
  count = std::min(count, kMaxStops);
  for (unsigned long i = 0; i < count; ++i) {
    colours_.emplace_back(colours[i], 255);
    stops_.push_back(stops[i]);
  }
  if (!format.IsValid()) SetError(2);
}

bool LGradientSource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (singleFrame_) {
    // The end is flagged by the read that finds nothing left, not by the one that delivers the
    // frame.
    if (delivered_) {
      ended_ = true;
      return false;
    }
    frame.SetFrame(format.imageFormat, 0);
    delivered_ = true;
  } else {
    // time_ adds up fractional durations unrounded; only the stamp is truncated. The cap is needed
    // because converting a larger double to int is undefined.
    frame.SetFrame(format.imageFormat, int(std::min(time_, 2147483647.0)));
    time_ += frameDuration_;
  }
  position = frame.position;
  if (!frame.IsValid()) return false;
  if (!painted_.IsValid() || painted_.GetFormat() != frame.image.GetFormat()) {
    painted_.AllocateNewBuffer(frame.image.GetFormat());
    if (!painted_.IsValid() || !Paint(painted_)) {
      // Dropping the buffer makes the next read paint again instead of copying an unfinished
      // picture.
      painted_.Destroy();
      return false;
    }
  }
  LImageBufferCopy(frame.image, painted_);
  return true;
}

bool LGradientSource::Seek(int target) {
  ended_ = false;
  if (singleFrame_) {
    position = 0;
    delivered_ = false;
  } else {
    position = target;
    time_ = target;
  }
  return true;
}

bool LGradientSource::Paint(LImageBuffer& image) const {
  const int width = image.GetWidth(), height = image.GetHeight();
  // Opaque stops: premultiplied and straight pixels are the same.
  auto context = pp::Context::CreateOverPixels(image.GetData(), width, height, int(image.GetRowStride()),
                                               pp::PixelLayout::kBGRAPremultiplied, image.IsBottomUp());
  if (!context) return false;
  context->ClearRect(pp::RectF{0, 0, double(width), double(height)});
  std::vector<pp::GradientStop> stops;
  for (size_t i = 0; i < colours_.size(); ++i) {
    // std::clamp would let a NaN through, so non-finite stops become 0 first; 1.7 becomes 1.
    const double at = std::isfinite(stops_[i]) ? std::clamp(double(stops_[i]), 0.0, 1.0) : 0.0;
    stops.push_back({at, {colours_[i].red / 65535.0, colours_[i].green / 65535.0, colours_[i].blue / 65535.0, 1}});
  }
  if (stops.empty()) stops.push_back({0, {0, 0, 0, 1}});
  // Device space has y up from the bottom.
  const pp::PointF from{start_.x * double(width), height - start_.y * double(height)};
  // At height 90, a y of 0 maps to 90 (the top) and 1 maps to 0.
  const pp::PointF to{end_.x * double(width), height - end_.y * double(height)};
  context->DrawAxialGradient(from, to, stops.data(), int(stops.size()), true, true);
  context->Flush();
  return true;
}

LVideoSource LOpenGradientSource(const LVideoFormat& format, const LGuiColorRef* colours, const float* stops,
                                 unsigned long count, const LPointTemplate<float>& start,
                                 const LPointTemplate<float>& end, int length, bool singleFrame) {
  return LVideoSource(new LGradientSource(format, colours, stops, count, start, end, length, singleFrame));
}

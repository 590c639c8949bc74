#include "llib/media/video_speed_change.h"

#include <algorithm>
#include <cmath>

#include "llib/gen/rounding.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/image_cross_fade.h"
#include "llib/media/video_frame_duration.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr double kNearZero = 0x1p-52;

void Empty(LVideoFrame& frame) {
  frame.image.Destroy();
  frame.position = 0;
  frame.flags = 0;
}

}  // namespace

LVideoSpeedChangeSourceBase::LVideoSpeedChangeSourceBase(const LVideoSource& input, double speed)
    : LVideoProcessSourceBase(input), speed_(speed) {
  // Stored chains can hold 0, and a factor that is no number would put NaN into every
  // length and time.
  if (!std::isfinite(speed_) || std::fabs(speed_) <= kNearZero) speed_ = 1.0;
  const double duration = LGetVideoFrameDuration(format.frameRate);
  frameDuration_ = duration > 0 && std::isfinite(duration) ? duration : 1000.0 / 30;
  length = LTruncateToInt(std::fabs(double(input.GetLength()) / speed_));
  if (speed_ < 0) this->input.ControlMessage(kLVideoMsgReadBackwards, nullptr);
}

bool LVideoSpeedChangeSourceBase::IsNormalSpeed() const {
  return std::fabs(speed_ - 1) <= kNearZero;
}

bool LVideoSpeedChangeSourceBase::IsEnd() {
  if (IsNormalSpeed()) return input.IsEnd();
  return Error() || ended_;
}

bool LVideoSpeedChangeSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                            unsigned timeout) {
  if (IsNormalSpeed()) return LVideoProcessSourceBase::ReadFrame(process, frame, timeout);
  const double t = origin_ + frameDuration_ * outputCount_;
  const int out = LTruncateToInt(t);
  if (out > length) {
    ended_ = true;
    return false;
  }
  if (speed_ < 0) {
    if (!input.Seek(LTruncateToInt(double(input.GetLength()) - 1 + t * speed_))) {
      ended_ = true;
      return false;
    }
    if (!input.ReadFrame(process, frame, timeout)) {
      ended_ = input.IsEnd();
      return false;
    }
  } else if (!ReadForwards(process, frame, timeout, LTruncateToInt(t * speed_))) {
    return false;
  }
  position = out;
  frame.position = out;
  ++outputCount_;
  return true;
}

bool LVideoSpeedChangeSourceBase::ReadForwards(LProcessInterface& process, LVideoFrame& frame,
                                               unsigned timeout, int sample) {
  // Times that stand still would keep this loop reading without end.
  int64_t last = next_.IsValid() ? next_.position : INT64_MIN;
  while (!ended_ && input.GetPosition() <= sample) {
    if (!input.ReadFrame(process, read_, timeout)) {
      ended_ = input.IsEnd();
      break;
    }
    previous_.Swap(next_);
    // Taken over, or copied out of a decoder's picture, which must not be kept.
    next_.Assign(read_);
    if (next_.position <= last) break;
    last = next_.position;
  }
  if (!next_.IsValid()) {
    if (input.ReadFrame(process, frame, timeout)) return true;
    ended_ = input.IsEnd();
    return false;
  }
  // Faster: the input frame showing at the sample time, the last one at or before it;
  // the one read past it waits for a later output frame.
  if (!previous_.IsValid() || (speed_ > 1 && next_.position <= sample)) {
    frame.CopyFrom(next_);
    return true;
  }
  if (speed_ > 1) {
    frame.CopyFrom(previous_);
    return true;
  }
  const int p = previous_.position, n = next_.position;
  const int64_t s = std::min<int64_t>(std::max(sample, p), n);
  // Two frames at one time: the later one, rather than a division by zero.
  const float weight = n == p ? 1.0f : float(s - p) / float(int64_t(n) - p);
  LImageFormat blended = next_.image.GetFormat();
  blended.planesByReference = 0;
  blended.SetDefaultAlignment();
  frame.SetFrame(blended, n);
  LProcessInterfaceVoid quiet;
  if (!frame.IsValid() ||
      LImageProcessCrossFade::ProcessImage(quiet, frame.image, previous_.image, next_.image,
                                           weight) != kLProcessCompleted)
    return false;
  frame.flags = next_.flags;
  return true;
}

bool LVideoSpeedChangeSourceBase::Seek(int target) {
  if (IsNormalSpeed()) return input.Seek(target);
  // Frames from the target on, also off the frame grid: a clip whose in point is not on
  // it is sought there beside a transition, and its frames must show that time's picture.
  outputCount_ = LTruncateToInt(std::max(target, 0) / frameDuration_);
  origin_ = std::max(0.0, std::max(target, 0) - outputCount_ * frameDuration_);
  ended_ = false;
  position = LTruncateToInt(origin_ + outputCount_ * frameDuration_);
  if (speed_ > 0) {
    input.Seek(LTruncateToInt(position * speed_));
    Empty(previous_);
    Empty(next_);
  }
  return true;
}

LVideoSource LVideoSpeedChange::OpenSource(const LVideoSource& input, double speed,
                                           const LVideoFormat& format) {
  if (input.Error()) return LVideoSource();
  return LConvertVideoFormat(LVideoSource(new LVideoSpeedChangeSourceBase(input, speed)), format,
                             false);
}

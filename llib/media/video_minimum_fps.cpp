/*
 * Fills long gaps between video frames by repeating the earlier frame, on the reading or the
 * writing side. The source reads one frame ahead and, while more than a period separates it from
 * the last one given, hands out the last one again at a later time. The sink keeps a copy of the
 * last frame and writes the repeats that are due before each new one.
 */
#include "llib/media/video_minimum_fps.h"

#include <algorithm>

#include "llib/media/video_frame_duration.h"

namespace {

// A period of at least 1 ms, so that repeats always move on.
int WholePeriod(double frameRate) {
  if (!(frameRate > 0)) frameRate = 30.0;
  // The fraction is cut off, so a duration of 33.3 ms repeats every 33 ms.
  return std::max(1, int(LGetVideoFrameDuration(frameRate)));
}

}  // namespace

LVideoMinimumFpsSource::LVideoMinimumFpsSource(const LVideoSource& source, double frameRate)
    : LVideoProcessSourceBase(source), period_(WholePeriod(frameRate)) {}

bool LVideoMinimumFpsSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                       unsigned timeout) {
  if (!hasNext_) {
    if (!input.ReadFrame(process, next_, timeout)) return false;
    hasNext_ = true;
  }
  // The picture kept for repeats is shared with the caller, not copied.
  if (hasLast_ && int64_t(last_.position) + period_ < next_.position) {
    last_.position += period_;
    frame.ShareFrom(last_);
  } else {
    frame.ShareFrom(next_);
    // Must follow the sharing above, since next_ holds the older frame after the swap.
    last_.Swap(next_);
    hasLast_ = true;
    hasNext_ = false;
  }
  position = frame.position;
  return true;
}

bool LVideoMinimumFpsSource::Seek(int target) {
  hasLast_ = hasNext_ = false;
  last_.image.Destroy();
  next_.image.Destroy();
  if (!input.Seek(target)) return false;
  position = target;
  return true;
}

LVideoMinimumFpsSink::LVideoMinimumFpsSink(double frameRate, const LVideoSink& sink)
    : LVideoProcessSinkBase(sink), period_(WholePeriod(frameRate)) {}

bool LVideoMinimumFpsSink::WriteFrame(const LVideoFrame& frame) {
  if (!hasLast_) {
    last_.CopyFrom(frame);
    hasLast_ = true;
  }
  while (lastTime_ + period_ < frame.position) {
    lastTime_ += period_;
    last_.position = int32_t(lastTime_);
    if (!LVideoProcessSinkBase::WriteFrame(last_)) return false;
  }
  last_.CopyFrom(frame);
  lastTime_ = frame.position;
  return LVideoProcessSinkBase::WriteFrame(frame);
}

LVideoSource LVideoMinimumFps::OpenSource(const LVideoSource& source, double frameRate) {
  if (source.Error()) return source;
  return LVideoSource(new LVideoMinimumFpsSource(source, frameRate));
}

LVideoSink LVideoMinimumFps::OpenSink(double frameRate, const LVideoSink& sink) {
  if (sink.Error()) return sink;
  return LVideoSink(new LVideoMinimumFpsSink(frameRate, sink));
}

/*
 * Thins timed video frames to a given rate, on the reading or the writing side. Both stages turn a
 * frame's time into a slot number and compare it with the next open slot, which moves to one past
 * the slot of each frame let through. The reading stage swaps frames with two held ones, so that a
 * frame after a gap can wait one call while a skipped one goes out first. Seeking drops both held
 * frames and restarts the count at the target.
 */
#include "llib/media/video_limit_fps.h"

#include <algorithm>
#include <cmath>

#include "llib/media/video_frame_duration.h"

namespace {

double LimitRate(double frameRate) {
  // The negated test also turns a NaN rate into 30.
  if (!(frameRate > 0)) frameRate = 30.0;
  return std::min(frameRate, 1000000.0);
}

// The period a time falls in, counted from 0 and rounded to the nearest.
int64_t Slot(int64_t milliseconds, double frameRate) {
  // At 10 fps, 140 ms is 1.4 periods and gives slot 1, while 160 ms gives slot 2.
  return std::llround(double(milliseconds) / LGetVideoFrameDuration(frameRate));
}

}  // namespace

LVideoLimitFpsSource::LVideoLimitFpsSource(const LVideoSource& source, double frameRate)
    : LVideoProcessSourceBase(source) {
  format.frameRate = LimitRate(frameRate);
}

bool LVideoLimitFpsSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                     unsigned timeout) {
  int64_t slot;
  for (;;) {
    if (hasPending_) {
      frame.Swap(pending_);
      hasPending_ = false;
    } else if (!input.ReadFrame(process, frame, timeout)) {
      return false;
    }
    slot = Slot(frame.position, format.frameRate);
    if (slot >= nextSlot_) break;
    skipped_.Swap(frame);
    hasSkipped_ = true;
    // Checked after each skipped frame, so a long run of skips can still be stopped.
    if (process.IsToStop()) return false;
  }
  if (slot > nextSlot_ && hasSkipped_) {
    // The late frame waits here; the next call takes it before reading the input again.
    pending_.Swap(frame);
    hasPending_ = true;
    frame.Swap(skipped_);
    frame.position = int32_t(double(nextSlot_) * LGetVideoFrameDuration(format.frameRate));
    slot = nextSlot_;
  }
  hasSkipped_ = false;
  nextSlot_ = slot + 1;
  position = frame.position;
  return true;
}

bool LVideoLimitFpsSource::Seek(int target) {
  hasPending_ = hasSkipped_ = false;
  pending_.image.Destroy();
  skipped_.image.Destroy();
  if (!input.Seek(target)) return false;
  nextSlot_ = Slot(target, format.frameRate);
  position = target;
  return true;
}

LVideoLimitFpsSink::LVideoLimitFpsSink(double frameRate, const LVideoSink& sink)
    : LVideoProcessSinkBase(sink) {
  format.frameRate = LimitRate(frameRate);
}

bool LVideoLimitFpsSink::WriteFrame(const LVideoFrame& frame) {
  const int64_t slot = Slot(frame.position, format.frameRate);
  if (slot < nextSlot_) return true;
  nextSlot_ = slot + 1;
  return LVideoProcessSinkBase::WriteFrame(frame);
}

LVideoSource LVideoLimitFps::OpenSource(const LVideoSource& source, double frameRate) {
  if (source.Error()) return source;
  return LVideoSource(new LVideoLimitFpsSource(source, frameRate));
}

LVideoSink LVideoLimitFps::OpenSink(double frameRate, const LVideoSink& sink) {
  if (sink.Error()) return sink;
  return LVideoSink(new LVideoLimitFpsSink(frameRate, sink));
}

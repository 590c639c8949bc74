/*
 * Presents one stretch of a video source as a source of its own that starts at time 0. The
 * constructor seeks the input to shortly before the range, and ReadFrame drops the lead-in, shifts
 * the positions and stops at the range's end.
 */
#include "llib/media/range_video_source.h"

#include <algorithm>
#include <cmath>

int LRangeGrain(double frameRate) {
  // Written this way round, the test also turns away a rate that is not a number.
  if (!(frameRate > 0)) return 0;
  for (int grain = 1; grain <= 1001; ++grain) {
    // At 30 frames a second, 1 and 2 frames give 33.33 and 66.67 ms, and 3 give 100, so the grain
    // is 3.
    const double ms = grain * 1000.0 / frameRate;
    if (std::fabs(ms - std::round(ms)) < 1e-4) return grain;
  }
  return 0;
}

int LRangeFrameTime(int64_t frame, double frameRate) {
  return int(std::llround(double(frame) * 1000.0 / frameRate));
}

LRangeVideoSource::LRangeVideoSource(const LVideoSource& source, int64_t first, int64_t end,
                                     std::atomic<int64_t>* delivered)
    : LVideoProcessSourceBase(source),
      first_(first),
      end_(end),
      rate_(source.GetFormat().frameRate),
      shift_(LRangeFrameTime(first, source.GetFormat().frameRate)),
      delivered_(delivered) {
  length = std::max(0, source.GetLength() - shift_);
  // A sequence sought to a frame may give the picture before it under that frame's time;
  // from a few frames earlier on, each picture is its own.
  constexpr int64_t kPreroll = 3;
  // For first 30 at 30 frames a second this seeks to frame 27, at 900 ms; ReadFrame then drops
  // frames 27 to 29.
  if (first > 0 && !input.Seek(LRangeFrameTime(std::max<int64_t>(0, first - kPreroll), rate_))) SetError(1);
}

bool LRangeVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (ended_) return false;
  for (;;) {
    if (!input.ReadFrame(process, frame, timeout)) return false;
    // Positions are whole milliseconds, so the frame number is rounded: 33 ms at 30 gives 0.99,
    // which is frame 1.
    const int64_t n = std::llround(frame.position * rate_ / 1000.0);
    if (end_ >= 0 && n >= end_) {
      ended_ = true;
      return false;
    }
    if (n < first_) continue;
    frame.position -= shift_;
    position = frame.position;
    if (delivered_) delivered_->fetch_add(1, std::memory_order_relaxed);
    return true;
  }
}

int LRangeVideoSource::GetPosition() {
  return std::max(0, input.GetPosition() - shift_);
}

/*
 * Shifts the input's times so that the start of the region reads as 0, and stops reading at its
 * end; after a seek or a successful read the position is taken from the input.
 */
#include "llib/media/region_video_source.h"

#include <algorithm>
#include <climits>
#include <cstdint>

QMRegionVideoSourceBase::QMRegionVideoSourceBase(const LVideoSource& input, int a, int b)
    : LVideoProcessSourceBase(input), start_(std::min(a, b)), end_(std::max(a, b)) {
  // Subtracted in 64 bits, since bounds of opposite sign can lie further apart than an int32_t
  // holds.
  length = int32_t(std::min<int64_t>(int64_t(end_) - start_, INT32_MAX));
  position = 0;
}

void QMRegionVideoSourceBase::TakeInputPosition() {
  position = int32_t(std::clamp<int64_t>(int64_t(input.GetPosition()) - start_, 0, length));
}

bool QMRegionVideoSourceBase::Seek(int target) {
  ended_ = false;
  seeked_ = true;
  // A source that does not know its length (0) is not held at 0.
  const int64_t inputEnd = input.GetLength() > 0 ? input.GetLength() : INT32_MAX;
  const bool done = input.Seek(int(std::clamp<int64_t>(int64_t(target) + start_, 0, inputEnd)));
  TakeInputPosition();
  return done;
}

bool QMRegionVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                        unsigned timeout) {
  // Tested before the read, so a frame that lands on the end is still given and the next call
  // ends.
  if (position >= length) ended_ = true;
  if (IsEnd()) return false;
  if (!seeked_) {
    seeked_ = true;
    input.Seek(start_);
    ended_ = input.IsEnd();
  }
  if (!input.ReadFrame(process, frame, timeout)) return false;
  TakeInputPosition();
  // The input stamped the frame in its own time.
  frame.position = position;
  return true;
}

LVideoSource QMRegionVideoSource::OpenSource(const LVideoSource& input, int a, int b) {
  if (input.Error()) return LVideoSource();
  return LVideoSource(new QMRegionVideoSourceBase(input, a, b));
}

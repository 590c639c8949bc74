// Where frames of a variable-bit-rate MP3 stream begin, learnt as they are read or
// skipped, so that a reposition starts parsing from the nearest known frame before its
// target. Huge files keep one entry for several frames.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"

struct LMP3FramePosition {
  int64_t frame = -1;  // -1: empty entry
  int64_t offset = 0;  // of the frame's header in the file
};

class LMP3FrameCache {
public:
  static constexpr int64_t kMaxEntries = 7456540;

  // Room for the frames of `samples` samples; every entry empty. When memory is short
  // the table starts empty with one frame per entry and grows as frames are found.
  void Init(int64_t samples, int samplesPerFrame);
  // Records a frame; true when it was not known before.
  bool FrameFound(int64_t frame, int64_t offset);
  // The nearest recorded frame at or before `frame`; false when none is.
  bool GetNearestPreviousFrame(int64_t frame, LMP3FramePosition& found) const;

  size_t GetEntries() const { return entries_.GetSize(); }

private:
  LVector<LMP3FramePosition> entries_;
  int64_t framesPerEntry_ = 1;
  int64_t highest_ = -1;
};

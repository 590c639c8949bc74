// One range of a video for an export rendered in ranges: the input's frames from frame
// first up to (not including) frame end on the rate's grid, their positions moved back
// by the range's start so that the range's own file starts at 0. The last range (end
// below 0) runs to the input's end. A range's start must lie on a whole millisecond of
// the grid (LRangeGrain): the moved positions then stay on the grid.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/media/video_source.h"

// The smallest step of frames whose times at the rate are whole milliseconds (3 at 30,
// 30 at 29.97, 1 at 25); 0 when none below 1001 is.
int LRangeGrain(double frameRate);
// The time of frame n at the rate, ms, for a frame on the grain.
int LRangeFrameTime(int64_t frame, double frameRate);

class LRangeVideoSource : public LVideoProcessSourceBase {
public:
  // The input is sought to a little before the range's start. delivered counts the frames given (for
  // the whole export's progress); it outlives the source.
  LRangeVideoSource(const LVideoSource& input, int64_t first, int64_t end, std::atomic<int64_t>* delivered);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override { return input.Seek(target + shift_); }
  bool IsEnd() override { return ended_ || input.IsEnd(); }
  int GetPosition() override;

protected:
  // Only times are picked and moved: a range asks for the same pictures as the whole.
  bool PassesPicturesAsTheyAre() const override { return true; }

private:
  int64_t first_, end_;
  double rate_;
  int shift_;
  bool ended_ = false;
  std::atomic<int64_t>* delivered_;
};

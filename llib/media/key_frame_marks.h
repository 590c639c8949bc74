// LKeyFrameMarksSource: marks the frame shown at each of a list of times (a disc title's
// chapters) with kLVideoFrameKey and the frame before it with kLVideoFrameBeforeKey, so
// that the encoder starts a group of pictures exactly there; other frames leave with both
// flags cleared, whatever an earlier stage left on them. Frames are counted in periods of
// the format's rate from 0, as encoders stamp them.
//
// A DVD multiplexer starts a VOB unit only at a key frame some time after the unit before,
// and the encoder's own groups would fall anywhere: up to each mark the stage places the
// key frames itself, groups no longer than the encoder's, spread evenly, the shorter first,
// so that the one before a mark is never too close to it. A mark too close after the
// previous unit (two bookmarks a moment apart) cannot start one and is left out.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/video_source.h"

struct LKeyFrameGroups {
  int longest = 0;   // frames of a group at most; 0: no key frames but the marks'
  int shortest = 0;  // frames from a unit's key frame to the next key frame that starts one
};

class LKeyFrameMarksSource : public LVideoProcessSourceBase {
public:
  // times: ms, any order; negative ones are left out.
  LKeyFrameMarksSource(const LVideoSource& source, const std::vector<int64_t>& times,
                       LKeyFrameGroups groups);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;

  // The period of the frame shown at a time. Times in whole ms come rounded: a frame may
  // start up to 1 ms after the time it was marked at, and is still that time's frame.
  static int64_t FrameAt(int64_t ms, double frameRate);
  // The key frames' periods for marked periods (sorted, each once), from period 0 (a key
  // frame that starts a unit) to the last mark kept.
  static std::vector<int64_t> Plan(const std::vector<int64_t>& marks, LKeyFrameGroups groups);

  // The error handle for one in error; the source itself without times.
  static LVideoSource OpenSource(const LVideoSource& source, const std::vector<int64_t>& times,
                                 LKeyFrameGroups groups);

private:
  int64_t Period(int64_t ms) const;

  std::vector<int64_t> keys_;  // periods, sorted
  int64_t lastPeriod_ = -1;
};

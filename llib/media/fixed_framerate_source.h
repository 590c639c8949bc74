// LFixedFramerateSource: frames at exactly one rate, whatever the rate of the
// source, by sample and hold: output frame n shows the latest source frame at or
// before n x the period, so source frames repeat when the rate is higher and are
// skipped when it is lower. A source that gives one frame and ends becomes a still
// that repeats forever, unless told by control message 0 that its output had begun.
#pragma once

#include "llib/media/video_source.h"

class LFixedFramerateSource : public LVideoProcessSourceBase {
public:
  // A rate of 0 or below is 30 fps. fromSeekTarget: after a seek, output frames fall at
  // the target and every period after it, not on the rate's grid from 0, for a reader
  // whose times need not lie on that grid (a transition over a clip whose in point
  // does not).
  LFixedFramerateSource(const LVideoSource& source, double frameRate, bool fromSeekTarget = false);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_ || Error(); }
  bool ControlMessage(int id, void* data) override;

private:
  bool ReadAhead(LProcessInterface& process, unsigned timeout);
  // The time a source frame at that whole millisecond stands for.
  double SourceTime(int position) const;

  double period_;
  double sourceRate_;
  int64_t next_ = 0;       // the number of the next output frame
  double origin_ = 0;      // where frame 0 would lie: 0 unless from the seek target
  bool fromSeekTarget_;
  LVideoFrame lookAhead_;  // the first source frame not yet shown
  LVideoFrame held_;       // the latest source frame at or before the output time
  bool lookAheadTaken_ = false;  // held_ took the look-ahead; its successor is yet to be read
  bool ended_ = false;
  bool primed_ = false;
  bool still_ = false;
  bool firstOutputDone_ = false;
};

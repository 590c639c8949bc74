// The picture of a transition's span while transitions do not render: clip A's own
// picture before the cut, clip B's after it, never an unfilled frame. Times count from
// the span's start; each input is read from its given start on.
#pragma once

#include "llib/media/video_source.h"

class QMHardCutVideoSource : public LVideoSourceBase {
public:
  // An input in error shows the other one over its part.
  QMHardCutVideoSource(const LVideoSource& a, int startA, const LVideoSource& b, int startB, int durationA,
                       int durationB);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return position >= length; }

private:
  // The input that shows at the span's time t, and where in its own time.
  const LVideoSource& InputAt(int t, int& inputTime) const;

  LVideoSource a_, b_;
  int startA_, startB_, cut_;
  const LVideoSource* reading_ = nullptr;
};

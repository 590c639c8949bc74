// QMOverlappedVideoSource: the whole media (outer) with one region start..end (ms)
// replaced by a processed source (inner, its positions counted from start), so that an
// effect or cut shows in place. Reads and seeks inside the region never show an outer
// frame; past its end the outer frame after the region follows.
#pragma once

#include "llib/media/video_source.h"

class QMOverlappedVideoSourceBase : public LVideoSourceBase {
public:
  QMOverlappedVideoSourceBase(const LVideoSource& outer, const LVideoSource& inner, int start, int end);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }
  bool ControlMessage(int id, void* data) override;

private:
  bool InRegion(int at) const { return start_ <= at && at < regionEnd_; }
  bool ReadOuter(LProcessInterface& process, LVideoFrame& frame, unsigned timeout, bool fromInner);

  LVideoSource outer_;
  LVideoSource inner_;
  int start_;
  int regionEnd_;
  bool inside_ = false;
  bool end_ = false;
  bool haveLast_ = false;
  LVideoFrame last_;
};

class QMOverlappedVideoSource {
public:
  QMOverlappedVideoSource() = delete;
  // An outer in error gives an error source; an inner in error or an empty region the
  // outer itself, a region over the whole outer the inner itself. An inner of another
  // format is converted to the outer's.
  static LVideoSource OpenSource(const LVideoSource& outer, const LVideoSource& inner, int a, int b);
};

// QMRegionVideoSource: only the span start..end (ms in the input's time) of a source,
// with its own times counted from the start: a clip's in and out points, a sequence's
// region. The first read places the input at the start unless a seek came first.
#pragma once

#include "llib/media/video_source.h"

class QMRegionVideoSourceBase : public LVideoProcessSourceBase {
public:
  // The smaller bound is the start, the larger the end.
  QMRegionVideoSourceBase(const LVideoSource& input, int a, int b);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  // The target counted from the start, held within the input's own bounds.
  bool Seek(int target) override;
  bool IsEnd() override { return ended_ || input.IsEnd(); }

protected:
  bool PassesPicturesAsTheyAre() const override { return true; }

private:
  void TakeInputPosition();

  int32_t start_;
  int32_t end_;
  bool ended_ = false;
  bool seeked_ = false;
};

class QMRegionVideoSource {
public:
  QMRegionVideoSource() = delete;
  static LVideoSource OpenSource(const LVideoSource& input, int a, int b);
};

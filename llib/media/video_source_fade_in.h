// QMVideoSourceFadeIn: a clip's picture fading in from transparent: over the fade's
// length from its start (ms in the input's time) the alpha of every pixel rises in
// proportion; the colours stay. It works on BGRA frames; others pass unchanged.
#pragma once

#include "llib/media/video_source.h"

class QMVideoSourceFadeIn : public LVideoProcessSourceBase {
public:
  QMVideoSourceFadeIn(const LVideoSource& input, int fadeStart, int fadeLength);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  int32_t fadeStart_;
  int32_t fadeLength_;
};

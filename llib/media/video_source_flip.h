// LVideoSourceFlip: every frame mirrored left to right, upside down, or both (a
// half turn), in place in the frame read.
#pragma once

#include "llib/media/video_source.h"

class LVideoSourceFlip : public LVideoProcessSourceBase {
public:
  LVideoSourceFlip(const LVideoSource& source, bool horizontal, bool vertical);

  // False when the flip refuses the frame's pixel format.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  int mode_;
};

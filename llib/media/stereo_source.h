// A stereoscopic source delivered in another layout, or a flat source turned into a
// pseudo-3D pair. Frames reach it as BGRA (a conversion stage is put in front otherwise).
#pragma once

#include "llib/graphics/stereo_frames.h"
#include "llib/media/video_source.h"

class LQMStereo : public LIPStereo, public LVideoProcessSourceBase {
public:
  // stretch: each view of the input fills the whole frame once squeezed to half the
  // width or height, so the frame keeps its size.
  LQMStereo(const LVideoSource& source, stereoformat_t input, stereoformat_t output, bool stretch);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;

private:
  LVideoFrame previous_;
  bool stretch_;
};

// Two renders, one per eye, joined into stereoscopic frames of one layout. When one
// source has ended its last frame stands for both views.
#pragma once

#include "llib/graphics/stereo_frames.h"
#include "llib/media/video_source.h"

class LQMStereoMuxer : public LIPStereoMuxer, public LVideoSourceBase {
public:
  LQMStereoMuxer(const LVideoSource& right, const LVideoSource& left, stereoformat_t layout);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return right_.IsEnd() && left_.IsEnd(); }

private:
  LVideoSource right_;
  LVideoSource left_;
};

// LBlankFrameAlphaSource: frames of one colour with alpha, one frame period apart, for
// as long as the length given; or, in single-frame mode, one frame at 0 after each seek.
// Reads never refuse in the normal mode: consumers learn the end from IsEnd.
// LOpenTransparentSource is the same with transparent black.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/media/video_source.h"

class LBlankFrameAlphaSource : public LVideoSourceBase {
public:
  // A format that is not valid makes a source in error; a frame rate of 0 or below
  // counts as 30 fps.
  LBlankFrameAlphaSource(const LVideoFormat& format, const LGuiColorAlpha& colour, int length,
                         bool singleFrame);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return length < position || ended_; }

private:
  LGuiColorAlpha colour_;
  double time_ = 0;
  double frameDuration_;
  bool singleFrame_;
  bool delivered_ = false;
  bool ended_ = false;
};

LVideoSource LOpenTransparentSource(const LVideoFormat& format, int length, bool singleFrame);

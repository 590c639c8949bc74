// LImgProSimpleSource: a stage that runs one pixel processor over every frame of its
// input in place (LApplyImageProcess: pixel formats 0 to 4; frames of other formats
// pass unchanged), while it is enabled.
#pragma once

#include "llib/graphics/image_pixel_effect.h"
#include "llib/media/video_source.h"

template <class P>
class LImgProSimpleSource : public LVideoProcessSourceBase {
public:
  LImgProSimpleSource(const LVideoSource& input, const P& processor)
      : LVideoProcessSourceBase(input), processor_(processor) {}

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (!input.ReadFrame(process, frame, timeout)) return false;
    position = frame.position;
    if (enabled_) {
      // A decoder's picture is not ours to change.
      frame.MakeWritable();
      LApplyImageProcess(frame.image, processor_);
    }
    return true;
  }

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  P& GetProcessor() { return processor_; }

private:
  P processor_;
  bool enabled_ = true;
};

// A video source that shows one still image: frames at the given rate, each a copy
// of the image, until the given length; the display aspect is 0:0 (square pixels).
// A picture that cannot be loaded gives a source in error 2.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

class LImageVideoSourceBase : public LVideoSourceBase {
public:
  // The file is waited for up to 3000 ms. A rate of 0 is 30 fps.
  LImageVideoSourceBase(const char* path, double frameRate, int lengthMs);
  LImageVideoSourceBase(const LImageBuffer& image, double frameRate, int lengthMs);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return ended_; }

private:
  void Start(double frameRate, int lengthMs);

  LImageBuffer image_;
  int32_t nextFrame_ = 0;
  bool ended_ = false;
};

// The image file at 1 frame per second for lengthMs.
LVideoSource LOpenStillFrameSource(const char* path, int lengthMs);

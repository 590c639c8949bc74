// Limiting the frame rate: at most one frame per frame period of a rate passes, the
// periods counted as slots from time 0. The source stage keeps the last frame it
// skipped and, after a gap in the source, shows it in the first empty slot at the
// slot's own time; the sink stage only drops frames whose slot is taken.
#pragma once

#include <cstdint>

#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LVideoLimitFpsSource : public LVideoProcessSourceBase {
public:
  // A rate of 0 (or below) is 30 fps; rates are kept at 1,000,000 at most.
  LVideoLimitFpsSource(const LVideoSource& source, double frameRate);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;

protected:
  bool PassesPicturesAsTheyAre() const override { return true; }

private:
  int64_t nextSlot_ = 0;
  LVideoFrame skipped_;
  bool hasSkipped_ = false;
  LVideoFrame pending_;
  bool hasPending_ = false;
};

class LVideoLimitFpsSink : public LVideoProcessSinkBase {
public:
  LVideoLimitFpsSink(double frameRate, const LVideoSink& sink);

  // A frame whose slot is taken is dropped and reported written.
  bool WriteFrame(const LVideoFrame& frame) override;

private:
  int64_t nextSlot_ = 0;
};

class LVideoLimitFps {
public:
  // The error handle for one in error, else a new stage.
  static LVideoSource OpenSource(const LVideoSource& source, double frameRate);
  static LVideoSink OpenSink(double frameRate, const LVideoSink& sink);
};

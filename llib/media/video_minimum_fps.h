// Keeping a minimum frame rate: where the gap between two frames is longer than one
// period of the rate, the earlier frame is repeated one period after another until
// the gap is closed.
#pragma once

#include <cstdint>

#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LVideoMinimumFpsSource : public LVideoProcessSourceBase {
public:
  // A rate of 0 (or below) is 30 fps.
  LVideoMinimumFpsSource(const LVideoSource& source, double frameRate);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  // Not while a frame read ahead of its repeats waits to be given.
  bool IsEnd() override { return !hasNext_ && input.IsEnd(); }

protected:
  bool PassesPicturesAsTheyAre() const override { return true; }

private:
  int period_;  // ms, whole
  LVideoFrame last_;
  bool hasLast_ = false;
  LVideoFrame next_;
  bool hasNext_ = false;
};

class LVideoMinimumFpsSink : public LVideoProcessSinkBase {
public:
  LVideoMinimumFpsSink(double frameRate, const LVideoSink& sink);

  bool WriteFrame(const LVideoFrame& frame) override;

private:
  int period_;
  LVideoFrame last_;
  bool hasLast_ = false;
  int64_t lastTime_ = 0;
};

class LVideoMinimumFps {
public:
  // The error handle for one in error, else a new stage.
  static LVideoSource OpenSource(const LVideoSource& source, double frameRate);
  static LVideoSink OpenSink(double frameRate, const LVideoSink& sink);
};

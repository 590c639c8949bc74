// LVideoSpeedChange: a source played faster, slower or backwards: output frame n, one
// frame period of the input's rate after the one before, shows the input at n periods
// x speed. In slow motion the two input frames around that time are cross-faded; above
// speed 1 the input frame showing at that time (the last at or before it) is shown;
// backwards the input is seeked for every frame (and told so by control message 0 once).
#pragma once

#include "llib/media/video_source.h"

class LVideoSpeedChangeSourceBase : public LVideoProcessSourceBase {
public:
  // A speed of 0, or one that is no finite number, plays at speed 1.
  LVideoSpeedChangeSourceBase(const LVideoSource& input, double speed);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;

  double GetSpeed() const { return speed_; }

private:
  bool IsNormalSpeed() const;
  // The input frames up to the sample time, then the output frame from them.
  bool ReadForwards(LProcessInterface& process, LVideoFrame& frame, unsigned timeout, int sample);

  LVideoFrame previous_;
  LVideoFrame next_;
  LVideoFrame read_;
  int32_t outputCount_ = 0;
  double origin_ = 0;  // the time of output frame 0: 0, or off the grid after a seek
  bool ended_ = false;
  double speed_;
  double frameDuration_;
};

class LVideoSpeedChange {
public:
  LVideoSpeedChange() = delete;
  // The stage fitted to the format.
  static LVideoSource OpenSource(const LVideoSource& input, double speed,
                                 const LVideoFormat& format);
};

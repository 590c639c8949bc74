// The sound of a clip while scrubbing at a speed other than 1: the input plays at its
// own pace, only positions and the length follow the speed.
#pragma once

#include <cstdint>

#include "llib/media/sound_source.h"

class LTimeChangeSoundSourceBase : public LSoundSourceBase {
public:
  // speed is |x|, more than 0; the position starts at the input's, mapped.
  LTimeChangeSoundSourceBase(const LSoundSource& input, double speed);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return end; }
  // The input goes to the same share of its length; an empty one to 0.
  void Seek(int64_t frame) override;
  bool ControlMessage(int id, void* data) override { return input.ControlMessage(id, data); }
  bool IsStreaming() override { return input.IsStreaming(); }
  void WaitForStreamingData(int milliseconds) override { input.WaitForStreamingData(milliseconds); }

private:
  LSoundSource input;
  int64_t position;
  int64_t end;
};

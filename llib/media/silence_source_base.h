// Silence of a given length: reads zeros, and goes on reading zeros past its end, so a
// reader may run beyond it as beyond the end of any sound.
#pragma once

#include "llib/media/sound_source.h"

class LSilenceSourceBase : public LSoundSourceBase {
public:
  LSilenceSourceBase(int64_t frames, unsigned char channels, int sampleRate);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override { position_ = frame; }

private:
  int64_t position_ = 0;
  int64_t end_;
};

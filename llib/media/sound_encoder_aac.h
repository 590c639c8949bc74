// LSoundEncoderAAC: AAC-LC at a constant bit rate for the own writers, over the
// converter-style encoder (whose queue it takes from the same thread).
#pragma once

#include "llib/media/sound_encoder_quicktime_aac.h"

class LSoundEncoderAAC : public LSoundEncoder {
public:
  // The flag is not used.
  LSoundEncoderAAC(int sampleRate, int channels, int bitrate, bool unused = false);

  bool Encode(const int* samples, int frames) override { return inner_.Encode(samples, frames); }
  bool Flush() override { return inner_.Flush(); }
  bool GetNextPacket(LMediaPacket& packet) override { return inner_.GetNextPacket(packet); }

  bool IsError() const { return error_; }
  const unsigned char* GetExtraData() const { return inner_.GetExtraData(); }
  int GetExtraDataSize() const { return configSize_; }

private:
  LSoundEncoderQuickTimeAAC inner_;
  bool error_;
  int configSize_;
};

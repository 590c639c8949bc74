// LSoundEncoderQuickTimeAAC: the converter-style encoder for AAC, with the 2-byte
// decoder configuration (ISO/IEC 14496-3 AudioSpecificConfig) that containers store:
// object type (the profile), sampling-frequency index and channel configuration.
#pragma once

#include "llib/media/sound_encoder_quicktime.h"

// MPEG-4 audio object types.
enum LQTAACProfile : int {
  kLQTAACMain = 1,
  kLQTAACLowComplexity = 2,
};

class LSoundEncoderQuickTimeAAC : public LSoundEncoderQuickTime {
public:
  LSoundEncoderQuickTimeAAC(LQTAACProfile profile, int sampleRate, int channels, int bitrate,
                            int bitRateMode, int quality, bool lockedQueue);

  // Null and 0 when in error.
  const unsigned char* GetExtraData() const { return error_ ? nullptr : config_; }
  int GetExtraDataSize() const { return error_ ? 0 : 2; }

  // The index of the sampling-frequency table that a rate falls to.
  static int GetSamplingFrequencyIndex(int sampleRate);

private:
  LQTAACProfile profile_;
  unsigned char config_[2] = {};
};

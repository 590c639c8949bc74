/*
 * Latches the inner encoder's error state once, so a failed one reports no configuration bytes.
 */
#include "llib/media/sound_encoder_aac.h"

LSoundEncoderAAC::LSoundEncoderAAC(int sampleRate, int channels, int bitrate, bool)
    : inner_(kLQTAACLowComplexity, sampleRate, channels, bitrate, kLQTBitRateConstant, -1, false),
      error_(inner_.IsError()),
      configSize_(error_ ? 0 : 2) {}

#include "llib/media/sound_encoder_quicktime_aac.h"

LSoundEncoderQuickTimeAAC::LSoundEncoderQuickTimeAAC(LQTAACProfile profile, int sampleRate,
                                                     int channels, int bitrate, int bitRateMode,
                                                     int quality, bool lockedQueue)
    : LSoundEncoderQuickTime(kLSoundFormatAAC, uint32_t(profile), sampleRate, channels, bitrate,
                             bitRateMode, quality, lockedQueue),
      profile_(profile) {
  unsigned config = unsigned(profile_ & 31) << 11 |
                    unsigned(GetSamplingFrequencyIndex(sampleRate) & 15) << 7 |
                    unsigned(channels & 15) << 3;
  config_[0] = uint8_t(config >> 8);
  config_[1] = uint8_t(config);
  // Containers describe the stream by this configuration: it must be the encoder's
  // (whose own goes on to signal the absence of SBR, which decoders of AAC-LC skip).
  int size = 0;
  const uint8_t* library = GetLibraryExtraData(size);
  if (!error_ && (!library || size < 2 || library[0] != config_[0] || library[1] != config_[1]))
    error_ = true;
}

int LSoundEncoderQuickTimeAAC::GetSamplingFrequencyIndex(int sampleRate) {
  static const int kAbove[] = {92016, 75131, 55425, 46008, 37565,
                               27712, 23003, 18782, 13855, 11501};
  for (int index = 0; index < 10; ++index)
    if (sampleRate > kAbove[index]) return index;
  return sampleRate >= 9391 ? 10 : 11;
}

/*
 * Answers each read with frames times channels zero ints; a count of zero or less leaves buffer
 * and position alone.
 */
#include "llib/media/silence_source_base.h"

#include <cstring>

LSilenceSourceBase::LSilenceSourceBase(int64_t frames, unsigned char channels, int sampleRate)
    : LSoundSourceBase(sampleRate, channels, kLSoundMaxSampleMix), end_(frames) {}

void LSilenceSourceBase::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  memset(buffer, 0, size_t(frames) * GetChannels() * sizeof(int));
  position_ += frames;
}

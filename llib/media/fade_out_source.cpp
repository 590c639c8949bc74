/*
 * Passes sound through and fades the reads near the end; at 48000 Hz the fade covers 24000 frames.
 */
#include "llib/media/fade_out_source.h"

#include "llib/gen/min_max.h"
#include "llib/media/decibel.h"

QMFadeOutSource::QMFadeOutSource(const LSoundSource& source, int64_t end)
    : LSoundProcessBase(source),
      endFrame(end),
      fadeLength(GetSampleRate() / 2),
      fader(kLGainUnity, LdB<signed char>(-20).GetLin(), GetSampleRate() / 2) {}

void QMFadeOutSource::Read(int* buffer, int frames) {
  // Taken before the read, which moves the position on; the fade depends on where the block
  // begins.
  int64_t position = input.GetPositionSample();
  input.Read(buffer, frames);
  if (position >= endFrame - fadeLength) fader.ApplyFade(buffer, frames, GetChannels());
}

int64_t QMFadeOutSource::GetEndSample() { return ::min(input.GetEndSample(), endFrame); }

/*
 * Measures the peak while the sound is read through the first pass and turns it into a percentage
 * when that pass is destroyed; the second pass feeds the percentage to the ordinary gain stage.
 * The caller's int must outlive the first pass, which keeps a pointer to it.
 */
#include "llib/media/sound_normalize.h"

#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_gain.h"

LSoundGetGainBase::LSoundGetGainBase(const LNormalizeSettings& s, int& out) : settings(s), result(&out) {}

LSoundGetGainBase::~LSoundGetGainBase() {
  // Silence, or a pass that was never read, has no peak to divide by and leaves the level alone.
  if (largestPeak < 1) {
    *result = 100;
    return;
  }
  int64_t target = settings.mode == 0 ? settings.target0 : settings.mode == 1 ? settings.target1 : 0;
  // Integer division rounds toward zero: target 100 with a peak of 262144 gives 199. The 64-bit
  // product leaves room for large targets, and the result stops at 1000 percent.
  int64_t gain = target * kLSoundMaxSample16 / largestPeak;
  *result = static_cast<int>(gain > 1000 ? 1000 : gain < INT32_MIN ? INT32_MIN : gain);
}

LSoundGetGainSource::LSoundGetGainSource(const LSoundSource& source, const LNormalizeSettings& settings, int& result)
    : LSoundProcessBase(source), LSoundGetGainBase(settings, result) {}

void LSoundGetGainSource::Read(int* buffer, int frames) {
  // The peak is taken from the buffer, so the input has to fill it first.
  input.Read(buffer, frames);
  NotePeak(GetBufferPeak(buffer, frames, GetChannels()));
}

LSoundSource LSoundNormalize::FirstPass::OpenSource(LSoundSource& input, LNormalizeSettings& settings, int& result) {
  return LSoundSource(new LSoundGetGainSource(input, settings, result));
}

LSoundSource LSoundNormalize::SecondPass::OpenSource(LSoundSource& input, int percentage) {
  // Going through the gain stage would not be neutral: 16777200 >> 15 is 511, not 512.
  if (percentage == 100) return input;
  // 167772 per percent: 100 percent would be 16777200, just below unity.
  LSPGain gain(lgain::Saturate(int64_t(percentage) * 167772));
  return gain.OpenSource(input);
}

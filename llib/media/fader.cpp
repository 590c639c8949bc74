/*
 * Scales interleaved samples in place, keeping the gain reached and the frames left between calls
 * so that a ramp can span buffers.
 */
#include "llib/media/fader.h"

#include "llib/gen/min_max.h"
#include "llib/media/gain_arithmetic.h"

void LFader::ApplyFade(int* buffer, int frames, unsigned char channels) {
  while (frames > 0) {
    // A ramp of zero frames jumps to the target here.
    if (left <= 0 || current == target) {
      current = target;
      for (unsigned char c = 0; c < channels; ++c)
        GainAudioBufferQuickChan(c, target >> 15, buffer, frames, channels);
      return;
    }
    int e = ::min(::min(left, frames), 2048);
    int32_t difference = target - current;
    int32_t step = difference / left;
    // 64 bits: e x remainder passes 32 bits for ramps of more than 2^20 frames.
    int32_t gain = current + int32_t(int64_t(e) * (difference % left) / left);
    int32_t start = gain;
    for (int f = 0; f < e; ++f, buffer += channels) {
      for (unsigned char c = 0; c < channels; ++c) buffer[c] = LQ24Product(buffer[c], gain);
      gain += step;
    }
    current = start + e * step;
    left -= e;
    frames -= e;
  }
}

// The two fixed-point gains of the sound engine: Q24 gains (2^24 is unity), used
// by the limiter, envelopes, fades and mixers through LQ24Product, and 1/512
// gains (512 is unity) of the quick buffer gains. A Q24 gain g is g >> 15 there.
#pragma once

#include <cstdint>

namespace lgain {

inline int Saturate(int64_t v) { return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

}  // namespace lgain

// sample x gain / 2^24 from the products of the 12-bit halves, the product of the
// two low halves dropped, as every stage of the engine rounds it. The halves are
// multiplied in 64 bits so that loud mixes saturate instead of wrapping.
inline int LQ24Product(int sample, int gain) {
  int64_t sh = sample >> 12, sl = sample & 0xFFF;
  int64_t gh = gain >> 12, gl = gain & 0xFFF;
  return lgain::Saturate(sh * gh + ((gh * sl) >> 12) + ((sh * gl) >> 12));
}

constexpr int kLGainQuickUnity = 512;

// Every sample becomes (gain x sample) >> 9, saturated to 32 bits.
inline void GainAudioBufferQuick(int gain, int* buffer, int count) {
  for (int i = 0; i < count; ++i) buffer[i] = lgain::Saturate((int64_t(gain) * buffer[i]) >> 9);
}

inline void GainAudioBufferQuickChan(unsigned char channel, int gain, int* buffer, int frames, unsigned char channels) {
  if (channel >= channels) return;
  for (int i = 0; i < frames; ++i) {
    int& s = buffer[int64_t(i) * channels + channel];
    s = lgain::Saturate((int64_t(gain) * s) >> 9);
  }
}

/*
 * Measures peak and mean square over interleaved samples and turns them into whole decibels. The
 * public functions differ in how they walk the buffer: as one run over all channels, or from one
 * channel's first sample in steps of the channel count. Both ways end in the same two integer
 * loops, and floating point enters with the final logarithm.
 */
#include "llib/media/buffer_levels.h"

#include <cmath>
#include <cstdint>

namespace {

// Every step-th sample from first, n of them.
int Peak(const int* samples, int64_t n, int step) {
  // Both extremes start at 0, so an empty run gives 0.
  int largest = 0;
  int smallest = 0;
  for (int64_t i = 0; i < n; ++i) {
    int s = samples[i * step];
    largest = s > largest ? s : largest;
    smallest = s < smallest ? s : smallest;
  }
  // Negated in 64 bits, because the lowest int has no positive counterpart; the result is then
  // capped.
  int64_t magnitude = -int64_t(smallest) > largest ? -int64_t(smallest) : largest;
  return magnitude > INT32_MAX ? INT32_MAX : static_cast<int>(magnitude);
}

// The sums are split so that the low bits of every square still count, as the
// original did in 32 bits; 64-bit sums and squares keep mixes above full scale
// (up to 0x200000 and beyond) from wrapping.
uint32_t MeanSquare(const int* samples, int64_t n, int step) {
  if (n < 1) return 0;
  uint64_t high = 0;
  uint64_t low = 0;
  for (int64_t i = 0; i < n; ++i) {
    int64_t v = samples[i * step] >> 5;
    uint64_t q = static_cast<uint64_t>(v * v);
    // Each square is split into multiples of 8192 and the rest, and the rests are added up
    // separately. Many small squares thus still carry into the total.
    high += q >> 13;
    low += q & 0x1FFF;
  }
  uint64_t total = (low >> 13) + high;
  uint64_t count = static_cast<uint64_t>(n);
  // Whole part and remainder are scaled apart so that total is never multiplied by 8192 in full.
  // With total 5 and count 2 this gives 16384 + 4096 = 20480.
  uint64_t mean = total / count * 8192 + total % count * 8192 / count;
  return mean > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(mean);
}

LdB<signed char> RoundClamp(double db, bool up) {
  // Rounds to the nearest whole number, given that up says whether db is at least 0. Half of full
  // scale is -6.02, which becomes -6.52 and is cut to -6.
  db = std::trunc(up ? db + 0.5 : db - 0.5);
  return LdB<signed char>(static_cast<int>(db < -127 ? -127 : db > 127 ? 127 : db));
}

LdB<signed char> PeakToDB(int peak) {
  // Silence is answered first, as the logarithm of 0 is minus infinity.
  if (peak <= 0) return LdB<signed char>(kLdBSilence);
  // 0x80000 is the same 524288 as the divisor, so the flag is true from 0 dB upwards.
  return RoundClamp(20.0 * std::log10(peak / 524288.0), peak >= 0x80000);
}

LdB<signed char> MeanSquareToDB(uint32_t meanSquare) {
  if (meanSquare == 0) return LdB<signed char>(kLdBSilence);
  return RoundClamp(10.0 * std::log10(meanSquare / 134214685.0), meanSquare > 134214684u);
}

// Widened before multiplying, so a long buffer with many channels does not overflow an int.
int64_t Count(int frames, unsigned char channels) { return frames > 0 ? int64_t(frames) * channels : 0; }

bool ChannelOk(unsigned char channel, int frames, unsigned char channels) {
  return frames > 0 && channel < channels;
}

}  // namespace

int GetBufferPeak(const int* buffer, int frames, unsigned char channels) {
  return Peak(buffer, Count(frames, channels), 1);
}

int GetBufferPeakChan(unsigned char channel, const int* buffer, int frames, unsigned char channels) {
  // A channel the buffer does not have counts as silent, and the decibel variant then reports
  // silence too.
  if (!ChannelOk(channel, frames, channels)) return 0;
  // Starting at the channel's own first sample, a step of channels stays on that channel.
  return Peak(buffer + channel, frames, channels);
}

LdB<signed char> GetBufferPeakDBChan(unsigned char channel, const int* buffer, int frames, unsigned char channels) {
  return PeakToDB(GetBufferPeakChan(channel, buffer, frames, channels));
}

uint32_t GetBufferMeanSquare(const int* buffer, int frames, unsigned char channels) {
  return MeanSquare(buffer, Count(frames, channels), 1);
}

uint32_t GetBufferMeanSquareChan(unsigned char channel, const int* buffer, int frames, unsigned char channels) {
  if (!ChannelOk(channel, frames, channels)) return 0;
  return MeanSquare(buffer + channel, frames, channels);
}

LdB<signed char> GetBufferRMSDB(const int* buffer, int frames, unsigned char channels) {
  return MeanSquareToDB(GetBufferMeanSquare(buffer, frames, channels));
}

LdB<signed char> GetBufferRMSDBChan(unsigned char channel, const int* buffer, int frames, unsigned char channels) {
  return MeanSquareToDB(GetBufferMeanSquareChan(channel, buffer, frames, channels));
}

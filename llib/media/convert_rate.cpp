/*
 * Pulls sound from one source and delivers it at another rate, each output frame being a 63-tap
 * weighted sum of buffered input frames. Read steps a position made of a whole frame, windowStart,
 * and a fraction, phase, and calls ReadBuffer when windowStart reaches the end of what is loaded.
 * ReadBuffer scales the input down and sets the shift that Output undoes after summing. Seek and
 * GetPositionSample depend on the same layout: the next input frame goes to buffer index loaded +
 * 63.
 */
#include "llib/media/convert_rate.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <immintrin.h>

#include "llib/gen/min_max.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sample_codecs.h"

LSoundSource LSPConvertRate::OpenSource(LSoundSource& input) {
  if (input.Error() || input.GetSampleRate() == target) return input;
  LSoundSource source = input;
  // 48000 to 8000 passes through 16000, as 8000 is below 12000; 44100 to 11025 takes one stage,
  // the quarter being exactly 11025.
  if (target >= 1 && target < (input.GetSampleRate() >> 2))
    source = LSoundSource(new LSRCConvertRate(source, target * 2, false, approximate));
  return LSoundSource(new LSRCConvertRate(source, target, false, approximate));
}

LSRCConvertRate::LSRCConvertRate(const LSoundSource& source, int targetRate, bool wideMargin,
                                 bool approximateRatio)
    : LSoundProcessBase(source),
      LConvertRateBase(source.GetSampleRate(), targetRate < 1 ? 44100 : targetRate, kTaps,
                       wideMargin, approximateRatio) {
  SetFormat(targetRate, source.GetChannels());
  if (GetMaxSample() <= 0x100000) SetMaxSample(GetMaxSample() * 2);
  size_t samples = size_t(kTaps + kCapacity) * GetChannels();
  buffer.SetArrayCapacityLarge(samples);
  if (buffer.GetData()) ClearAudioBuffer(buffer.GetData(), int(samples));
  const bool split = GetChannels() <= 2;
  if (split) {
    planes.SetArrayCapacityLarge(size_t(kPlaneFrames) * GetChannels());
    if (planes.GetData()) std::memset(planes.GetData(), 0, size_t(kPlaneFrames) * GetChannels() * sizeof(int16_t));
  }
  if (HasTable() && split) {
    rows.SetArrayCapacityLarge(size_t(GetPhases()) * kRowEntries);
    for (int p = 0; rows.GetData() && p < GetPhases(); ++p) {
      const int32_t* h = GetRow(p);
      int16_t* row = rows.GetData() + size_t(p) * kRowEntries;
      // 32 taps, then 31 and a 0: high bytes then low bytes of each half.
      for (int k = 0; k < 64; ++k) {
        // The shift rounds down and the mask gives 0 to 255, so 256 x high + low restores negative
        // values too: -300 splits into -2 and 212.
        const int32_t v = k < kTaps ? h[k] : 0;
        const int half = k / 32, j = k % 32;
        row[half * 64 + j] = int16_t(v >> 8);
        row[half * 64 + 32 + j] = int16_t(v & 255);
      }
    }
  }
  ready = HasTable() && buffer.GetData() && (!split || (rows.GetData() && planes.GetData()));
  if (!ready) SetErrorCode(kLSoundErrorBadFormat);
}

void LSRCConvertRate::SetShift(int s) {
  shift = s;
  // Half of the last place that Output shifts away: 16384 for shift 0, 2048 for shift 3, and 0
  // from 15 on, where no bits are dropped.
  rounding = s < 15 ? (1 << (15 - s)) >> 1 : 0;
}

namespace {

// The two partial sums of a window, 32 taps and 31, in 16-bit multiplies: a coefficient is
// 256 h + l with l a byte, so h x and l x, summed in pairs, stay far inside 32 bits (|x|
// below 2^15, |h| below 2^8) and every sum is exact.
__attribute__((target("avx2"))) inline __m256i Load16(const int16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) void WindowSumsAVX2(const int16_t* row, const int16_t* x, int64_t& lo,
                                                      int64_t& hi) {
  const auto& load = Load16;
  const __m256i x0 = load(x), x1 = load(x + 16), x2 = load(x + 32), x3 = load(x + 48);
  const __m256i loHigh = _mm256_add_epi32(_mm256_madd_epi16(x0, load(row)), _mm256_madd_epi16(x1, load(row + 16)));
  const __m256i loLow = _mm256_add_epi32(_mm256_madd_epi16(x0, load(row + 32)), _mm256_madd_epi16(x1, load(row + 48)));
  const __m256i hiHigh = _mm256_add_epi32(_mm256_madd_epi16(x2, load(row + 64)), _mm256_madd_epi16(x3, load(row + 80)));
  const __m256i hiLow = _mm256_add_epi32(_mm256_madd_epi16(x2, load(row + 96)), _mm256_madd_epi16(x3, load(row + 112)));
  // The horizontal adds work within each 128-bit lane and leave loHigh, loLow, hiHigh and hiLow in
  // that order in both; adding the lanes completes the four totals.
  const __m256i pairs = _mm256_hadd_epi32(_mm256_hadd_epi32(loHigh, loLow), _mm256_hadd_epi32(hiHigh, hiLow));
  const __m128i four = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  alignas(16) int32_t sums[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(sums), four);
  lo = int64_t(sums[0]) * 256 + sums[1];
  hi = int64_t(sums[2]) * 256 + sums[3];
}

// The two partial sums, each halved before they are added, back at the input's scale.
inline int Output(int64_t lo, int64_t hi, int shift, int rounding) {
  int64_t v = (lo >> 1) + (hi >> 1) + rounding;
  v = shift <= 15 ? v >> (15 - shift) : v * (int64_t(1) << (shift - 15));
  return lgain::Saturate(v);
}

}  // namespace

void LSRCConvertRate::Read(int* out, int frames) {
  static const bool vectors = __builtin_cpu_supports("avx2");
  int channels = GetChannels();
  if (!ready) {
    ClearAudioBuffer(out, frames, GetChannels());
    return;
  }
  for (int i = 0; i < frames; ++i, out += channels) {
    // phase div L and mod L; M / L is rarely above 1, so a subtraction mostly does.
    if (phase >= phases) {
      if (phase < 2 * phases) {
        phase -= phases;
        ++windowStart;
      } else {
        windowStart += phase / phases;
        phase %= phases;
      }
    }
    while (windowStart >= loaded) ReadBuffer();
    // windowStart is below loaded here, so even the 64 frames that the vector sums read end at
    // loaded + 62 at the latest, the last frame filled.
    if (channels <= 2 && vectors && windowStart > wideSample) {
      const int16_t* row = rows.GetData() + size_t(phase) * kRowEntries;
      for (int c = 0; c < channels; ++c) {
        int64_t sumLo, sumHi;
        WindowSumsAVX2(row, planes.GetData() + size_t(c) * kPlaneFrames + windowStart, sumLo, sumHi);
        out[c] = Output(sumLo, sumHi, shift, rounding);
      }
    } else {
      const int* x = buffer.GetData() + size_t(windowStart) * channels;
      const int32_t* h = GetRow(phase);
      for (int c = 0; c < channels; ++c) {
        int64_t sumLo = 0, sumHi = 0;
        for (int k = 0; k < 32; ++k) sumLo += int64_t(h[k]) * int64_t(x[k * channels + c]);
        for (int k = 32; k < kTaps; ++k) sumHi += int64_t(h[k]) * int64_t(x[k * channels + c]);
        out[c] = Output(sumLo, sumHi, shift, rounding);
      }
    }
    phase += step;
  }
}

// Needs windowStart at or past loaded, as Read ensures. Frames before loaded keep their old
// scaling and are given up; the 63 from there on return to the input's scale and are scaled again
// together with the new load, so that no window mixes two shifts.
void LSRCConvertRate::ReadBuffer() {
  int channels = GetChannels();
  int* data = buffer.GetData();
  // Rebasing once fewer than 257 frames of room are left means that the 64 frames asked of a
  // streaming input below fit without a check.
  if (loaded > kCapacity - 257) {
    std::memmove(data, data + size_t(loaded) * channels, size_t(kTaps) * channels * sizeof(int));
    windowStart -= loaded;
    wideSample = std::max(kNoWideSample, wideSample - loaded);
    loaded = 0;
  }
  int* front = data + size_t(loaded) * channels;
  if (shift > 0) {
    // Their low bits stay lost.
    for (int i = 0; i < kTaps * channels; ++i)
      front[i] = lgain::Saturate(int64_t(front[i]) * (int64_t(1) << shift));
  }
  int n = ::min(kCapacity - loaded, kLoad);
  if (input.IsStreaming()) {
    int64_t available = input.GetEndSample() - input.GetPositionSample();
    n = available <= 0 ? 64 : int(::min<int64_t>(n, available));
  }
  input.Read(front + size_t(kTaps) * channels, n);

  int peak = GetBufferPeak(front, n + kTaps, GetChannels());
  // The smallest shift that brings the peak to 32767 or less: 300000 gives 4, since 300000 >> 3 is
  // 37500 and 300000 >> 4 is 18750.
  int s = 0;
  while ((peak >> s) > 32767) ++s;
  SetShift(s);
  size_t count = size_t(n + kTaps) * channels;
  if (s > 0) {
    // Rounding can lift a value past that limit: 65535 gives shift 1, then (65535 + 1) >> 1 =
    // 32768.
    int64_t half = (int64_t(1) << s) >> 1;
    for (size_t i = 0; i < count; ++i) front[i] = static_cast<int>((front[i] + half) >> s);
  }
  // Every window after this load lies within these frames.
  if (planes.GetData()) {
    for (int c = 0; c < channels; ++c) {
      int16_t* plane = planes.GetData() + size_t(c) * kPlaneFrames + loaded;
      for (int f = 0; f < n + kTaps; ++f) {
        const int v = front[size_t(f) * channels + c];
        if (v > INT16_MAX) wideSample = std::max(wideSample, loaded + f);
        plane[f] = int16_t(v);
      }
    }
  }
  loaded += n;
}

int64_t LSRCConvertRate::GetPositionSample() {
  // The input stands at buffer index loaded + 63 and the window's centre at windowStart + 31; this
  // is the distance between them.
  int64_t ahead = int64_t(loaded) - windowStart + kHistory;
  return InputToOutputFrames(input.GetPositionSample() - ahead, phase);
}

int64_t LSRCConvertRate::GetEndSample() {
  int64_t end = input.GetEndSample();
  if (!input.IsStreaming()) return InputToOutputFrames(end);
  // Read needs windowStart below loaded, which puts the centre at least 33 frames before the
  // input's position. A later centre would make ReadBuffer ask for frames beyond the present end.
  return InputToOutputFrames(end - 33) - 1;
}

void LSRCConvertRate::Seek(int64_t frame) {
  // Output frame n lies at input position n x M / L; splitting n by L first keeps the products
  // small. From 44100 to 48000, frame 33 gives 33 x 147 = 4851, so at is 30 and phase 51. As 30 is
  // below 31, the input goes to -2 and phase becomes 211, which Read carries into windowStart.
  int64_t r = LConvertRateBase::FloorMod(frame, phases);
  int64_t q = (frame - r) / phases;
  int64_t at = q * step + r * step / phases;
  phase = static_cast<int>(r * step % phases);
  // Before the input's start the window moves on by one frame instead, so that its
  // centre still lands on the right input frame.
  if (at - 31 >= 0) {
    input.SeekSample(at - 31);
  } else {
    input.SeekSample(at - 32);
    phase += phases;
  }
  windowStart = kHistory;
  loaded = 0;
  wideSample = kNoWideSample;
  // The 31 frames read next are unscaled, so ReadBuffer must not scale them up.
  SetShift(0);
  if (ready) input.Read(buffer.GetData() + size_t(kHistory) * GetChannels(), 31);
}

bool LSRCConvertRate::ControlMessage(int id, void* data) {
  if (!data) return false;
  if (id == kLSoundMsgGetResamplerInputPosition) {
    *static_cast<int64_t*>(data) = input.GetPositionSample();
    return true;
  }
  if (id == kLSoundMsgSeekResamplerInput) {
    // The buffered frames stay, but GetPositionSample counts from the input's position and so
    // jumps with it.
    input.SeekSample(*static_cast<const int64_t*>(data));
    return true;
  }
  return input.ControlMessage(id, data);
}

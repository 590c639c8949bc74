#include "llib/media/convert_rate.h"

#include <cstring>

#include <immintrin.h>

#include "llib/gen/min_max.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sample_codecs.h"

LSoundSource LSPConvertRate::OpenSource(LSoundSource& input) {
  if (input.Error() || input.GetSampleRate() == target) return input;
  LSoundSource source = input;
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
  scaled.SetArrayCapacityLarge(samples);
  int copies = GetChannels() <= 2 ? GetChannels() : 0;
  if (HasTable() && copies > 0) {
    size_t entries = size_t(GetPhases()) * kTaps;
    rows.SetArrayCapacityLarge(entries * copies);
    if (rows.GetData())
      for (size_t i = 0; i < entries * copies; ++i) rows[i] = GetCoefficients()[i / copies];
  }
  ready = HasTable() && buffer.GetData() && scaled.GetData() && (copies == 0 || rows.GetData());
  if (!ready) SetErrorCode(kLSoundErrorBadFormat);
}

void LSRCConvertRate::SetShift(int s) {
  shift = s;
  rounding = s < 15 ? (1 << (15 - s)) >> 1 : 0;
}

namespace {

// Products of n pairs summed into eight running sums, element i into sum i mod 8. Every
// product (|x| <= 32768, |h| <= 63898) and every sum is an integer far below 2^53, so
// double sums are exact in any order: the 31- and 32-tap sums cannot wrap as 32-bit sums
// would at full scale, and the eight sums can run side by side in vector registers.
constexpr int kLanes = 8;

void SumProducts(const double* a, const double* b, int n, double sums[kLanes]) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
    s4 += a[i + 4] * b[i + 4];
    s5 += a[i + 5] * b[i + 5];
    s6 += a[i + 6] * b[i + 6];
    s7 += a[i + 7] * b[i + 7];
  }
  double t[kLanes] = {};
  for (int j = 0; i < n; ++i, ++j) t[j] = a[i] * b[i];
  sums[0] = s0 + t[0];
  sums[1] = s1 + t[1];
  sums[2] = s2 + t[2];
  sums[3] = s3 + t[3];
  sums[4] = s4 + t[4];
  sums[5] = s5 + t[5];
  sums[6] = s6 + t[6];
  sums[7] = s7 + t[7];
}

// The same sums four lanes to a register, in four registers so that the additions overlap;
// a fused multiply-add rounds nothing here either.
__attribute__((target("avx2,fma"))) void SumProductsAVX2(const double* a, const double* b, int n,
                                                         double sums[kLanes]) {
  __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
  int i = 0;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i), s0);
    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4), s1);
    s2 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 8), _mm256_loadu_pd(b + i + 8), s2);
    s3 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 12), _mm256_loadu_pd(b + i + 12), s3);
  }
  if (i + kLanes <= n) {
    s2 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i), s2);
    s3 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4), s3);
    i += kLanes;
  }
  double t[kLanes] = {};
  for (int j = 0; i < n; ++i, ++j) t[j] = a[i] * b[i];
  _mm256_storeu_pd(sums, _mm256_add_pd(_mm256_add_pd(s0, s2), _mm256_loadu_pd(t)));
  _mm256_storeu_pd(sums + 4, _mm256_add_pd(_mm256_add_pd(s1, s3), _mm256_loadu_pd(t + 4)));
}

using SumProductsFunction = void (*)(const double*, const double*, int, double*);

SumProductsFunction ChooseSumProducts() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? SumProductsAVX2 : SumProducts;
}

// The two partial sums, each halved before they are added, back at the input's scale.
inline int Output(int64_t lo, int64_t hi, int shift, int rounding) {
  int64_t v = (lo >> 1) + (hi >> 1) + rounding;
  v = shift <= 15 ? v >> (15 - shift) : v * (int64_t(1) << (shift - 15));
  return lgain::Saturate(v);
}

}  // namespace

void LSRCConvertRate::Read(int* out, int frames) {
  static const SumProductsFunction sumProducts = ChooseSumProducts();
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
    const double* x = scaled.GetData() + size_t(windowStart) * channels;
    double lo[kLanes], hi[kLanes];
    if (channels <= 2) {
      // Rows hold each coefficient once per channel, in the buffer's interleaved order.
      const double* h = rows.GetData() + size_t(phase) * kTaps * channels;
      sumProducts(h, x, 32 * channels, lo);
      sumProducts(h + 32 * channels, x + 32 * channels, 31 * channels, hi);
      // Sum i holds channel i mod channels.
      for (int c = 0; c < channels; ++c) {
        double sumLo = 0, sumHi = 0;
        for (int j = c; j < kLanes; j += channels) {
          sumLo += lo[j];
          sumHi += hi[j];
        }
        out[c] = Output(int64_t(sumLo), int64_t(sumHi), shift, rounding);
      }
    } else {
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

void LSRCConvertRate::ReadBuffer() {
  int channels = GetChannels();
  int* data = buffer.GetData();
  if (loaded > kCapacity - 257) {
    std::memmove(data, data + size_t(loaded) * channels, size_t(kTaps) * channels * sizeof(int));
    windowStart -= loaded;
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
  int s = 0;
  while ((peak >> s) > 32767) ++s;
  SetShift(s);
  size_t count = size_t(n + kTaps) * channels;
  if (s > 0) {
    int64_t half = (int64_t(1) << s) >> 1;
    for (size_t i = 0; i < count; ++i) front[i] = static_cast<int>((front[i] + half) >> s);
  }
  // Every window after this load lies within these frames.
  double* mirror = scaled.GetData() + size_t(loaded) * channels;
  for (size_t i = 0; i < count; ++i) mirror[i] = front[i];
  loaded += n;
}

int64_t LSRCConvertRate::GetPositionSample() {
  int64_t ahead = int64_t(loaded) - windowStart + kHistory;
  return InputToOutputFrames(input.GetPositionSample() - ahead, phase);
}

int64_t LSRCConvertRate::GetEndSample() {
  int64_t end = input.GetEndSample();
  if (!input.IsStreaming()) return InputToOutputFrames(end);
  return InputToOutputFrames(end - 33) - 1;
}

void LSRCConvertRate::Seek(int64_t frame) {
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
    input.SeekSample(*static_cast<const int64_t*>(data));
    return true;
  }
  return input.ControlMessage(id, data);
}

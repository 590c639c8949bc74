#include "llib/graphics/image_scale_fast.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Where one destination pixel of a row comes from: the source pixel pair that
// starts at `left`, mixed as (left x t + right x (128 - t)) >> 7, which equals
// right + (((left - right) x t) >> 7). The two 16-bit weights sit side by side
// as the multiply-add wants them.
struct ColumnStep {
  uint32_t left;
  uint32_t weights;
};

constexpr uint32_t Weights(uint32_t t) { return t | (128 - t) << 16; }

// The 15-bit position walk along a row; a source of at least two pixels. Once
// the walk reaches the last source pixel it stays there, so no pixel beyond the
// row is ever read, however wide the rows are.
void ColumnSteps(std::vector<ColumnStep>& steps, int destinationWidth, int sourceWidth) {
  steps.resize(size_t(destinationWidth));
  steps[0] = {0, Weights(128)};
  if (destinationWidth < 2) return;
  const uint32_t last = uint32_t(sourceWidth - 1);
  steps[size_t(destinationWidth - 1)] = {last - 1, Weights(0)};
  const int64_t step = int64_t(uint64_t(last) * 32768 / uint64_t(destinationWidth - 1));
  int64_t position = -32767;
  uint32_t right = 1;
  for (int x = 1; x < destinationWidth - 1; ++x) {
    position += step;
    while (position >= 0) {
      if (right == last) {
        position = 0;
        break;
      }
      ++right;
      position -= 32767;
    }
    steps[size_t(x)] = {right - 1, Weights(uint32_t(-position) >> 8)};
  }
}

inline __m128i MixPair(const LPFB8G8R8A8* source, const ColumnStep& step, __m128i zero) {
  const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + step.left));
  const __m128i interleaved = _mm_unpacklo_epi8(pair, _mm_srli_si128(pair, 4));
  const __m128i lanes = _mm_unpacklo_epi8(interleaved, zero);
  return _mm_srli_epi32(_mm_madd_epi16(lanes, _mm_set1_epi32(int(step.weights))), 7);
}

void ResampleRowSSE2(LPFB8G8R8A8* destination, const LPFB8G8R8A8* source, const ColumnStep* steps,
                     int width) {
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i p01 =
        _mm_packs_epi32(MixPair(source, steps[x], zero), MixPair(source, steps[x + 1], zero));
    const __m128i p23 =
        _mm_packs_epi32(MixPair(source, steps[x + 2], zero), MixPair(source, steps[x + 3], zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x), _mm_packus_epi16(p01, p23));
  }
  for (; x < width; ++x) {
    const uint8_t* l = &source[steps[x].left].b;
    const uint32_t t = steps[x].weights & 0xFFFF, u = 128 - t;
    uint8_t* out = &destination[x].b;
    for (int c = 0; c < 4; ++c) out[c] = uint8_t((l[c] * t + l[c + 4] * u) >> 7);
  }
}

#define QM_AVX2 __attribute__((target("avx2")))

// Four pixels' source pairs, 8 bytes each from `left` on, one to each 64-bit quarter.
QM_AVX2 inline __m256i EveryQuarter(const uint8_t* bytes, const ColumnStep& step) {
  long long pair;
  std::memcpy(&pair, bytes + 4 * size_t(step.left), sizeof pair);
  return _mm256_set1_epi64x(pair);
}

QM_AVX2 inline __m256i FourPairs(const uint8_t* bytes, const ColumnStep* steps) {
  const __m256i first =
      _mm256_blend_epi32(EveryQuarter(bytes, steps[0]), EveryQuarter(bytes, steps[1]), 0x0C);
  const __m256i second =
      _mm256_blend_epi32(EveryQuarter(bytes, steps[2]), EveryQuarter(bytes, steps[3]), 0xC0);
  return _mm256_blend_epi32(first, second, 0xF0);
}

// Four pixels' t, the low word of their weights, in each of their channels' words.
QM_AVX2 inline __m256i SpreadT(const ColumnStep* steps) {
  const __m256i spread = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 12, 13, 12, 13, 12, 13, 12, 13, 4,
                                          5, 4, 5, 4, 5, 4, 5, 12, 13, 12, 13, 12, 13, 12, 13);
  return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps)), spread);
}

// Pixels x and x + 1 in the low half, x + 2 and x + 3 in the high one, as words, by
// right + (((left - right) x t) >> 7): each half holds two pixels' pairs, put in order as
// the two left pixels, then the two right ones.
QM_AVX2 inline __m256i MixFour(const uint8_t* bytes, const ColumnStep* steps, __m256i t) {
  const __m256i leftsThenRights =
      _mm256_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15, 0, 1, 2, 3, 8, 9, 10,
                       11, 4, 5, 6, 7, 12, 13, 14, 15);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i v = _mm256_shuffle_epi8(FourPairs(bytes, steps), leftsThenRights);
  const __m256i left = _mm256_unpacklo_epi8(v, zero), right = _mm256_unpackhi_epi8(v, zero);
  return _mm256_add_epi16(
      right, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(left, right), t), 7));
}

// The same bytes as ResampleRowSSE2, eight pixels a step.
QM_AVX2 void ResampleRowAVX2(LPFB8G8R8A8* destination, const LPFB8G8R8A8* source,
                             const ColumnStep* steps, int width) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(source);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i mixed =
        _mm256_packus_epi16(MixFour(bytes, steps + x, SpreadT(steps + x)),
                            MixFour(bytes, steps + x + 4, SpreadT(steps + x + 4)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + x),
                        _mm256_permute4x64_epi64(mixed, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  ResampleRowSSE2(destination + x, source, steps + x, width - x);
}

// The leading multiple of 32 bytes of DrawLerpLine; how many it did. In 16-bit lanes
// p (256 - w) + q w + 128 stays below 65536.
QM_AVX2 inline __m256i MixWords(__m256i p, __m256i q, __m256i wp, __m256i wq) {
  const __m256i products = _mm256_add_epi16(_mm256_mullo_epi16(p, wp), _mm256_mullo_epi16(q, wq));
  return _mm256_srli_epi16(_mm256_add_epi16(products, _mm256_set1_epi16(128)), 8);
}

QM_AVX2 int LerpBytesAVX2(uint8_t* out, const uint8_t* x, const uint8_t* y, int weight, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wp = _mm256_set1_epi16(int16_t(256 - weight)), wq = _mm256_set1_epi16(int16_t(weight));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i));
    const __m256i low = MixWords(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), wp, wq);
    const __m256i high = MixWords(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), wp, wq);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  return i;
}

bool HaveAVX2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

void ResampleRow(LPFB8G8R8A8* destination, const LPFB8G8R8A8* source, const ColumnStep* steps,
                 int width) {
  if (HaveAVX2())
    ResampleRowAVX2(destination, source, steps, width);
  else
    ResampleRowSSE2(destination, source, steps, width);
}

void FillRow(LPFB8G8R8A8* destination, const LPFB8G8R8A8& pixel, int width) {
  std::fill(destination, destination + width, pixel);
}

// Destinations one or two pixels wide take the first (and last) pixel of the source
// row the error term reaches, without mixing.
void ScaleNarrow(LImageBuffer& destination, const LImageBuffer& source) {
  const int dw = destination.GetWidth(), sw = source.GetWidth();
  const int DH = destination.GetHeight() - 1, SH = source.GetHeight() - 1;
  auto put = [&](int y, int s) {
    LPFB8G8R8A8* out = destination.GetPictureRowAs<LPFB8G8R8A8>(std::min(y, DH));
    const LPFB8G8R8A8* in = source.GetPictureRowAs<LPFB8G8R8A8>(std::min(s, SH));
    out[0] = in[0];
    if (dw == 2) out[1] = in[sw - 1];
  };
  put(0, 0);
  if (DH < SH) {
    int e = 2 * DH - SH, y = 0;
    for (int s = 1; s <= SH; ++s) {
      if (e < 0) {
        e += 2 * DH;
      } else {
        e += 2 * (DH - SH);
        ++y;
      }
      put(y, s);
    }
  } else {
    int e = 2 * SH - DH, s = 0;
    for (int y = 1; y <= DH; ++y) {
      if (e < 0) {
        e += 2 * SH;
      } else {
        e += 2 * (SH - DH);
        ++s;
      }
      put(y, s);
    }
  }
}

}  // namespace

void LImgProScaleBiFast::DrawLine(LPFB8G8R8A8* destination, const LPFB8G8R8A8* source,
                                  int destinationWidth, int sourceWidth) {
  if (destinationWidth < 1 || sourceWidth < 1) return;
  if (sourceWidth == 1) {
    FillRow(destination, source[0], destinationWidth);
    return;
  }
  std::vector<ColumnStep> steps;
  ColumnSteps(steps, destinationWidth, sourceWidth);
  ResampleRow(destination, source, steps.data(), destinationWidth);
}

void LImgProScaleBiFast::DrawLerpLine(LPFB8G8R8A8* destination, const LPFB8G8R8A8* a,
                                      const LPFB8G8R8A8* b, int weight, int width) {
  auto* out = reinterpret_cast<uint8_t*>(destination);
  const auto* x = reinterpret_cast<const uint8_t*>(a);
  const auto* y = reinterpret_cast<const uint8_t*>(b);
  const int n = 4 * width;
  weight = std::clamp(weight, 0, 256);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i wp = _mm_set1_epi16(int16_t(256 - weight)), wq = _mm_set1_epi16(int16_t(weight));
  auto mix = [&](__m128i p, __m128i q) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wp), _mm_mullo_epi16(q, wq)), half), 8);
  };
  int i = HaveAVX2() ? LerpBytesAVX2(out, x, y, weight, n) : 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i));
    const __m128i low = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  for (; i < n; ++i) out[i] = uint8_t((x[i] * (256 - weight) + y[i] * weight + 128) >> 8);
}

bool LImgProScaleBiFast::ScaleBiB8G8R8A8(LImageBuffer& destination,
                                         const LImageBuffer& source) const {
  if (!destination.IsValid() || !source.IsValid()) return false;
  if (destination.GetPixelFormat() != LPF_B8G8R8A8 || source.GetPixelFormat() != LPF_B8G8R8A8)
    return false;
  const int dw = destination.GetWidth(), sw = source.GetWidth();
  if (destination.GetHeight() < 2 || source.GetHeight() < 2) return false;
  if (dw <= 2) {
    ScaleNarrow(destination, source);
    return true;
  }
  std::vector<ColumnStep> steps;
  if (sw > 1) ColumnSteps(steps, dw, sw);
  auto resample = [&](LPFB8G8R8A8* out, int sy) {
    const LPFB8G8R8A8* in = source.GetPictureRowAs<LPFB8G8R8A8>(sy);
    if (sw == 1)
      FillRow(out, in[0], dw);
    else
      ResampleRow(out, in, steps.data(), dw);
  };
  // Rows by position as well: row y shows source row y x (sh - 1) / (dh - 1), in
  // 8-bit fractions, mixed from the two resampled rows around it; the last two
  // resampled rows are kept for the rows that fall between the same pair.
  const int64_t DH = destination.GetHeight() - 1, SH = source.GetHeight() - 1;
  std::vector<LPFB8G8R8A8> scratch[2] = {std::vector<LPFB8G8R8A8>(size_t(dw)),
                                         std::vector<LPFB8G8R8A8>(size_t(dw))};
  int cached[2] = {-1, -1};
  auto resampled = [&](int sy) {
    for (int i = 0; i < 2; ++i)
      if (cached[i] == sy) return scratch[i].data();
    const int slot = cached[0] == sy - 1 ? 1 : 0;
    cached[slot] = sy;
    resample(scratch[slot].data(), sy);
    return scratch[slot].data();
  };
  for (int64_t y = 0; y <= DH; ++y) {
    const int64_t position = y * SH * 256 / DH;
    const int sy = int(position >> 8), weight = int(position & 255);
    LPFB8G8R8A8* out = destination.GetPictureRowAs<LPFB8G8R8A8>(int(y));
    if (weight == 0) {
      resample(out, sy);
    } else {
      const LPFB8G8R8A8* upper = resampled(sy);
      DrawLerpLine(out, upper, resampled(sy + 1), weight, dw);
    }
  }
  return true;
}

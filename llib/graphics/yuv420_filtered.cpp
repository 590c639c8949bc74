/*
 * Converts between 4:2:0 planes and four-byte pixels, filtering chroma in two passes. Going up,
 * four chroma rows are summed column by column for each output row and the sums are then widened
 * along the row. Going down, each pixel row is first summed along its length into a ring of eight,
 * from which the column pass makes one chroma row. The first pass keeps exact 16-bit sums and the
 * second alone rounds, so scalar and AVX2 steps agree byte for byte. Both conversions reach those
 * steps through one table, chosen once for the processor.
 */
#include "llib/graphics/yuv420_filtered.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "llib/graphics/yuv_library.h"

namespace {

// Keys' cubic with a = -0.6 in 1/64. Going up, a pixel lies a quarter of a sample from
// its nearest chroma sample: before it (even pixels) or after it (odd ones).
constexpr int8_t kUpEven[4] = {-2, 15, 56, -5};  // samples k - 2 .. k + 1
// The mirror image of the even weights. Each set of taps, kDown included, adds up to 64, which
// keeps flat areas unchanged.
constexpr int8_t kUpOdd[4] = {-5, 56, 15, -2};   // samples k - 1 .. k + 2
// Going down, the kernel at twice its width over the eight pixels 2k - 3 .. 2k + 4.
constexpr int kDown[8] = {-1, -3, 8, 28, 28, 8, -3, -1};
// Half of 4096, then the shift that divides by 64 x 64. A flat 90 gives 90 x 64 = 5760 after one
// pass and 368640 after two; with 2048 added and shifted by 12 that is 90 again.
constexpr int kRound = 1 << 11, kShift = 12;  // two directions of 1/64

// The negative taps make results overshoot: samples 0, 255, 255, 0 under the even weights come to
// 71 x 255 / 64, about 283, and the opposite pattern to about -28.
inline uint8_t Byte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// With the two weight sets above, sums run from -7 x 255 = -1785 to 71 x 255 = 18105, so they fit
// 16 bits without rounding.
void UpColumnsScalar(int16_t* out, const uint8_t* const rows[4], const int8_t weight[4], int n) {
  for (int i = 0; i < n; ++i)
    out[i] = int16_t(weight[0] * rows[0][i] + weight[1] * rows[1][i] + weight[2] * rows[2][i] +
                     weight[3] * rows[3][i]);
}

// Makes the two pixels that share the nearest sample t[0]. Together they read t[-2] to t[2], which
// is why the row needs two extra values at each end.
inline void UpPairScalar(uint8_t* out, const int16_t* t) {
  out[0] = Byte((kUpEven[0] * t[-2] + kUpEven[1] * t[-1] + kUpEven[2] * t[0] + kUpEven[3] * t[1] + kRound) >>
                kShift);
  out[1] = Byte((kUpOdd[0] * t[-1] + kUpOdd[1] * t[0] + kUpOdd[2] * t[1] + kUpOdd[3] * t[2] + kRound) >> kShift);
}

void UpRowScalar(uint8_t* out, const int16_t* t, int n) {
  for (int k = 0; k < n; ++k) UpPairScalar(out + 2 * k, t + k);
}

// The sum stays between -8 x 255 = -2040 and 72 x 255 = 18360, within 16 bits.
inline int16_t DownSumScalar(const uint8_t* in) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += kDown[i] * in[i - 3];
  return int16_t(sum);
}

void DownRowScalar(int16_t* out, const uint8_t* in, int n) {
  for (int k = 0; k < n; ++k) out[k] = DownSumScalar(in + 2 * k);
}

void DownColumnsScalar(uint8_t* out, const int16_t* const rows[8], int n) {
  for (int i = 0; i < n; ++i) {
    int sum = kRound;
    for (int j = 0; j < 8; ++j) sum += kDown[j] * rows[j][i];
    out[i] = Byte(sum >> kShift);
  }
}

constexpr LChromaFilterRows kScalar = {UpColumnsScalar, UpRowScalar, DownRowScalar, DownColumnsScalar};

// AVX2. The unpacks work within each 128-bit half; the packs after them put the values
// back in order, so only the byte columns need one exchange of halves.
#define QM_AVX2 __attribute__((target("avx2")))

// Puts a in the low byte and b in the high byte of every word, the order in which maddubs meets
// interleaved samples. The cast through uint8_t stops a negative a from spreading its sign over b:
// -2 and 15 give 0x0FFE.
QM_AVX2 inline __m256i PairWeights(int a, int b) {
  return _mm256_set1_epi16(int16_t(uint16_t(uint8_t(int8_t(a))) | uint16_t(uint8_t(int8_t(b))) << 8));
}

// The same pairing for madd, with a in the low 16 bits and b in the high 16.
QM_AVX2 inline __m256i WordPair(int a, int b) { return _mm256_set1_epi32(int(uint32_t(uint16_t(a)) | uint32_t(b) << 16)); }

template <class T>
QM_AVX2 inline __m256i Load(const T* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Two pairs of taps on 16-bit samples, for the four lanes each half of the unpacks holds.
QM_AVX2 inline __m256i TapsLow(__m256i p, __m256i q, __m256i r, __m256i s, __m256i w1, __m256i w2) {
  // The second pass needs 32-bit lanes: a sum of 18105 times the weight 56 is 1013880, far beyond
  // 16 bits.
  return _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(p, q), w1),
                          _mm256_madd_epi16(_mm256_unpacklo_epi16(r, s), w2));
}
QM_AVX2 inline __m256i TapsHigh(__m256i p, __m256i q, __m256i r, __m256i s, __m256i w1, __m256i w2) {
  return _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(p, q), w1),
                          _mm256_madd_epi16(_mm256_unpackhi_epi16(r, s), w2));
}

// Same sums as the scalar step. maddubs saturates at 16 bits, but no pair of these taps gets past
// 56 x 255 = 14280, so its result is exact.
QM_AVX2 void UpColumnsAVX2(int16_t* out, const uint8_t* const rows[4], const int8_t weight[4], int n) {
  const __m256i w01 = PairWeights(weight[0], weight[1]), w23 = PairWeights(weight[2], weight[3]);
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i r0 = Load(rows[0] + i), r1 = Load(rows[1] + i), r2 = Load(rows[2] + i), r3 = Load(rows[3] + i);
    const __m256i low = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(r0, r1), w01),
                                         _mm256_maddubs_epi16(_mm256_unpacklo_epi8(r2, r3), w23));
    const __m256i high = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(r0, r1), w01),
                                          _mm256_maddubs_epi16(_mm256_unpackhi_epi8(r2, r3), w23));
    // The unpacks leave columns 0-7 and 16-23 in low, 8-15 and 24-31 in high. Selector 0x20 joins
    // the two lower halves into 0-15 and 0x31 the upper ones into 16-31.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_permute2x128_si256(low, high, 0x31));
  }
  // The loop loads only whole groups of 32 inside n; the scalar step finishes what is left, or the
  // whole row when n is below 32.
  const uint8_t* const rest[4] = {rows[0] + i, rows[1] + i, rows[2] + i, rows[3] + i};
  UpColumnsScalar(out + i, rest, weight, n - i);
}

// Rounds and shifts as the scalar code does. The values then lie within a few hundred of zero, so
// the signed pack cannot clip them; the limit to 0-255 comes with the callers' packus, which
// stands in for Byte.
QM_AVX2 inline __m256i Words(const __m256i low, const __m256i high) {
  const __m256i round = _mm256_set1_epi32(kRound);
  return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(low, round), kShift),
                            _mm256_srai_epi32(_mm256_add_epi32(high, round), kShift));
}

QM_AVX2 void UpRowAVX2(uint8_t* out, const int16_t* t, int n) {
  const __m256i evenA = WordPair(kUpEven[0], kUpEven[1]), evenB = WordPair(kUpEven[2], kUpEven[3]);
  const __m256i oddA = WordPair(kUpOdd[0], kUpOdd[1]), oddB = WordPair(kUpOdd[2], kUpOdd[3]);
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    // The last of these loads ends at t[k + 17], which is at most t[n + 1], the end of the
    // padding. a to d are the even pixels' taps and b to e the odd ones'.
    const __m256i a = Load(t + k - 2), b = Load(t + k - 1), c = Load(t + k), d = Load(t + k + 1), e = Load(t + k + 2);
    const __m256i even = Words(TapsLow(a, b, c, d, evenA, evenB), TapsHigh(a, b, c, d, evenA, evenB));
    const __m256i odd = Words(TapsLow(b, c, d, e, oddA, oddB), TapsHigh(b, c, d, e, oddA, oddB));
    // Interleaving even and odd words restores pixel order, and packing low with high within each
    // half undoes the split of the unpacks.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k),
                        _mm256_packus_epi16(_mm256_unpacklo_epi16(even, odd), _mm256_unpackhi_epi16(even, odd)));
  }
  UpRowScalar(out + 2 * k, t + k, n - k);
}

QM_AVX2 void DownRowAVX2(int16_t* out, const uint8_t* in, int n) {
  const __m256i w0 = PairWeights(kDown[0], kDown[1]), w1 = PairWeights(kDown[2], kDown[3]);
  const __m256i w2 = PairWeights(kDown[4], kDown[5]), w3 = PairWeights(kDown[6], kDown[7]);
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    const uint8_t* at = in + 2 * k;
    // Neighbouring bytes already form the pairs, so nothing is interleaved: the four loads, two
    // bytes apart, supply taps 2k - 3 to 2k + 4 for sixteen k at once. The furthest byte read is
    // in[2n + 2], the same as in the scalar step.
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_maddubs_epi16(Load(at - 3), w0), _mm256_maddubs_epi16(Load(at - 1), w1)),
        _mm256_add_epi16(_mm256_maddubs_epi16(Load(at + 1), w2), _mm256_maddubs_epi16(Load(at + 3), w3)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), sum);
  }
  DownRowScalar(out + k, in + 2 * k, n - k);
}

QM_AVX2 void DownColumnsAVX2(uint8_t* out, const int16_t* const rows[8], int n) {
  __m256i w[4];
  for (int j = 0; j < 4; ++j) w[j] = WordPair(kDown[2 * j], kDown[2 * j + 1]);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
    for (int j = 0; j < 4; ++j) {
      const __m256i p = Load(rows[2 * j] + i), q = Load(rows[2 * j + 1] + i);
      low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(p, q), w[j]));
      high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(p, q), w[j]));
    }
    const __m256i words = Words(low, high);
    // Packing words with itself leaves each half's eight bytes twice. Selector 0x08 takes quarters
    // 0 and 2, bringing the sixteen distinct bytes together in the lower half.
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
  }
  const int16_t* const rest[8] = {rows[0] + i, rows[1] + i, rows[2] + i, rows[3] + i,
                                  rows[4] + i, rows[5] + i, rows[6] + i, rows[7] + i};
  DownColumnsScalar(out + i, rest, n - i);
}

constexpr LChromaFilterRows kAVX2 = {UpColumnsAVX2, UpRowAVX2, DownRowAVX2, DownColumnsAVX2};

// Widens y before multiplying, so the offset of a far row cannot overflow int; a negative stride
// steps backwards.
template <class T>
const T* Row(const T* base, int stride, int y) {
  return base + std::ptrdiff_t(y) * stride;
}
template <class T>
T* Row(T* base, int stride, int y) {
  return base + std::ptrdiff_t(y) * stride;
}

}  // namespace

// The scalar level is there on every processor; an unknown level gives null, like AVX2 without
// support.
const LChromaFilterRows* LChromaFilterRowsFor(int level) {
  if (level == kLChromaFilterScalar) return &kScalar;
  if (level == kLChromaFilterAVX2 && __builtin_cpu_supports("avx2")) return &kAVX2;
  return nullptr;
}

const LChromaFilterRows& LChromaFilterRowsBest() {
  // Static initialisation runs the processor check once, even when several threads make the first
  // call.
  static const LChromaFilterRows* best = [] {
    const LChromaFilterRows* avx2 = LChromaFilterRowsFor(kLChromaFilterAVX2);
    return avx2 ? avx2 : &kScalar;
  }();
  return *best;
}

bool LConvertYUV420PToARGBFiltered(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU,
                                   const uint8_t* srcV, int strideV, uint8_t* dst, int dstStride, int width,
                                   int height) {
  if (width < 1 || height < 1) return false;
  const LChromaFilterRows& rows = LChromaFilterRowsBest();
  // Rounded up, so an odd last column or row has a chroma sample of its own: width 5 gives cw = 3.
  // The full row then holds six values, of which five are used.
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  // Per plane: the row of column sums with two repeated at each end, and the full row.
  std::vector<int16_t> sums[2] = {std::vector<int16_t>(size_t(cw) + 4), std::vector<int16_t>(size_t(cw) + 4)};
  std::vector<uint8_t> full[2] = {std::vector<uint8_t>(size_t(cw) * 2), std::vector<uint8_t>(size_t(cw) * 2)};
  const uint8_t* planes[2] = {srcU, srcV};
  const int strides[2] = {strideU, strideV};
  for (int y = 0; y < height; ++y) {
    const bool odd = y & 1;
    // The first of four chroma rows, by the same quarter-sample rule as along the row. y = 4
    // starts at 0 and y = 5 at 1; y = 0 starts at -2, and the clamp below turns its rows into 0,
    // 0, 0, 1.
    const int first = (y >> 1) - (odd ? 1 : 2);
    for (int p = 0; p < 2; ++p) {
      const uint8_t* taps[4];
      for (int j = 0; j < 4; ++j) taps[j] = Row(planes[p], strides[p], std::clamp(first + j, 0, ch - 1));
      int16_t* t = sums[p].data() + 2;
      rows.upColumns(t, taps, odd ? kUpOdd : kUpEven, cw);
      // Repeating the sums equals repeating the samples in all four rows, but costs one step. It
      // has to come after upColumns has filled t and before upRow reads past its ends.
      t[-2] = t[-1] = t[0];
      t[cw] = t[cw + 1] = t[cw - 1];
      rows.upRow(full[p].data(), t, cw);
    }
    // Converts one row at a time, so the strides of 0 are not needed. On failure the rows above
    // have already been written.
    if (!LConvertYUV444PToARGB(Row(srcY, strideY, y), 0, full[0].data(), 0, full[1].data(), 0, Row(dst, dstStride, y),
                               0, width, 1))
      return false;
  }
  return true;
}

bool LConvertARGBToYUV420PFiltered(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU,
                                   int strideU, uint8_t* dstV, int strideV, int width, int height) {
  if (width < 1 || height < 1) return false;
  const LChromaFilterRows& rows = LChromaFilterRowsBest();
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  // Each full-resolution chroma row with three repeated before it and up to four after;
  // its sums along the row kept for the eight output rows that use them.
  constexpr int kBefore = 3, kRing = 8;
  const size_t padded = size_t(kBefore) + size_t(2 * cw) + 4;
  std::vector<uint8_t> full[2] = {std::vector<uint8_t>(padded), std::vector<uint8_t>(padded)};
  std::vector<int16_t> ring[2] = {std::vector<int16_t>(size_t(kRing) * cw), std::vector<int16_t>(size_t(kRing) * cw)};
  uint8_t* planes[2] = {dstU, dstV};
  const int strides[2] = {strideU, strideV};
  int converted = 0;
  for (int k = 0; k < ch; ++k) {
    // converted carries on from one k to the next, so each pixel row is converted once, its luma
    // going straight to the output. k = 0 takes rows 0 to 4 and later ones two more each, until
    // the picture ends.
    for (const int last = std::min(2 * k + 4, height - 1); converted <= last; ++converted) {
      uint8_t* u = full[0].data() + kBefore;
      uint8_t* v = full[1].data() + kBefore;
      if (!LConvertARGBToYUV444P(Row(src, srcStride, converted), 0, Row(dstY, strideY, converted), 0, u, 0, v, 0,
                                 width, 1))
        return false;
      for (int p = 0; p < 2; ++p) {
        uint8_t* row = full[p].data();
        // The buffer is reused for every row, so both ends are refilled after each conversion and
        // before downRow reads them. At width 5 the furthest read is in[8], four past the last
        // pixel.
        std::fill(row, row + kBefore, row[kBefore]);
        std::fill(row + kBefore + width, row + padded, row[kBefore + width - 1]);
        rows.downRow(ring[p].data() + size_t(converted % kRing) * cw, row + kBefore, cw);
      }
    }
    for (int p = 0; p < 2; ++p) {
      const int16_t* taps[8];
      // The window 2k - 3 to 2k + 4 spans exactly eight rows, so storing row 2k + 4 overwrites
      // only row 2k - 4, which is finished with. At k = 0 the clamp gives rows 0, 0, 0, 0, 1, 2,
      // 3, 4.
      for (int j = 0; j < 8; ++j)
        taps[j] = ring[p].data() + size_t(std::clamp(2 * k - 3 + j, 0, height - 1) % kRing) * cw;
      rows.downColumns(Row(planes[p], strides[p], k), taps, cw);
    }
  }
  return true;
}

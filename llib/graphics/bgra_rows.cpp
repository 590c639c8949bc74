/*
 * Blends, mixes and scales rows of four-byte pixels, in a plain scalar form and, on x86, in SSE2
 * and AVX2 forms that give the same bytes. Each vector function handles full blocks and passes the
 * rest to the next narrower form, so a row can run through AVX2, SSE2 and scalar code in turn. The
 * five functions of one level are gathered in a table, and the two functions at the end pick a
 * table by level or by what the CPU offers. A change to the rounding in one form has to be made in
 * the others too, or the result would depend on the CPU and on a pixel's position in the row.
 */
#include "llib/graphics/bgra_rows.h"

#include <algorithm>
#include <cstring>

#include "llib/gen/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Guards both the vector code and its cases in LBgraRowKernelsFor; other platforms are left with
// the scalar table.
#define QM_BGRA_ROWS_X86 1
#endif

namespace {

// The reference forms ---------------------------------------------------------------

void BlendScalar(uint8_t* d, const uint8_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
    const int a = s[3];
    // The two weights add up to 255, so the sum is at most 255 x 255 and the quotient fits a byte.
    // For d = 100, s = 200 and a = 128 it is (12700 + 25600) / 255 = 150, rounded down.
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((d[c] * (255 - a) + s[c] * a) / 255);
    // The fourth byte is not mixed but added up: 200 and 128 give 255, not 328.
    d[3] = uint8_t(std::min(255, d[3] + a));
  }
}

// Scaled, the mask acts as a fraction and the result is cut to an integer: m = 100 and a = 200
// give 78. Unscaled, the mask is a switch, and any value but 0 lets the full alpha through. The
// vector forms repeat the same float steps in the same order, because another order could round
// differently.
inline int MaskedAlpha(int m, int a, bool scaled) {
  if (m == 0) return 0;
  return scaled ? int(float(m) / 255.0f * float(a)) : a;
}

// The mask has one byte per pixel, while d and s move on by four. The masked alpha serves both as
// the colour weight and as the amount added to the destination's alpha.
void BlendMaskedScalar(uint8_t* d, const uint8_t* s, const uint8_t* mask, size_t n, bool scaled) {
  for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
    const int a = MaskedAlpha(mask[i], s[3], scaled);
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((d[c] * (255 - a) + s[c] * a) / 255);
    d[3] = uint8_t(std::min(255, d[3] + a));
  }
}

// The 8-bit mix (a x 256 + (b - a) x w) >> 8, for w up to 256.
inline uint8_t Mix(int a, int b, int w) { return uint8_t((a * 256 + (b - a) * w) >> 8); }

// The count is in bytes here, not pixels. Weight 0 gives a and weight 256 gives b. The shift
// rounds down in both directions: at weight 64, 10 towards 20 gives 12, and 20 towards 10 gives
// 17.
void MixRowsScalar(uint8_t* out, const uint8_t* a, const uint8_t* b, int weight, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = Mix(a[i], b[i], weight);
}

void ScaleRowScalar(uint32_t* destination, const uint32_t* source, const int32_t* index,
                    const uint16_t* weight, size_t count) {
  auto* out = reinterpret_cast<uint8_t*>(destination);
  for (size_t x = 0; x < count; ++x, out += 4) {
    // The pixel at index[x] and the one after it are both read, even when the weight is 0, so
    // index[x] + 1 must still lie within readable memory. p[c + 4] is the same channel of that
    // next pixel.
    const auto* p = reinterpret_cast<const uint8_t*>(source + index[x]);
    for (int c = 0; c < 4; ++c) out[c] = Mix(p[c], p[c + 4], weight[x]);
  }
}

void ScaleMixRowsScalar(uint32_t* destination, const uint32_t* first, const uint32_t* second,
                        int rowWeight, const int32_t* index, const uint16_t* weight, size_t count) {
  auto* out = reinterpret_cast<uint8_t*>(destination);
  for (size_t x = 0; x < count; ++x, out += 4) {
    const auto* p = reinterpret_cast<const uint8_t*>(first + index[x]);
    const auto* q = reinterpret_cast<const uint8_t*>(second + index[x]);
    // Each row is first mixed across and cut to a byte, then the two results are mixed. The order
    // shows in the result: the pairs 0, 1 and 1, 2 at weight 128 give 0 and 1, and those at row
    // weight 128 give 0, where a single exact step would give 1. The vector forms cut at the same
    // two points.
    for (int c = 0; c < 4; ++c)
      out[c] = Mix(Mix(p[c], p[c + 4], weight[x]), Mix(q[c], q[c + 4], weight[x]), rowWeight);
  }
}

// The entries are matched to the struct's fields by position, so this order must be kept in the
// SSE2 and AVX2 tables as well.
constexpr LBgraRowKernels kScalar = {BlendScalar, BlendMaskedScalar, MixRowsScalar, ScaleRowScalar,
                                     ScaleMixRowsScalar};

#ifdef QM_BGRA_ROWS_X86

// The vector forms work on 16-bit lanes. Two identities keep them exact:
// x / 255 = (x x 0x8081) >> 23 for every x up to 255 x 255, and the mix equals
// a + (((b - a) << 7) x 2w) >> 16, which one signed high multiply gives.

// SSE2 ------------------------------------------------------------------------------

inline __m128i BlendPixels(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i reciprocal = _mm_set1_epi16(short(0x8081));
  const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
  // Blends two pixels widened to eight 16-bit lanes.
  auto half = [&](__m128i sw, __m128i dw) {
    // Copies lane 3 of each pixel, its alpha, over all four of that pixel's lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xFF), 0xFF);
    // The sum is at most 65025, so it fits an unsigned 16-bit lane without wrapping.
    const __m128i x =
        _mm_add_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(k255, a)), _mm_mullo_epi16(sw, a));
    // The high multiply shifts by 16 and this shift adds 7, which makes the 23 of the identity. It
    // has to be the unsigned multiply, as both factors can exceed 32767. For x = 38300 the steps
    // give 19225 and then 150, as 38300 / 255 does.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, reciprocal), 7);
  };
  const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  const __m128i colour = _mm_packus_epi16(low, high);
  // The blended value in the alpha byte is discarded and replaced by the saturated sum of both
  // alphas, which matches the min with 255 in the scalar form.
  return _mm_or_si128(_mm_andnot_si128(alphaBytes, colour),
                      _mm_and_si128(alphaBytes, _mm_adds_epu8(d, s)));
}

void BlendSSE2(uint8_t* d, const uint8_t* s, size_t n) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), BlendPixels(sv, dv));
  }
  // Takes the last pixels, at most three, or the whole row when it is shorter than four.
  BlendScalar(d + 4 * i, s + 4 * i, n - i);
}

// Four source pixels' alphas taken through their mask bytes, as MaskedAlpha does.
inline __m128i MaskPixels(__m128i s, const uint8_t* mask, bool scaled) {
  const __m128i zero = _mm_setzero_si128();
  uint32_t four;
  // Copies exactly four mask bytes and needs no alignment of the mask pointer.
  std::memcpy(&four, mask, sizeof four);
  const __m128i m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero), zero);
  const __m128i a = _mm_srli_epi32(s, 24);
  // The conversion with truncation matches the int cast in MaskedAlpha; a rounding conversion
  // would give other alphas. Unscaled, the comparison marks the pixels whose mask is 0 and clears
  // their alpha.
  const __m128i masked = scaled ? _mm_cvttps_epi32(_mm_mul_ps(_mm_div_ps(_mm_cvtepi32_ps(m), _mm_set1_ps(255.0f)),
                                                              _mm_cvtepi32_ps(a)))
                                : _mm_andnot_si128(_mm_cmpeq_epi32(m, zero), a);
  // Puts the new alpha into the top byte and leaves the three colour bytes as they were, so
  // BlendPixels can treat the result as an ordinary source.
  return _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(masked, 24));
}

void BlendMaskedSSE2(uint8_t* d, const uint8_t* s, const uint8_t* mask, size_t n, bool scaled) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // A source wholly masked out leaves the destination as it is.
    uint32_t four;
    std::memcpy(&four, mask + i, sizeof four);
    if (four == 0) continue;
    const __m128i sv = MaskPixels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)), mask + i, scaled);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), BlendPixels(sv, dv));
  }
  BlendMaskedScalar(d + 4 * i, s + 4 * i, mask + i, n - i, scaled);
}

// The lanes of a and b must hold byte values: the difference shifted by 7 then stays within 32640
// either way and fits a signed lane. For a = 20, b = 10 and w = 64, -1280 x 128 >> 16 gives -3,
// and the result is 17, the same as Mix.
inline __m128i MixWords(__m128i a, __m128i b, __m128i twiceWeight) {
  return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), twiceWeight));
}

void MixRowsSSE2(uint8_t* out, const uint8_t* a, const uint8_t* b, int weight, size_t count) {
  const __m128i zero = _mm_setzero_si128();
  // The doubled weight is at most 512, so it fits a signed lane.
  const __m128i w = _mm_set1_epi16(short(2 * weight));
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i low = MixWords(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero), w);
    const __m128i high = MixWords(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  MixRowsScalar(out + i, a + i, b + i, weight, count - i);
}

// Source pixels index and index + 1 for two destination pixels, as 16-bit lanes:
// first holds both first pixels, second both second pixels.
inline void LoadTapPairs(const uint32_t* source, int32_t i, int32_t j, __m128i& first,
                         __m128i& second) {
  const __m128i zero = _mm_setzero_si128();
  // Loads 8 bytes, the pixel at i and its right neighbour, and no more than that.
  const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + i));
  const __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + j));
  // p0 q0 p1 q1 after the interleave of the two 64-bit loads by 32-bit pixels.
  const __m128i both = _mm_unpacklo_epi32(p, q);
  first = _mm_unpacklo_epi8(both, zero);
  second = _mm_unpackhi_epi8(both, zero);
}

// Four destination pixels of one source row as 16-bit lanes, pixels 0, 1 in low and
// 2, 3 in high; each lane already holds its final byte value.
inline void TapWords(const uint32_t* source, const int32_t* index, const uint16_t* weight,
                     __m128i& low, __m128i& high) {
  __m128i a01, b01, a23, b23;
  LoadTapPairs(source, index[0], index[1], a01, b01);
  LoadTapPairs(source, index[2], index[3], a23, b23);
  __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight));
  w = _mm_add_epi16(w, w);
  // Doubling each weight here and again in the 32-bit unpacks below spreads it over the four
  // channels of its pixel: w0 and w1 go to low, w2 and w3 to high.
  w = _mm_unpacklo_epi16(w, w);
  low = MixWords(a01, b01, _mm_unpacklo_epi32(w, w));
  high = MixWords(a23, b23, _mm_unpackhi_epi32(w, w));
}

void ScaleRowSSE2(uint32_t* destination, const uint32_t* source, const int32_t* index,
                  const uint16_t* weight, size_t count) {
  size_t x = 0;
  for (; x + 4 <= count; x += 4) {
    __m128i low, high;
    TapWords(source, index + x, weight + x, low, high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x), _mm_packus_epi16(low, high));
  }
  // The source pointer is not moved on, because the indexes count from the start of the row;
  // destination, index and weight do advance.
  ScaleRowScalar(destination + x, source, index + x, weight + x, count - x);
}

void ScaleMixRowsSSE2(uint32_t* destination, const uint32_t* first, const uint32_t* second,
                      int rowWeight, const int32_t* index, const uint16_t* weight, size_t count) {
  const __m128i w = _mm_set1_epi16(short(2 * rowWeight));
  size_t x = 0;
  for (; x + 4 <= count; x += 4) {
    __m128i lowA, highA, lowB, highB;
    TapWords(first, index + x, weight + x, lowA, highA);
    TapWords(second, index + x, weight + x, lowB, highB);
    // The rows are mixed while still in 16-bit lanes. They already hold the cut byte values, so
    // packing first would change nothing but the cost.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + x),
                     _mm_packus_epi16(MixWords(lowA, lowB, w), MixWords(highA, highB, w)));
  }
  ScaleMixRowsScalar(destination + x, first, second, rowWeight, index + x, weight + x, count - x);
}

constexpr LBgraRowKernels kSSE2 = {BlendSSE2, BlendMaskedSSE2, MixRowsSSE2, ScaleRowSSE2, ScaleMixRowsSSE2};

// AVX2: the same steps on both 128-bit lanes at once ----------------------------------

#define QM_AVX2 __attribute__((target("avx2")))

// The target attribute lets this function use AVX2 although the rest of the file may be built
// without it. Functions marked this way must run only on a CPU that has AVX2, which
// LBgraRowKernelsFor checks before it hands out their table.
QM_AVX2 inline __m256i BlendHalf256(__m256i s, __m256i d) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m256i x = _mm256_add_epi16(
      _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), _mm256_mullo_epi16(s, a));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// Eight pixels of s over d, in place; the alpha adds up, saturated.
QM_AVX2 inline void BlendEight256(uint8_t* d, __m256i sv) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  // Unpacking and packing both work within 128-bit lanes. Low gets pixels 0, 1 and 4, 5, high gets
  // 2, 3 and 6, 7, and the pack puts them back in order with no permute.
  const __m256i low = BlendHalf256(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
  const __m256i high = BlendHalf256(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
  const __m256i colour = _mm256_packus_epi16(low, high);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                      _mm256_or_si256(_mm256_andnot_si256(alphaBytes, colour),
                                      _mm256_and_si256(alphaBytes, _mm256_adds_epu8(dv, sv))));
}

QM_AVX2 void BlendAVX2(uint8_t* d, const uint8_t* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    BlendEight256(d + 4 * i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i)));
  // Up to seven pixels are left. With n = 15, eight are done above, four in BlendSSE2 and three in
  // BlendScalar.
  BlendSSE2(d + 4 * i, s + 4 * i, n - i);
}

QM_AVX2 void BlendMaskedAVX2(uint8_t* d, const uint8_t* s, const uint8_t* mask, size_t n, bool scaled) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
  const __m256 k255 = _mm256_set1_ps(255.0f);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, mask + i, sizeof eight);
    // With alpha 0 the blend gives d x 255 / 255 = d and adds nothing to the alpha, so skipping
    // the eight pixels leaves the same bytes as working them out.
    if (eight == 0) continue;
    const __m256i m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(eight)));
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
    const __m256i a = _mm256_srli_epi32(sv, 24);
    const __m256i masked =
        scaled ? _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_div_ps(_mm256_cvtepi32_ps(m), k255), _mm256_cvtepi32_ps(a)))
               : _mm256_andnot_si256(_mm256_cmpeq_epi32(m, zero), a);
    // Swaps in the masked alpha before the common blend, as MaskPixels does for four pixels.
    sv = _mm256_or_si256(_mm256_andnot_si256(alphaBytes, sv), _mm256_slli_epi32(masked, 24));
    BlendEight256(d + 4 * i, sv);
  }
  BlendMaskedSSE2(d + 4 * i, s + 4 * i, mask + i, n - i, scaled);
}

QM_AVX2 inline __m256i MixWords256(__m256i a, __m256i b, __m256i twiceWeight) {
  return _mm256_add_epi16(
      a, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 7), twiceWeight));
}

QM_AVX2 void MixRowsAVX2(uint8_t* out, const uint8_t* a, const uint8_t* b, int weight,
                         size_t count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w = _mm256_set1_epi16(short(2 * weight));
  size_t i = 0;
  // The count is in bytes, so a block of 32 is eight pixels.
  for (; i + 32 <= count; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i low =
        MixWords256(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero), w);
    const __m256i high =
        MixWords256(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  MixRowsSSE2(out + i, a + i, b + i, weight, count - i);
}

// The tap pairs of pixels i, j in the low lane and k, l in the high lane.
QM_AVX2 inline void LoadTapPairs256(const uint32_t* source, int32_t i, int32_t j, int32_t k,
                                    int32_t l, __m256i& first, __m256i& second) {
  const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + i));
  const __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + j));
  const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + k));
  const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + l));
  // Each half is interleaved on its own before the halves are joined, so the byte unpacks below,
  // which stay within a lane, keep the first and second pixels apart.
  const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(p, q)),
                                               _mm_unpacklo_epi32(r, t), 1);
  first = _mm256_unpacklo_epi8(both, _mm256_setzero_si256());
  second = _mm256_unpackhi_epi8(both, _mm256_setzero_si256());
}

// Eight taps two source pixels apart with one weight, as an exact halving makes them.
QM_AVX2 inline bool IsHalvingRun(const int32_t* index, const uint16_t* weight) {
  // For index[0] = 6 the run must be 6, 8, 10 and so on up to 20. Eight indexes and eight weights
  // are read, so the caller needs a full block.
  const __m256i expected =
      _mm256_add_epi32(_mm256_set1_epi32(index[0]), _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14));
  const __m256i got = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
  const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight));
  // Both masks have a bit set for every byte that matched, so one differing index or weight sends
  // the block down the general path.
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(got, expected)) == -1 &&
         _mm_movemask_epi8(_mm_cmpeq_epi16(weights, _mm_set1_epi16(short(weight[0])))) == 0xFFFF;
}

// Eight destination pixels of one source row as 16-bit lanes holding their final byte
// values. The pack works in each 128-bit lane, so low holds pixels 0, 1 | 4, 5 and
// high 2, 3 | 6, 7.
QM_AVX2 inline void TapWords256(const uint32_t* source, const int32_t* index,
                                const uint16_t* weight, __m256i& low, __m256i& high) {
  const __m256i zero = _mm256_setzero_si256();
  // This shortcut replaces eight separate loads by two. It must give the same lanes in the same
  // order as the general path below, since the callers do not know which one ran.
  if (IsHalvingRun(index, weight)) {
    // Sixteen neighbouring source pixels, split into the even and the odd ones.
    const auto* at = reinterpret_cast<const float*>(source + index[0]);
    // Reads pixels index[0] to index[0] + 15, the same range the eight taps cover, as the last tap
    // uses + 14 and + 15. The float type is there just for the shuffle; no arithmetic is done on
    // these values.
    const __m256 p = _mm256_loadu_ps(at), q = _mm256_loadu_ps(at + 8);
    // The shuffle picks the even pixels lane by lane, giving 0, 2, 8, 10 | 4, 6, 12, 14. The
    // permute swaps the two middle 64-bit parts, which gives 0, 2, 4, 6 | 8, 10, 12, 14.
    const __m256i a = _mm256_permute4x64_epi64(
        _mm256_castps_si256(_mm256_shuffle_ps(p, q, _MM_SHUFFLE(2, 0, 2, 0))),
        _MM_SHUFFLE(3, 1, 2, 0));
    // The same for the odd pixels 1, 3, 5 up to 15, so each one lines up with its left neighbour
    // in a.
    const __m256i b = _mm256_permute4x64_epi64(
        _mm256_castps_si256(_mm256_shuffle_ps(p, q, _MM_SHUFFLE(3, 1, 3, 1))),
        _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i w = _mm256_set1_epi16(short(2 * weight[0]));
    low = MixWords256(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), w);
    high = MixWords256(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), w);
    return;
  }
  __m256i a0, b0, a1, b1;
  // Pixels 4 and 5 go with 0 and 1, not 2 and 3, because the final pack joins low and high within
  // each lane.
  LoadTapPairs256(source, index[0], index[1], index[4], index[5], a0, b0);
  LoadTapPairs256(source, index[2], index[3], index[6], index[7], a1, b1);
  // Weights 0 to 3 go into the lower lane and 4 to 7 into the upper one, so that after the unpacks
  // each weight meets the pixel loaded for it above.
  __m256i w = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight))),
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + 4)), 1);
  w = _mm256_add_epi16(w, w);
  w = _mm256_unpacklo_epi16(w, w);
  low = MixWords256(a0, b0, _mm256_unpacklo_epi32(w, w));
  high = MixWords256(a1, b1, _mm256_unpackhi_epi32(w, w));
}

QM_AVX2 void ScaleRowAVX2(uint32_t* destination, const uint32_t* source, const int32_t* index,
                          const uint16_t* weight, size_t count) {
  size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    __m256i low, high;
    TapWords256(source, index + x, weight + x, low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + x),
                        _mm256_packus_epi16(low, high));
  }
  // The source pointer again stays at the start of the row, since the remaining indexes still
  // count from there.
  ScaleRowSSE2(destination + x, source, index + x, weight + x, count - x);
}

QM_AVX2 void ScaleMixRowsAVX2(uint32_t* destination, const uint32_t* first, const uint32_t* second,
                              int rowWeight, const int32_t* index, const uint16_t* weight,
                              size_t count) {
  const __m256i w = _mm256_set1_epi16(short(2 * rowWeight));
  size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    __m256i lowA, highA, lowB, highB;
    // Both rows use the same indexes and weights, so they take the same path in TapWords256 and
    // their lanes match pixel for pixel.
    TapWords256(first, index + x, weight + x, lowA, highA);
    TapWords256(second, index + x, weight + x, lowB, highB);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(destination + x),
        _mm256_packus_epi16(MixWords256(lowA, lowB, w), MixWords256(highA, highB, w)));
  }
  ScaleMixRowsSSE2(destination + x, first, second, rowWeight, index + x, weight + x, count - x);
}

#undef QM_AVX2

constexpr LBgraRowKernels kAVX2 = {BlendAVX2, BlendMaskedAVX2, MixRowsAVX2, ScaleRowAVX2, ScaleMixRowsAVX2};

#endif  // QM_BGRA_ROWS_X86

}  // namespace

// Returns null for an unknown level, for a vector level on a build without the x86 code, and for
// AVX2 when the CPU flag is not set, so a caller must test the result before using it.
const LBgraRowKernels* LBgraRowKernelsFor(int level) {
  switch (level) {
    case kLBgraRowsScalar:
      return &kScalar;
#ifdef QM_BGRA_ROWS_X86
    case kLBgraRowsSSE2:
      return &kSSE2;
    case kLBgraRowsAVX2:
      return gbOptCPUSupportAVX2 ? &kAVX2 : nullptr;
#endif
    default:
      return nullptr;
  }
}

const LBgraRowKernels& LBgraRowKernelsBest() {
  // The choice is made once, on the first call, and then kept. gbOptCPUSupportAVX2 must have its
  // final value by then, as a later change has no effect here.
  static const LBgraRowKernels* best = [] {
    // Goes from the highest level down and takes the first table that is not null. This relies on
    // the level constants rising from scalar through SSE2 to AVX2.
    for (int level = kLBgraRowsAVX2; level > kLBgraRowsScalar; --level)
      if (const LBgraRowKernels* kernels = LBgraRowKernelsFor(level)) return kernels;
    return &kScalar;
  }();
  return *best;
}

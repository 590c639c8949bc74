/*
 * Mixes two images of the same format and size into a third, as a x (1 - weight) + b x weight.
 * ProcessImage checks the images, fixes the two weights and picks a row function by pixel format;
 * BlendRows then walks the rows of the three images in step, once per plane. Formats made of whole
 * bytes share BlendBytes, which on x86-64 runs vector code on groups of 16 bytes and finishes the
 * row one by one, while 16-bit pixels are mixed field by field.
 */
#include "llib/media/image_cross_fade.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "llib/gen/cpu_features.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"

namespace {

// The cast drops the fraction: 10 and 20 with weights 0.75 and 0.25 give 7.5 + 5 = 12.5, stored as
// 12. The vector forms have to truncate as well (cvttps, not cvtps), or a pixel's value would
// depend on its place in the row.
inline uint8_t BlendByte(uint8_t a, uint8_t b, float wa, float wb) {
  return uint8_t(int32_t(float(a) * wa + float(b) * wb));
}

#if defined(__x86_64__)
// Eight or sixteen samples at a time with the same single-precision products and sum as
// the one-by-one form, so every path gives the same values; the blended values lie
// within 0..255, so packing them with saturation cuts nothing.
__attribute__((target("avx2"))) inline __m256i Blend8AVX2(const uint8_t* x, const uint8_t* y,
                                                          __m256 wa, __m256 wb) {
  // Loads just 8 bytes, so the last group of a row does not read beyond it.
  const __m256 fx = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i*)x)));
  const __m256 fy = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i*)y)));
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(fx, wa), _mm256_mul_ps(fy, wb)));
}

__attribute__((target("avx2"))) size_t BlendBytesAVX2(uint8_t* out, const uint8_t* a,
                                                      const uint8_t* b, size_t n, float wa,
                                                      float wb) {
  const __m256 va = _mm256_set1_ps(wa), vb = _mm256_set1_ps(wb);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i lo = Blend8AVX2(a + i, b + i, va, vb);
    const __m256i hi = Blend8AVX2(a + i + 8, b + i + 8, va, vb);
    // Packing works within 128-bit lanes; the permute puts the eight words in order.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
    const __m128i bytes =
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128((__m128i*)(out + i), bytes);
  }
  return i;
}

// Widens bytes by interleaving them with zeros, first to 16 and then to 32 bits. These unpacks and
// packs keep the order over the whole 128 bits, so the permute of the AVX2 form is not needed.
size_t BlendBytesSSE2(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, float wa,
                      float wb) {
  const __m128 va = _mm_set1_ps(wa), vb = _mm_set1_ps(wb);
  const __m128i zero = _mm_setzero_si128();
  auto four = [&](__m128i x, __m128i y) {
    const __m128 mixed =
        _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(x), va), _mm_mul_ps(_mm_cvtepi32_ps(y), vb));
    return _mm_cvttps_epi32(mixed);
  };
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128((const __m128i*)(a + i));
    const __m128i y = _mm_loadu_si128((const __m128i*)(b + i));
    const __m128i xl = _mm_unpacklo_epi8(x, zero), xh = _mm_unpackhi_epi8(x, zero);
    const __m128i yl = _mm_unpacklo_epi8(y, zero), yh = _mm_unpackhi_epi8(y, zero);
    const __m128i w0 =
        _mm_packs_epi32(four(_mm_unpacklo_epi16(xl, zero), _mm_unpacklo_epi16(yl, zero)),
                        four(_mm_unpackhi_epi16(xl, zero), _mm_unpackhi_epi16(yl, zero)));
    const __m128i w1 =
        _mm_packs_epi32(four(_mm_unpacklo_epi16(xh, zero), _mm_unpacklo_epi16(yh, zero)),
                        four(_mm_unpackhi_epi16(xh, zero), _mm_unpackhi_epi16(yh, zero)));
    _mm_storeu_si128((__m128i*)(out + i), _mm_packus_epi16(w0, w1));
  }
  return i;
}

#endif

// out may be the same row as a or b, since each step loads its bytes before it stores.
void BlendBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, float wa, float wb) {
  size_t i = 0;
#if defined(__x86_64__)
  // SSE2 is part of x86-64 itself, so only AVX2 needs the check at run time. Of a 100-byte row,
  // the vector code does 96 bytes and the loop below the last 4.
  i = gbOptCPUSupportAVX2 ? BlendBytesAVX2(out, a, b, n, wa, wb)
                          : BlendBytesSSE2(out, a, b, n, wa, wb);
#endif
  for (; i < n; ++i) out[i] = BlendByte(a[i], b[i], wa, wb);
}

// Each field scaled where it lies and cut back to its bits, so no field spills into the
// next; the weights add up to 1, so the two terms of a field never carry.
inline unsigned Field(unsigned word, unsigned mask, float w) {
  // Full green, 0x07E0, at 0.5 is 0x03F0; the mask clears bit 4, which belongs to blue, and leaves
  // 0x03E0, or 31 of 63.
  return unsigned(int32_t(float(word & mask) * w)) & mask;
}

uint16_t Blend565(uint16_t a, uint16_t b, float wa, float wb) {
  return uint16_t(Field(a, 0x001F, wa) + Field(a, 0x07E0, wa) + Field(a, 0xF800, wa) +
                  Field(b, 0x001F, wb) + Field(b, 0x07E0, wb) + Field(b, 0xF800, wb));
}

void Blend565Row(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t width, float wa,
                 float wb) {
  auto* o = reinterpret_cast<LPFB5G6R5*>(out);
  auto* pa = reinterpret_cast<const LPFB5G6R5*>(a);
  auto* pb = reinterpret_cast<const LPFB5G6R5*>(b);
  for (int32_t x = 0; x < width; ++x)
    o[x].SetWord(Blend565(pa[x].GetWord(), pb[x].GetWord(), wa, wb));
}

// The rows of one plane of the three images, in step.
template <class Out, class In, class Row>
void BlendRows(Out out, In a, In b, Row&& row) {
  for (; out && a && b; ++out, ++a, ++b) row(out.Get(), a.Get(), b.Get());
}

// The row functions use the destination's width and format for all three images, so a narrower
// input would be read past the end of its rows.
bool SameLayout(const LImageBuffer& x, const LImageBuffer& y) {
  return x.GetPixelFormat() == y.GetPixelFormat() && x.GetWidth() == y.GetWidth() &&
         x.GetHeight() == y.GetHeight();
}

}  // namespace

LProcessResult LImageProcessCrossFade::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                    const LImageBuffer& a, const LImageBuffer& b,
                                                    float weight) {
  if (!destination.IsValid() || !a.IsValid() || !b.IsValid() || !SameLayout(destination, a) ||
      !SameLayout(destination, b))
    return kLProcessFailed;
  // Written as a negated test so that a NaN weight also becomes 0, which gives image a.
  if (!(weight >= 0)) weight = 0;
  if (weight > 1) weight = 1;
  const float wa = 1 - weight, wb = weight;
  const int32_t width = destination.GetWidth();
  auto bytes = [&](size_t n) {
    // n is captured by value because it is a parameter, gone by the time the returned function
    // runs.
    return [n, wa, wb](uint8_t* o, const uint8_t* x, const uint8_t* y) {
      BlendBytes(o, x, y, n, wa, wb);
    };
  };
  switch (destination.GetPixelFormat()) {
    case LPF_B8G8R8A8:
    case LPF_B8G8R8:
      BlendRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(a),
                LImageScanlineConstIterator(b),
                bytes(size_t(width) * LPixelFormatBytesPerPixel(destination.GetPixelFormat())));
      return kLProcessCompleted;
    case LPF_B5G6R5:
      BlendRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(a),
                LImageScanlineConstIterator(b),
                [&](uint8_t* o, const uint8_t* x, const uint8_t* y) {
                  Blend565Row(o, x, y, width, wa, wb);
                });
      return kLProcessCompleted;
    case LPF_YUV420P: {
      // The chroma planes have a row width of their own, so each plane gets its own pass and byte
      // count.
      const size_t chroma = size_t(destination.GetFormat().GetChromaWidth());
      BlendRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(a),
                LImageScanlineConstIterator(b), bytes(size_t(width)));
      BlendRows(LImageScanlineIteratorU(destination), LImageScanlineConstIteratorU(a),
                LImageScanlineConstIteratorU(b), bytes(chroma));
      BlendRows(LImageScanlineIteratorV(destination), LImageScanlineConstIteratorV(a),
                LImageScanlineConstIteratorV(b), bytes(chroma));
      return kLProcessCompleted;
    }
    default:
      return kLProcessFailed;
  }
}

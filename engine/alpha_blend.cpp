/*
 * Lays straight-alpha BGRA pixels over one another: colours are mixed by the source alpha, and the
 * new alpha follows a table filled once. AVX2 takes whole groups of eight pixels where the
 * processor has it and a scalar loop takes the rest, so both must round alike. The layered blend
 * clears the destination and runs this once per layer, piece by piece. The thread class hands such
 * a blend to a worker through start_ and done_; its job fields have no lock, so WaitForBlend must
 * come between two calls of Blend.
 */
#include "engine/alpha_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Single precision in the order the stored pictures were made with, so that the
// rounding (128 over 255 gives 254) stays the same.
struct AlphaTable {
  unsigned char entries[256 * 256];
  AlphaTable() {
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) {
        // The cast below drops the fraction: a 64 over b 128 gives 95.87, so 95, and the entry is
        // 64 + 95 = 159.
        const float over = std::max(0.0f, (float(b) / 255.0f) * (float(a) / -255.0f + 1.0f) * 255.0f);
        entries[a * 256 + b] = (unsigned char)std::min(255, a + int(over));
      }
  }
};

const AlphaTable& Table() {
  static const AlphaTable table;
  return table;
}

}  // namespace

const unsigned char* const arAlphaMultiplyAddLookup = Table().entries;

namespace {

void BlendPixels(unsigned char* destination, const unsigned char* source, unsigned long bytes) {
  const unsigned char* table = arAlphaMultiplyAddLookup;
  for (unsigned long i = 0; i + 4 <= bytes; i += 4) {
    const unsigned a = source[i + 3];
    if (a == 255) {
      std::memcpy(destination + i, source + i, 4);
    } else if (a != 0) {
      unsigned char* d = destination + i;
      // The two weights add up to 255, so the quotient fits a byte: 200 at alpha 128 over 100
      // gives (100 * 127 + 200 * 128) / 255 = 150.
      const unsigned keep = 255 - a;
      d[0] = (unsigned char)((d[0] * keep + source[i] * a) / 255);
      d[1] = (unsigned char)((d[1] * keep + source[i + 1] * a) / 255);
      d[2] = (unsigned char)((d[2] * keep + source[i + 2] * a) / 255);
      d[3] = table[a * 256 + d[3]];
    }
  }
}

#if defined(__x86_64__)
// Eight pixels at a time with the same formula in 16-bit lanes, which copies opaque
// pixels and keeps the colour under transparent ones by itself (the table's entry for a
// transparent source is the alpha under it). Returns the bytes it blended.
__attribute__((target("avx2"))) unsigned long BlendEightPixelsAtATime(unsigned char* destination,
                                                                      const unsigned char* source,
                                                                      unsigned long bytes) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256 f255 = _mm256_set1_ps(255.0f), fMinus255 = _mm256_set1_ps(-255.0f), f1 = _mm256_set1_ps(1.0f);
  const __m256i full = _mm256_set1_epi16(255);
  // x / 255 for every x up to 255 * 255.
  const __m256i reciprocal = _mm256_set1_epi16(short(0x8081));
  const __m256i alphas = _mm256_set1_epi32(int(0xFF000000u));
  unsigned long i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    if (_mm256_testz_si256(s, alphas)) continue;
    __m256i* d = reinterpret_cast<__m256i*>(destination + i);
    if (_mm256_testc_si256(s, alphas)) {
      _mm256_storeu_si256(d, s);
      continue;
    }
    const __m256i under = _mm256_loadu_si256(d);
    __m256i mixed[2];
    for (int half = 0; half < 2; ++half) {
      const __m256i s16 = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
      const __m256i d16 = half ? _mm256_unpackhi_epi8(under, zero) : _mm256_unpacklo_epi8(under, zero);
      // Copies each pixel's alpha, the last of its four 16-bit lanes, over all four, so one
      // multiply weights the whole pixel.
      const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
      const __m256i x =
          _mm256_add_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a)), _mm256_mullo_epi16(s16, a));
      // The sum is at most 65025, so it fits an unsigned lane. The high half of the product,
      // shifted by 7, is the truncated quotient: 254 gives 0, 255 gives 1.
      mixed[half] = _mm256_srli_epi16(_mm256_mulhi_epu16(x, reciprocal), 7);
    }
    // The table's alphas worked out in its own single-precision steps, all eight at once.
    const __m256 a = _mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24));
    const __m256 b = _mm256_cvtepi32_ps(_mm256_srli_epi32(under, 24));
    const __m256 over = _mm256_max_ps(
        _mm256_setzero_ps(),
        _mm256_mul_ps(_mm256_mul_ps(_mm256_div_ps(b, f255), _mm256_add_ps(_mm256_div_ps(a, fMinus255), f1)), f255));
    const __m256i alpha = _mm256_min_epi32(_mm256_add_epi32(_mm256_srli_epi32(s, 24), _mm256_cvttps_epi32(over)),
                                           _mm256_set1_epi32(255));
    // Unpacking and packing both work within 128-bit halves, so the pixels return to their order.
    // The mask then replaces the mixed alpha bytes with the table's values.
    _mm256_storeu_si256(d, _mm256_blendv_epi8(_mm256_packus_epi16(mixed[0], mixed[1]),
                                              _mm256_slli_epi32(alpha, 24), alphas));
  }
  return i;
}

bool EightPixelsAtATime() {
  // Asked once, whenever the first blend comes, even from another file's static start.
  static const bool supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return supported;
}
#endif

}  // namespace

void QMAlphaBlendB8G8R8A8(unsigned char* destination, const unsigned char* source, unsigned long bytes) {
  unsigned long done = 0;
#if defined(__x86_64__)
  if (EightPixelsAtATime()) done = BlendEightPixelsAtATime(destination, source, bytes);
#endif
  BlendPixels(destination + done, source + done, bytes - done);
}

void QMAlphaBlendLayersB8G8R8A8(unsigned char* destination, const std::vector<const unsigned char*>& layers,
                                unsigned long bytes) {
  // A multiple of 32, so only the last piece can leave pixels to the scalar loop: 40000 bytes go
  // as 16384, 16384 and 7232.
  constexpr unsigned long kChunk = 16384;
  for (unsigned long done = 0; done < bytes; done += kChunk) {
    const unsigned long n = std::min(kChunk, bytes - done);
    std::memset(destination + done, 0, n);
    for (const unsigned char* layer : layers) QMAlphaBlendB8G8R8A8(destination + done, layer + done, n);
  }
}

// Set from the start, so WaitForBlend before the first Blend does not block.
QMAlphaBlendB8G8R8A8Thread::QMAlphaBlendB8G8R8A8Thread() { done_.Set(); }

// Stopped here because the worker uses layers_ and both signals, which are destroyed as soon as
// this body ends.
QMAlphaBlendB8G8R8A8Thread::~QMAlphaBlendB8G8R8A8Thread() { StopThreadNow(); }

void QMAlphaBlendB8G8R8A8Thread::Blend(unsigned char* destination, const std::vector<const unsigned char*>& layers,
                                       unsigned long offset, unsigned long bytes) {
  // Only pointers are kept, so the destination and the layers' pixels must outlive the blend.
  destination_ = destination + offset;
  layers_.clear();
  for (const unsigned char* layer : layers) layers_.push_back(layer + offset);
  bytes_ = bytes;
  // Reset before start_ is set: a quick worker could otherwise finish first, and its done_ would
  // be wiped, leaving the caller waiting.
  done_.Reset();
  start_.Set();
  if (!IsRunning() && !StartSame()) {
    // Without a thread the caller does the work itself.
    start_.Reset();
    QMAlphaBlendLayersB8G8R8A8(destination_, layers_, bytes_);
    done_.Set();
  }
}

void QMAlphaBlendB8G8R8A8Thread::WaitForBlend() { ProcessWaitSignal(done_, 0xFFFFFFFFu); }

void QMAlphaBlendB8G8R8A8Thread::ThreadFunction() {
  while (!IsToStop()) {
    ProcessWaitSignal(start_, 0xFFFFFFFFu);
    if (IsToStop()) break;
    if (!start_.IsSignaled()) continue;
    // Cleared before done_ is set, as the caller may then call Blend again and a later reset would
    // lose that start.
    start_.Reset();
    QMAlphaBlendLayersB8G8R8A8(destination_, layers_, bytes_);
    done_.Set();
  }
}

/*
 * Moves samples toward one flat colour with a single linear step, in x f + k truncated, and makes
 * the fades through black and white out of two such moves. Process chooses by type_ and hands type
 * 2 to the cross fade; FadeThrough picks clip A or B and turns progress into an amount, and Fade
 * checks the layouts and walks the rows by pixel format. Nothing is kept from one call to the
 * next, so frames may come in any order.
 */
#include "llib/effects/transition_fade.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "llib/gen/cpu_features.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/image_cross_fade.h"
#include "llib/unix/process_interface_void.h"

namespace {

// out = trunc(c x f + k): the same single-precision product and sum on every path.
#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i Fade8AVX2(const uint8_t* p, __m256 vf, __m256 vk) {
  const __m256 c = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i*)p)));
  // Product and sum are rounded separately; a fused multiply-add would round once and could
  // truncate to another byte than the scalar tail.
  return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, vf), vk));
}

// Returns how many bytes it wrote, a multiple of 16, and leaves the tail to the caller: 37 bytes
// give 32 and leave 5.
__attribute__((target("avx2"))) size_t FadeBytesAVX2(uint8_t* out, const uint8_t* in, size_t n, float f,
                                                     float k) {
  const __m256 vf = _mm256_set1_ps(f), vk = _mm256_set1_ps(k);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    // The pack works inside each 128-bit lane and leaves the quarters as first, second, first,
    // second; 0xD8 swaps the middle two, which puts the sixteen words back in picture order.
    const __m256i words = _mm256_permute4x64_epi64(
        _mm256_packs_epi32(Fade8AVX2(in + i, vf, vk), Fade8AVX2(in + i + 8, vf, vk)), 0xD8);
    _mm_storeu_si128((__m128i*)(out + i),
                     _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
  }
  return i;
}
#endif

void FadeBytes(uint8_t* out, const uint8_t* in, size_t n, float f, float k) {
  size_t i = 0;
#if defined(__x86_64__)
  // The check has to come first: without AVX2 the call would run into an illegal instruction.
  if (gbOptCPUSupportAVX2) i = FadeBytesAVX2(out, in, n, f, k);
#endif
  for (; i < n; ++i) out[i] = uint8_t(int32_t(float(in[i]) * f + k));
}

// Scales a packed field where it stands; the last mask drops the fraction that slid below it.
// Green 0x7E0 at half is 0x3F0, cut to 0x3E0, or 31 of 63.
inline unsigned Field(unsigned word, unsigned mask, float f) { return unsigned(int32_t(float(word & mask) * f)) & mask; }

template <class Out, class In, class Row>
void FadeRows(Out out, In in, Row&& row) {
  for (; out && in; ++out, ++in) row(out.Get(), in.Get());
}

bool SameLayout(const LImageBuffer& x, const LImageBuffer& y) {
  return x.IsValid() && y.IsValid() && x.GetPixelFormat() == y.GetPixelFormat() && x.GetWidth() == y.GetWidth() &&
         x.GetHeight() == y.GetHeight();
}

// full: the colour the fade goes to, 0 or 255; chroma always goes to 128.
LProcessResult Fade(LImageBuffer& destination, const LImageBuffer& source, float amount, float full) {
  if (!SameLayout(destination, source)) return kLProcessFailed;
  const float f = 1 - amount;
  // At amount 0.5 toward 255, f is 0.5 and k is 127.5: a sample of 100 becomes 177.5, stored as
  // 177.
  const float k = (1 - f) * full;
  const int32_t width = destination.GetWidth();
  auto bytes = [&](size_t n, float add) {
    return [n, f, add](uint8_t* o, const uint8_t* i) { FadeBytes(o, i, n, f, add); };
  };
  switch (destination.GetPixelFormat()) {
    case LPF_B8G8R8A8:
    case LPF_B8G8R8:
      FadeRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(source),
               bytes(size_t(width) * LPixelFormatBytesPerPixel(destination.GetPixelFormat()), k));
      return kLProcessCompleted;
    case LPF_B5G6R5:
      // Field scales without adding, so it can reach black and no other colour.
      if (full != 0) return kLProcessFailed;
      FadeRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(source),
               [&](uint8_t* o, const uint8_t* i) {
                 auto* out = reinterpret_cast<LPFB5G6R5*>(o);
                 auto* in = reinterpret_cast<const LPFB5G6R5*>(i);
                 for (int32_t x = 0; x < width; ++x) {
                   const unsigned v = in[x].GetWord();
                   // Each term stays inside its own mask, so the sum cannot carry into a
                   // neighbour.
                   out[x].SetWord(uint16_t(Field(v, 0x1F, f) + Field(v, 0x7E0, f) + Field(v, 0xF800, f)));
                 }
               });
      return kLProcessCompleted;
    case LPF_YUV420P: {
      const size_t chroma = size_t(destination.GetFormat().GetChromaWidth());
      // 128 is neutral chroma, so the colour drains at the same pace whether luma goes to 0 or
      // 255.
      const float kc = (1 - f) * 128;
      FadeRows(LImageScanlineIterator(destination), LImageScanlineConstIterator(source), bytes(size_t(width), k));
      FadeRows(LImageScanlineIteratorU(destination), LImageScanlineConstIteratorU(source), bytes(chroma, kc));
      FadeRows(LImageScanlineIteratorV(destination), LImageScanlineConstIteratorV(source), bytes(chroma, kc));
      return kLProcessCompleted;
    }
    default:
      return kLProcessFailed;
  }
}

// Progress 0.25 takes A at amount 0.5, 0.5 takes A at 1 and 0.75 takes B at 0.5, so the pictures
// change places behind the flat colour.
LProcessResult FadeThrough(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b, float progress,
                           float full) {
  // A progress that is not a number shows B's side.
  if (progress <= 0.5f) return Fade(destination, a, 2 * progress, full);
  return Fade(destination, b, 2 - 2 * progress, full);
}

}  // namespace

LProcessResult LImageProcessFadeToBlack::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                      const LImageBuffer& source, float amount) {
  return Fade(destination, source, amount, 0);
}

LProcessResult LImageProcessFadeToWhite::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                      const LImageBuffer& source, float amount) {
  return Fade(destination, source, amount, 255);
}

LProcessResult LImageProcessFadeThroughBlack::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                           const LImageBuffer& a, const LImageBuffer& b,
                                                           float progress) {
  return FadeThrough(destination, a, b, progress, 0);
}

LProcessResult LImageProcessFadeThroughWhite::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                           const LImageBuffer& a, const LImageBuffer& b,
                                                           float progress) {
  return FadeThrough(destination, a, b, progress, 255);
}

bool LVideoTransitionFade::IsPixelFormatSupported(int pixelFormat) const {
  return (pixelFormat >= LPF_B8G8R8A8 && pixelFormat <= LPF_R8G8B8A8) || pixelFormat == LPF_YUV420P;
}

bool LVideoTransitionFade::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  LProcessInterfaceVoid process;
  const float p = float(progress);
  switch (type_) {
    case 1: return LImageProcessFadeThroughBlack::ProcessImage(process, destination, a, b, p) == kLProcessCompleted;
    case 2: return LImageProcessCrossFade::ProcessImage(process, destination, a, b, p) == kLProcessCompleted;
    case 3: return LImageProcessFadeThroughWhite::ProcessImage(process, destination, a, b, p) == kLProcessCompleted;
    // An unknown type fails before any pixel is written.
    default: return false;
  }
}

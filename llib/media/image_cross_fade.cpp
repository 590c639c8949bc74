#include "llib/media/image_cross_fade.h"

#include <cstdint>
#include <cstring>

#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"

namespace {

// Sixteen samples at a time through the compiler's vector types, so that the loop is
// vectorised whatever the optimisation level; the same single-precision arithmetic as
// the one-by-one tail, so both give the same values.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef float Floats16 __attribute__((vector_size(64)));
typedef int32_t Ints16 __attribute__((vector_size(64)));

inline uint8_t BlendByte(uint8_t a, uint8_t b, float wa, float wb) {
  return uint8_t(int32_t(float(a) * wa + float(b) * wb));
}

void BlendBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, float wa, float wb) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes16 va, vb;
    std::memcpy(&va, a + i, 16);
    std::memcpy(&vb, b + i, 16);
    const Floats16 mixed =
        __builtin_convertvector(va, Floats16) * wa + __builtin_convertvector(vb, Floats16) * wb;
    const Bytes16 result = __builtin_convertvector(__builtin_convertvector(mixed, Ints16), Bytes16);
    std::memcpy(out + i, &result, 16);
  }
  for (; i < n; ++i) out[i] = BlendByte(a[i], b[i], wa, wb);
}

// Each field scaled where it lies and cut back to its bits, so no field spills into the
// next; the weights add up to 1, so the two terms of a field never carry.
inline unsigned Field(unsigned word, unsigned mask, float w) {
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
  if (!(weight >= 0)) weight = 0;
  if (weight > 1) weight = 1;
  const float wa = 1 - weight, wb = weight;
  const int32_t width = destination.GetWidth();
  auto bytes = [&](size_t n) {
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

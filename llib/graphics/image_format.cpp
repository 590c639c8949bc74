/*
 * Derives row strides and total byte sizes from a pixel format, a width and a height, and tests
 * whether a set of strides can hold the image. Sums are formed in 64 bits and narrowed only after
 * a range test. A refused width or format leaves the stride at 0, which IsValid then rejects.
 */
#include "llib/graphics/image_format.h"

namespace {

// Five 24-bit pixels take 15 bytes and become 16; a multiple of 4 stays as it is.
uint64_t RoundUpTo4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

}  // namespace

bool LImageFormat::IsValid() const {
  if (pf == LPF_NONE || width <= 0 || height <= 0 || stride == 0 || stride > kMaxStride) return false;
  if (stride < GetRowBytes()) return false;
  if (LPixelFormatIsPlanar420(pf)) {
    uint32_t chroma = uint32_t(GetChromaWidth());
    if (strideU < chroma || strideV < chroma || strideU > kMaxStride || strideV > kMaxStride) return false;
  }
  return true;
}

void LImageFormat::SetDefaultAlignment() {
  strideU = strideV = 0;
  stride = 0;
  if (width <= 0) return;
  if (LPixelFormatIsPlanar420(pf)) {
    stride = uint32_t(width);
    strideU = strideV = uint32_t(GetChromaWidth());
    return;
  }
  // Formed in 64 bits: a width near 2^27 at 32 bits per pixel must not wrap.
  uint64_t bytes = RoundUpTo4(GetRowBytes());
  if (bytes <= kMaxStride) stride = uint32_t(bytes);
}

uint64_t LImageFormat::GetRowBytes() const {
  if (width <= 0) return 0;
  if (LPixelFormatIsPlanar420(pf)) return uint64_t(width);
  // A last odd pixel still owns a whole group of Y, U, Y, V.
  if (pf == LPF_YUYV422) return (uint64_t(width) + 1) / 2 * 4;
  // Part bytes round up: 9 pixels of 4 bits are 36 bits, so 5 bytes.
  return (uint64_t(width) * LPixelFormatBitsPerPixel(pf) + 7) / 8;
}

uint64_t LImageFormat::CalculateBufferSize64() const {
  if (height <= 0) return 0;
  uint64_t rows = uint64_t(height);
  uint64_t chromaRows = LPixelFormatIsPlanar420(pf) ? (rows + 1) / 2 : 0;
  return rows * stride + chromaRows * strideU + chromaRows * strideV;
}

uint32_t LImageFormat::CalculateBufferSize() const {
  uint64_t size = CalculateBufferSize64();
  return size < (uint64_t(1) << 32) ? uint32_t(size) : 0;
}

/*
 * Turns one colour into the bytes of the image's pixel format and writes them over the whole
 * picture. Packed RGB goes through the image's own Clear, planar YUV through one memset a plane,
 * and YUYV through a repeated four-byte group. An invalid image is left before its data is
 * touched.
 */
#include "llib/graphics/blank_image.h"

#include <cstring>

#include "llib/graphics/image_scanline_iterator.h"

namespace {

struct YUV {
  uint8_t y, u, v;
};

// Fixed point with 10 fraction bits; 16896 is 16.5 x 1024, the offset 16 plus a half for rounding.
// White gives (879 x 255 + 16896) >> 10 = 235, black 16.
YUV VideoRange(int r, int g, int b) {
  return {uint8_t((263 * r + 516 * g + 100 * b + 16896) >> 10),
          uint8_t(((450 * b - 152 * r - 298 * g + 511) >> 10) + 128),
          uint8_t(((450 * r - 377 * g - 73 * b + 511) >> 10) + 128)};
}

// The chroma rounds with 511, not 512, to stay within a byte: pure red gives (512 x 255 + 511) >>
// 10 = 127, so v is 255. With 512 it would be 128, and 256 would wrap to 0.
YUV FullRange(int r, int g, int b) {
  return {uint8_t((306 * r + 601 * g + 117 * b + 512) >> 10),
          uint8_t(((512 * b - 173 * r - 339 * g + 511) >> 10) + 128),
          uint8_t(((512 * r - 429 * g - 83 * b + 511) >> 10) + 128)};
}

void FillPlanes(LImageBuffer& image, const YUV& c) {
  const LImageFormat& f = image.GetFormat();
  const uint64_t chromaRows = uint64_t(f.GetChromaHeight());
  std::memset(image.GetData(), c.y, uint64_t(f.height) * f.stride);
  std::memset(image.GetFirstScanLineU(), c.u, chromaRows * f.strideU);
  std::memset(image.GetFirstScanLineV(), c.v, chromaRows * f.strideV);
}

}  // namespace

void LCreateBlankImage(LImageBuffer& image, const LGuiColorAlpha& colour) {
  if (!image.IsValid()) return;
  const int r = colour.GetRed(), g = colour.GetGreen(), b = colour.GetBlue();
  const int32_t pf = image.GetPixelFormat();
  const bool black = r == 0 && g == 0 && b == 0;
  // Only colours whose bytes are all 0 may take this path: opaque black in BGRA needs alpha bytes
  // of 255 and goes on to Clear.
  if (black && (pf == LPF_B8G8R8 || (pf == LPF_B8G8R8A8 && colour.alpha == 0))) {
    for (LImageScanlineIterator row(image); row; ++row) std::memset(row.Get(), 0, image.GetFormat().GetRowBytes());
    return;
  }
  switch (pf) {
    case LPF_B8G8R8A8:
    case LPF_B8G8R8:
    case LPF_B5G6R5:
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1:
    case LPF_R8G8B8A8: image.Clear(LPixelColour(uint8_t(b), uint8_t(g), uint8_t(r), colour.alpha)); return;
    case LPF_YUV420P: FillPlanes(image, VideoRange(r, g, b)); return;
    case LPF_YUVJ420P: FillPlanes(image, FullRange(r, g, b)); return;
    case LPF_YUYV422: {
      const YUV c = VideoRange(r, g, b);
      const uint8_t group[4] = {c.y, c.u, c.y, c.v};
      // Every pixel, the last one of an odd width included.
      const int groups = image.GetFormat().GetChromaWidth();
      for (LImageScanlineIterator row(image); row; ++row)
        for (int i = 0; i < groups; ++i) std::memcpy(row.Get() + 4 * i, group, 4);
      return;
    }
    default: return;
  }
}

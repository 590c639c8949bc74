/*
 * Converts the colour bytes of a BGRA region between straight and premultiplied alpha, in place,
 * skipping opaque pixels and pictures in other formats.
 */
#include "engine/straight_alpha_region.h"

#include <algorithm>
#include <cstdint>

namespace {

template <typename PixelFunction>
void ForEachPixel(LImageBuffer& image, LBoundingBox2T<int> r, PixelFunction f) {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return;
  const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
  const int x2 = std::min(r.x2, image.GetWidth()), y2 = std::min(r.y2, image.GetHeight());
  for (int y = y1; y < y2; ++y) {
    uint8_t* p = image.GetPictureRow(y) + size_t(x1) * 4;
    for (int x = x1; x < x2; ++x, p += 4) {
      const unsigned a = p[3];
      if (a != 255) f(p, a);
    }
  }
}

}  // namespace

void QMPremultiplyRegion(LImageBuffer& image, LBoundingBox2T<int> region) {
  ForEachPixel(image, region, [](uint8_t* p, unsigned a) {
    // Rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (int i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * a + 127) / 255);
  });
}

void QMUnpremultiplyRegion(LImageBuffer& image, LBoundingBox2T<int> region) {
  ForEachPixel(image, region, [](uint8_t* p, unsigned a) {
    if (a == 0) {
      p[0] = p[1] = p[2] = 0;
      return;
    }
    // The way back is rounded too, so 100 at alpha 128 gives 199, not 200. The limit of 255
    // catches a colour larger than its alpha.
    for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::min(255u, (p[i] * 255u + a / 2) / a));
  });
}

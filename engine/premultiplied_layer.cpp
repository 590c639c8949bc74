/*
 * Clips the layer to the frame, then blends pixel by pixel, dividing the colour by the resulting
 * alpha because the frame is straight.
 */
#include "engine/premultiplied_layer.h"

#include <algorithm>
#include <cstdint>

void QMDrawPremultipliedLayerOver(LImageBuffer& frame, const LImageBuffer& layer, int x, int y) {
  if (!frame.IsValid() || !layer.IsValid() || frame.GetPixelFormat() != LPF_B8G8R8A8 ||
      layer.GetPixelFormat() != LPF_B8G8R8A8) {
    return;
  }
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + layer.GetWidth(), frame.GetWidth());
  const int y2 = std::min(y + layer.GetHeight(), frame.GetHeight());
  for (int row = y1; row < y2; ++row) {
    // A negative x skips the layer's first columns: at x = -3, x1 is 0 and reading starts at
    // column 3.
    const uint8_t* l = layer.GetPictureRow(row - y) + size_t(x1 - x) * 4;
    uint8_t* p = frame.GetPictureRow(row) + size_t(x1) * 4;
    for (int column = x1; column < x2; ++column, l += 4, p += 4) {
      const unsigned la = l[3];
      if (la == 0) continue;
      if (la == 255) {
        std::copy(l, l + 4, p);
        continue;
      }
      // In units of 255 * 255: the layer's premultiplied colour, then the frame's share.
      const unsigned under = p[3] * (255 - la);
      // Never zero here, as la is at least 1. Layer colour 64 at alpha 128 over transparent black
      // gives 32640, hence colour 128 at alpha 128.
      const unsigned alpha = la * 255 + under;
      for (int i = 0; i < 3; ++i) {
        const unsigned colour = l[i] * 255 * 255 + p[i] * under;
        p[i] = uint8_t(std::min(255u, (colour + alpha / 2) / alpha));
      }
      p[3] = uint8_t((alpha + 127) / 255);
    }
  }
}

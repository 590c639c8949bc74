// Turning images grey: each pixel's red, green and blue become (76 red + 155 green +
// 25 blue) / 256, alpha kept; 16-bit pixels are widened, greyed and narrowed back. Applied
// through LApplyImageProcess to pixel formats 0 to 4.
#pragma once

#include "llib/graphics/image_pixel_effect.h"

class LImageProcessBlackAndWhite {
public:
  static constexpr uint8_t Grey(unsigned red, unsigned green, unsigned blue) {
    return uint8_t((76 * red + 155 * green + 25 * blue) / 256);
  }
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  void LPixApplyEffect(const LPFB8G8R8& source, LPFB8G8R8& destination) const;
  void LPixApplyEffect(const LPFB5G6R5& source, LPFB5G6R5& destination) const;
  void LPixApplyEffect(const LPFB5G5R5A1& source, LPFB5G5R5A1& destination) const;
  void LPixApplyEffect(const LPFB5G5R5X1& source, LPFB5G5R5X1& destination) const;
};

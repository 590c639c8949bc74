// LImgProApplyAlpha: flattens transparency against one colour: each pixel's colour is
// blended over the colour by its own alpha, which stays as it was. Pixels of the formats
// without alpha come through unchanged; of B5G5R5A1 only those with the alpha bit clear
// change, to the colour.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/graphics/image_pixel_effect.h"

class LImgProApplyAlpha {
public:
  // The high bytes of the channels.
  explicit LImgProApplyAlpha(const LGuiColorRef& colour)
      : blue_(colour.GetBlue()), green_(colour.GetGreen()), red_(colour.GetRed()) {}

  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    const unsigned a = source.a;
    if (a == 0) {
      destination.b = blue_, destination.g = green_, destination.r = red_;
    } else if (a != 255) {
      destination.b = Over(source.b, blue_, a);
      destination.g = Over(source.g, green_, a);
      destination.r = Over(source.r, red_, a);
    } else {
      destination.b = source.b, destination.g = source.g, destination.r = source.r;
    }
    destination.a = uint8_t(a);
  }
  template <class PF>
  void LPixApplyEffect(const PF& source, PF& destination) const {
    LPixApplyThroughBGRA(*this, source, destination);
  }

private:
  static uint8_t Over(unsigned value, unsigned colour, unsigned a) {
    return uint8_t((value * a + colour * (255 - a)) >> 8);
  }

  uint8_t blue_, green_, red_;
};

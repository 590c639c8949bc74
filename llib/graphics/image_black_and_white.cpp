/*
 * Turns pixels grey by giving the three colour channels one value from Grey. The 8-bit formats do
 * this directly and keep any alpha; the 16-bit ones go through the BGRA overload.
 */
#include "llib/graphics/image_black_and_white.h"

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB8G8R8A8& source,
                                                 LPFB8G8R8A8& destination) const {
  // Worked out before anything is written, so source and destination may be the same pixel.
  const uint8_t grey = Grey(source.r, source.g, source.b);
  destination.r = destination.g = destination.b = grey;
  destination.a = source.a;
}

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB8G8R8& source,
                                                 LPFB8G8R8& destination) const {
  const uint8_t grey = Grey(source.r, source.g, source.b);
  destination.r = destination.g = destination.b = grey;
}

void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G6R5& source,
                                                 LPFB5G6R5& destination) const {
  // Passing itself along makes the helper use the BGRA overload above, which keeps the grey rule
  // the same for the packed formats.
  LPixApplyThroughBGRA(*this, source, destination);
}
void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G5R5A1& source,
                                                 LPFB5G5R5A1& destination) const {
  LPixApplyThroughBGRA(*this, source, destination);
}
void LImageProcessBlackAndWhite::LPixApplyEffect(const LPFB5G5R5X1& source,
                                                 LPFB5G5R5X1& destination) const {
  LPixApplyThroughBGRA(*this, source, destination);
}

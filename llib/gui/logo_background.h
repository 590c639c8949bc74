// LOrvaneLogoBackground: the grey background with the program's logo in its middle that
// empty previews show; the logo is picture resource 321, loaded when the object is made.
#pragma once

#include "llib/gui/gui_image.h"

class LOrvaneLogoBackground {
public:
  LOrvaneLogoBackground() { logo_.LoadFromResource(321); }

  // (x, y, w, h) grey, and the logo at its own size in the middle when it fits.
  void DrawOrvaneLogoImageBackgroundOffset(LPaintContext& ctx, int x, int y, int w, int h) const;
  bool HasLogo() const { return !logo_.IsEmpty(); }

private:
  LGuiJPG logo_;
};

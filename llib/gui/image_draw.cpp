#include "llib/gui/image_draw.h"

#include "llib/gui/gui_image.h"

void LImageDraw(LPaintTarget* target, const LImageBuffer& image, int x, int y) {
  LGuiImage picture;
  if (picture.SetFromImageBuffer(image, true)) picture.Draw(target, x, y);
}

void LImageAlphaDraw(LPaintTarget* target, const LImageBuffer& image, int x, int y, double opacity) {
  LGuiImage picture;
  if (picture.SetFromImageBuffer(image, false)) picture.DrawTransparent(target, x, y, float(opacity));
}

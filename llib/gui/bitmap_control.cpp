/*
 * Paints the picture directly when its size equals the surface's, and otherwise through a cached
 * stretched copy that SetBitmap drops and Paint makes again when needed.
 */
#include "llib/gui/bitmap_control.h"

void LBitmapControl::SetBitmap(const LGuiJPG& picture) {
  picture_.AssignAndRetain(picture.GetPicture());
  stretched_.Release();
  // Sizes of 0 go with the released copy, so the next paint that has to stretch makes a new one.
  stretchedWidth_ = stretchedHeight_ = 0;
  Update();
}

void LBitmapControl::Paint(LPaintContext& ctx) {
  Clear(ctx);
  int w = 0;
  int h = 0;
  if (picture_.IsEmpty() || !picture_.GetSize(w, h)) return;
  const LGuiImage* shown = &picture_;
  if (w != surfaceWidth || h != surfaceHeight) {
    if (stretchedWidth_ != surfaceWidth || stretchedHeight_ != surfaceHeight || stretched_.IsEmpty()) {
      stretched_.StretchFrom(picture_, surfaceWidth, surfaceHeight);
      stretchedWidth_ = surfaceWidth;
      stretchedHeight_ = surfaceHeight;
      ++stretchedCopies;
    }
    shown = &stretched_;
  }
  if (transparent)
    shown->DrawTransparent(ctx.target, 0, 0, 1.0f);
  else
    shown->Draw(ctx.target, 0, 0);
}

// LBitmapControl: a paint control that shows one picture stretched to its size. The
// stretched copy is made again only when the control's size changed since it was made;
// a control of the picture's own size draws the picture itself.
#pragma once

#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"

class LBitmapControl : public LPaintControl {
public:
  // The picture at its own size; the stretched copy is forgotten.
  void SetBitmap(const LGuiJPG& picture);
  void Paint(LPaintContext& ctx) override;

  // The picture is drawn with its alpha.
  bool transparent = false;
  // How many stretched copies were made.
  int stretchedCopies = 0;

private:
  LGuiImage picture_;
  LGuiImage stretched_;
  int stretchedWidth_ = 0;
  int stretchedHeight_ = 0;
};

// The focus frame of the main window's panels: while a panel holds the focus (the main
// window tells it when the focused panel changes), a 1-pixel line in the highlight colour
// runs along those of its edges that are enabled.
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_background.h"

class QMFocusWindowBase {
public:
  virtual ~QMFocusWindowBase() = default;
  bool HasFocus() const { return hasFocus_; }
  virtual void SetHasFocus(bool focus) { hasFocus_ = focus; }

private:
  bool hasFocus_ = false;
};

template <class T>
class QMFocusWindowT : public T, public QMFocusWindowBase, public LPaintBackgroundCustom {
public:
  using T::T;

  void InitFocusWindow() {
    LPaintBackground::PaintBackgroundInit(*this);
    mode = kSolidColor;
    solidColor = LGuiColor::GetSysControlBackgroundColor();
  }
  void DestroyFocusWindow() { LPaintBackground::PaintBackgroundDestroy(*this); }

  void SetHasFocus(bool focus) override {
    QMFocusWindowBase::SetHasFocus(focus);
    LPaintBackground::Update();
  }
  void SetFocusFrameEdges(bool left, bool right, bool top, bool bottom) {
    drawLeft = left, drawRight = right, drawTop = top, drawBottom = bottom;
  }

  void PaintBackground(LPaintContext& ctx) override {
    if (!HasFocus())
      return;
    int width = 0, height = 0;
    T::GetClientSize(width, height);
    SetPenColor(ctx, LGuiColor::GetSysHighlightColor());
    if (drawTop)
      DrawLine(ctx, 0, 0, width, 0);
    if (drawBottom)
      DrawLine(ctx, 0, height - 1, width, height - 1);
    // One pixel in, where the bins' own border would hide it.
    if (drawLeft)
      DrawLine(ctx, 1, 0, 1, height);
    if (drawRight)
      DrawLine(ctx, width - 1, 0, width - 1, height);
  }

  bool drawLeft = true;
  bool drawRight = true;
  bool drawTop = true;
  bool drawBottom = true;
};

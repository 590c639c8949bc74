// LInfoBarPainter: the look of the information bar's buttons and close cross. Each draw
// records the rectangle it drew, which the bar's mouse handling tests.
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_context.h"

struct LInfoBarButton {
  const char* text = nullptr;
  int id = 0;
  bool enabled = true;
  int left = 0, top = 0, right = 0, bottom = 0;
  // left <= x < right and top <= y < bottom.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct LInfoBarCloseButton {
  int id = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class LInfoBarPainter {
public:
  LInfoBarPainter();

  // The bar is given by its size.
  void DrawButton(int barWidth, int barHeight, LPaintContext& ctx, int x, int width, LInfoBarButton& button,
                  int hoverId, int pressedId);
  void DrawCloseButton(int barWidth, int barHeight, LPaintContext& ctx, LInfoBarCloseButton& button, int hoverId,
                       int pressedId);

  LGuiColor frame, hoverFrame, disabled, corner, text;
};

/*
 * Keeps the mouse handling of the undock button apart from that of the tabs. Painting and hit
 * testing both take the button's bounds from the current surface size, so they agree after a
 * resize. Two flags carry the state: EvMouseMove sets hover, EvLButtonDown sets press, Prepaint
 * turns them into colours, and EvLButtonUp sends the message and ends the press. Clicks and moves
 * that don't concern the button go on to LTabBar.
 */
#include "ui/preview_tab_bar.h"

#include <cstdio>

#include "llib/graphics/image.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/text_format.h"

void QMPreviewTabBar::Init(LWindow& window, int id) {
  LTabBar::Init(window, id);
  TrackableToolTipInit(window, id);
}

void QMPreviewTabBar::SetTitle(const char* title) {
  std::snprintf(szTitle, sizeof szTitle, "%s", title != nullptr ? title : "");
}

void QMPreviewTabBar::GetDockButtonBounds(LRectangle& r) const {
  const int w = surfaceWidth, h = surfaceHeight;
  // A square inset by 3 px: on a 500 x 30 bar it spans 473..497 across and 3..27 down.
  r = LRectangle(w - h + 3, 3, w - 3, h - 3);
}

bool QMPreviewTabBar::InDockButton(int x, int y) const {
  LRectangle r;
  GetDockButtonBounds(r);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void QMPreviewTabBar::Prepaint(LPaintContext& ctx) {
  const int w = surfaceWidth, h = surfaceHeight;
  LPaintSurface::FillRect(ctx, BackColor, 0, 0, w, h);
  // The selected tab is left for last, after the strip below the tabs, so that it lies over its
  // neighbours and the strip.
  for (LTab& tab : tabs) {
    if (&tab != pSelectedTab)
      DrawTab(ctx, &tab);
  }
  LPaintSurface::FillRect(ctx, LGuiColorRef(173, 173, 173), 0, GetTabsBottom(), w, GetBottomSpaceHeight());
  DrawSelectedTab(ctx);
  if (IsScrollingRequired())
    DrawScrollButtons(ctx);

  static const LGuiFont titleFont(-14, false, false, false, "Arial");
  ctx.SetFont(titleFont);
  // The title starts 30 px after the tabs and ends 9 px before the button: 464 against 473 on a
  // 500 x 30 bar. Where the tabs leave no room it is not drawn.
  const float left = static_cast<float>(GetTotalTabsWidth() + 30), right = static_cast<float>(w - h - 6);
  if (szTitle[0] != '\0' && right > left) {
    LDrawTextFormat format;
    format.alignX = kLAlignCenterX;
    format.alignY = kLAlignCenterY;
    format.wrapping = kLTextNoWrap;
    format.trimming = kLTextTrimEllipsisWord;
    LPaintSurface::DrawText(ctx, szTitle, LBoundingBox2T<float>(left, 0, right, static_cast<float>(h)), format,
                            LGuiSolidBrush(LGuiColor(255, 255, 255)));
  }

  LRectangle r;
  GetDockButtonBounds(r);
  if (r.left >= r.right || r.top >= r.bottom)
    return;
  if (bHoverUnDockButton) {
    LPaintSurface::FillRect(ctx, bPressingUnDockButton ? LGuiColorRef(201, 229, 252) : LGuiColorRef(225, 239, 251),
                            r.left, r.top, r.GetWidth(), r.GetHeight());
    LPaintSurface::SetPenColor(ctx, LGuiColorRef(151, 207, 253));
    LPaintSurface::DrawRectangle(ctx, r.left, r.top, r.right - 1, r.bottom - 1);
  }
  // Loaded at the first paint and kept; after a failed load the button has no picture and the next
  // paint tries again.
  if (ibUnDockIcon.GetWidth() <= 0)
    LImage::LoadResource(ibUnDockIcon, kUnDockPicture, LImage::kEncodingPNG);
  if (ibUnDockIcon.GetWidth() > 0)
    LImageAlphaDraw(ctx.target, ibUnDockIcon, r.left + (r.GetWidth() - ibUnDockIcon.GetWidth()) / 2,
                    r.top + (r.GetHeight() - ibUnDockIcon.GetHeight()) / 2, 1.0);
}

void QMPreviewTabBar::EvMouseMove(int x, int y) {
  const bool was = bHoverUnDockButton;
  bHoverUnDockButton = InDockButton(x, y);
  // The old state counts too, since the highlight has to be wiped once the mouse has left the
  // button.
  if (bHoverUnDockButton || was)
    Update();
  if (bHoverUnDockButton) {
    TipShow("UnDock the preview into an independent window", x, y + 20, nullptr);
    return;
  }
  if (was) {
    ResetTipPosition();
    TipHide();
  }
  LTabBar::EvMouseMove(x, y);
}

void QMPreviewTabBar::EvLButtonDown(int x, int y) {
  bPressingUnDockButton = InDockButton(x, y);
  Update();
  if (!bPressingUnDockButton)
    LTabBar::EvLButtonDown(x, y);
}

void QMPreviewTabBar::EvLButtonUp(int x, int y) {
  if (!bPressingUnDockButton) {
    LTabBar::EvLButtonUp(x, y);
    return;
  }
  // A press on the button that is released elsewhere sends nothing, but still ends below.
  if (InDockButton(x, y)) {
    ResetTipPosition();
    TipHide();
    if (pSelectedTab != nullptr)
      SendUnDock(pSelectedTab->dataTag == kClipPreviewTag ? kUnDockClipPreview : kUnDockSequencePreview);
  }
  bPressingUnDockButton = false;
  Update();
}

void QMPreviewTabBar::EvMouseOut() {
  ResetTipPosition();
  TipHide();
  if (bHoverUnDockButton || bPressingUnDockButton)
    Update();
  bHoverUnDockButton = bPressingUnDockButton = false;
  LTabBar::EvMouseOut();
}

/*
 * Draws a bar with a text and a dock button over the preview, fades it in and out, and docks or
 * undocks the pane when the button is clicked. Show and Hide only set the wanted state and arm a
 * timer; each tick moves alpha_ towards it and arms the next until 255 or 0 is reached. Painting
 * scales its opacities by alpha_, while the mouse handlers go by shown_, so a bar that is fading
 * out takes no new press. Attach has to come first for the button to respond, because the hit test
 * needs the control's width.
 */
#include "ui/clip_preview_title_bar.h"

#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/text_format.h"
#include "llib/gui/window.h"
#include "ui/dockable_embedded_window.h"

namespace {

constexpr size_t kTextLimit = 259;

// Scales an opacity by the fade, rounding down: 180 at alpha 40 gives 7200 / 255 = 28. Both
// arguments must lie in 0 to 255 for the result to fit a byte.
uint8_t Faded(int level, int alpha) { return uint8_t(level * alpha / 255); }

}  // namespace

void QMClipPreviewTitleBar::Attach(LWindow& window, int controlId) {
  Init(window, controlId);
}

void QMClipPreviewTitleBar::SetText(const std::string& text) {
  text_ = text.size() > kTextLimit ? text.substr(0, kTextLimit) : text;
}

void QMClipPreviewTitleBar::Show() {
  shown_ = true;
  // A fade turned round halfway goes on from the current alpha_, without a jump.
  if (alpha_ != 255) timer_.TimerSet(kFadeTickMs, this);
}

void QMClipPreviewTitleBar::Hide() {
  shown_ = false;
  if (alpha_ != 0) timer_.TimerSet(kFadeTickMs, this);
}

void QMClipPreviewTitleBar::ShowNow() {
  shown_ = true;
  // A tick still pending from a fade would otherwise run after the jump.
  timer_.TimerStop();
  if (alpha_ == 255) return;
  alpha_ = 255;
  Update();
}

void QMClipPreviewTitleBar::HideNow() {
  shown_ = false;
  timer_.TimerStop();
  if (alpha_ == 0) return;
  alpha_ = 0;
  Update();
}

// In faster than out: the bar is there when the pointer arrives and leaves gently.
void QMClipPreviewTitleBar::tmntfTimer() {
  // From 0 the bar is full after 7 ticks, as 240 + 40 is cut to 255. From 255 it takes 13 ticks to
  // vanish, as 15 - 20 is raised to 0.
  if (shown_) {
    alpha_ += 40;
    if (alpha_ > 254) {
      alpha_ = 255;
      timer_.TimerStop();
    } else {
      timer_.TimerSet(kFadeTickMs, this);
    }
  } else {
    alpha_ -= 20;
    if (alpha_ > 0) {
      timer_.TimerSet(kFadeTickMs, this);
    } else {
      alpha_ = 0;
      timer_.TimerStop();
    }
  }
  Update();
}

// Without a window the width comes from the paint context, and without either it is 0, which
// callers treat as nothing to hit or draw.
int QMClipPreviewTitleBar::ControlWidth(LPaintContext* ctx) const {
  if (IsAttached()) return GetWindow()->GetControlWidthPixels(GetControlId());
  if (ctx == nullptr) return 0;
  int w = 0, h = 0;
  ctx->GetClientAreaDimensions(w, h);
  return w;
}

bool QMClipPreviewTitleBar::OnButton(int x, int y) const {
  const int w = ControlWidth(nullptr);
  return w > 0 && x >= w - 22 && x <= w - 2 && y >= 2 && y <= 21;
}

bool QMClipPreviewTitleBar::EvLButtonDown(int x, int y) {
  if (!shown_) return false;
  pressed_ = OnButton(x, y);
  Update();
  return pressed_;
}

bool QMClipPreviewTitleBar::EvLButtonUp(int x, int y) {
  // Only a press that began on the button counts. Releasing elsewhere cancels it but still returns
  // true, since the press was taken here.
  if (!pressed_) return false;
  if (OnButton(x, y)) {
    ResetTipPosition();
    TipHide();
    if (pane_.IsDocked())
      pane_.UnDock();
    else
      pane_.Dock();
  }
  // Written after Dock or UnDock has returned, so the bar must outlive those calls.
  pressed_ = false;
  Update();
  return true;
}

bool QMClipPreviewTitleBar::EvMouseMove(int x, int y) {
  const bool was = hovered_;
  hovered_ = shown_ && OnButton(x, y);
  if (hovered_ || was) Update();
  if (hovered_) {
    TipShow(pane_.IsDocked() ? "UnDock the preview into an independent window"
                             : "Dock this window back into the main window",
            x, y + 20, nullptr);
  } else if (was) {
    ResetTipPosition();
    TipHide();
  }
  return hovered_;
}

void QMClipPreviewTitleBar::EvMouseOut() {
  if (hovered_ || pressed_) Update();
  ResetTipPosition();
  TipHide();
  // Leaving also drops a press, so a later release does nothing.
  hovered_ = pressed_ = false;
}

void QMClipPreviewTitleBar::EvPaint(LPaintContext& ctx, LRectangle&) {
  if (alpha_ == 0) return;
  const int width = ControlWidth(&ctx);
  if (width <= 0) return;
  const float f = alpha_ / 255.0f;
  const bool antialias = ctx.antialias;
  ctx.antialias = false;
  LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(background_, Faded(180, alpha_))), 0, 0, width, kHeight);
  ctx.antialias = true;
  if (!text_.empty()) {
    ctx.SetFont(LGuiFont(14, false, false, false, "Arial"));
    LDrawTextFormat format;
    format.alignX = kLAlignCenterX;
    format.alignY = kLAlignCenterY;
    format.wrapping = kLTextNoWrap;
    format.trimming = kLTextTrimEllipsisWord;
    // The text box stops 22 px short of the right edge to keep clear of the button.
    LPaintSurface::DrawText(ctx, text_.c_str(), LBoundingBox2T<float>(0, 0, float(width - 22), float(kHeight)), format,
                            LGuiSolidBrush(LGuiColorAlpha(220, 220, 220, uint8_t(alpha_))));
  }
  const LRectangle button = ButtonRect(width);
  if (hovered_) {
    const LGuiColorRef fill = pressed_ ? LGuiColorRef(0xC9, 0xE5, 0xFC) : LGuiColorRef(0xE1, 0xEF, 0xFB);
    LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(fill, uint8_t(alpha_))), button.left, button.top,
                            kButtonSize, kButtonSize);
    LPaintSurface::DrawFrame(ctx, LGuiSolidBrush(LGuiColorAlpha(0x97, 0xCF, 0xFD, uint8_t(alpha_))), button.left,
                             button.top, kButtonSize, kButtonSize);
  }
  // A reference to the member, so each icon is loaded on first use and then kept.
  std::unique_ptr<LGuiJPG>& icon = pane_.IsDocked() ? docked_ : undocked_;
  if (!icon) icon = std::make_unique<LGuiJPG>(pane_.IsDocked() ? kDockedIcon : kUndockedIcon);
  int iw = 0, ih = 0;
  if (icon->GetSize(iw, ih))
    icon->DrawTransparent(ctx.target, button.left + (kButtonSize - iw) / 2, 12 - ih / 2, f);
  ctx.antialias = antialias;
}

// LInfoBar: the yellow notice strip, 32 pixels high, that a window shows at the bottom of
// its client area, just above the status bar: one message, up to two command buttons and a
// close cross. It is a template over its host window, which must be an LWindow that lays
// its controls out through LResizable and calls Layout last in that layout.
#pragma once

#include <algorithm>
#include <cstring>

#include "llib/gui/gui_font.h"
#include "llib/gui/gui_pen.h"
#include "llib/gui/info_bar_painter.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/text_format.h"
#include "llib/gui/window.h"

template <class Host>
class LInfoBar : public LPaintControlPrePaint {
public:
  static constexpr int kControlId = 9599;
  static constexpr int kHeight = 32;
  static constexpr int kMinimumButtonWidth = 120;

  explicit LInfoBar(Host& host) : host_(host) {}

  void Init() {
    if (host_.FindControlHandle(kControlId) == nullptr)
      host_.AddPaintControl(kControlId);
    if (!LPaintControl::Init(host_, kControlId))
      return;
    GetView()->SetVisible(false);
    host_.UpdateTool(GetView(), "", nullptr, nullptr, 0);
  }

  void Show(const char* message, const char* text1, int command1, const char* text2, int command2,
            int closeCommand) {
    size_t n = message != nullptr ? std::min(strlen(message), size_t(259)) : 0;
    if (n != 0)
      memcpy(message_, message, n);
    message_[n] = 0;
    buttons_[0].text = text1;
    buttons_[0].id = command1;
    buttons_[1].text = text2;
    buttons_[1].id = command2;
    close_.id = closeCommand == -1 ? 0 : closeCommand;
    ControlRef control = GetView();
    if (control == nullptr)
      return;
    host_.UpdateTool(control, message_, nullptr, nullptr, 0);
    if (shown_) {
      Update();
      return;
    }
    shown_ = true;
    control->SetEnabled(true);
    control->SetVisible(true);
    Grow(kHeight);
  }

  void Hide() {
    if (!shown_)
      return;
    shown_ = false;
    if (ControlRef control = GetView()) {
      control->SetEnabled(false);
      control->SetVisible(false);
    }
    Grow(-kHeight);
  }

  void Layout(int& x, int& y, int& width, int& height) {
    if (!shown_ || GetView() == nullptr)
      return;
    (void)y;
    host_._MoveControlPixels(GetView(), x, height - kHeight, width, kHeight);
    height -= kHeight;
  }

  int MeasureCommandButtonWidth(const char* text) const {
    return std::max(kMinimumButtonWidth, LWindow::MeasureButtonWidthPixels(text));
  }

  int MeasureButtons() const {
    int width = 0;
    if (buttons_[0].text != nullptr)
      width += MeasureCommandButtonWidth(buttons_[0].text) + 10;
    if (buttons_[1].text != nullptr)
      width += MeasureCommandButtonWidth(buttons_[1].text) + 44;
    else
      width += 34;
    return width;
  }

  void Prepaint(LPaintContext& ctx) override {
    int w = surfaceWidth, h = surfaceHeight;
    FillRectGradientVertical(ctx, LGuiColor::FromChannels(0xFF00, 0xF600, 0xBB00),
                             LGuiColor::FromChannels(0xFF00, 0xED00, 0x8600), 0, 0, w, h);
    SetPenColor(ctx, LGuiColor::FromChannels(0x9100, 0x9100, 0x9100));
    DrawLine(ctx, 0, 0, w, 0);
    ctx.SetFont(font_);
    SetTextColor(ctx, painter_.text);
    int oneLineWidth = 0, oneLineHeight = 0;
    _MeasureText(ctx, message_, 9999, oneLineWidth, oneLineHeight);
    int wrapWidth = std::max(0, w - MeasureButtons() - 24);
    int wrappedWidth = 0, wrappedHeight = 0;
    _MeasureText(ctx, message_, wrapWidth, wrappedWidth, wrappedHeight);
    DrawText(ctx, message_, 24, h / 2 - oneLineHeight / 2 + 1, std::min(wrappedWidth, wrapWidth), 18, kLAlignLeft,
             kLAlignTop, kLTextNoWrap, kLTextTrimEllipsisWord);
    painter_.DrawCloseButton(w, h, ctx, close_, LookOf(hover_), LookOf(pressed_));
    int x = w - 34;
    if (buttons_[1].text != nullptr) {
      int width = MeasureCommandButtonWidth(buttons_[1].text);
      painter_.DrawButton(w, h, ctx, x - width, width, buttons_[1], LookOf(hover_), LookOf(pressed_));
      x -= width + 10;
    }
    if (buttons_[0].text != nullptr) {
      int width = MeasureCommandButtonWidth(buttons_[0].text);
      painter_.DrawButton(w, h, ctx, x - width, width, buttons_[0], LookOf(hover_), LookOf(pressed_));
    }
  }

  void EvMouseMove(int x, int y) override {
    int hit = HitAt(x, y);
    if (hit != hover_) {
      hover_ = hit;
      Update();
    }
  }
  void EvLButtonDown(int x, int y) override {
    hover_ = pressed_ = HitAt(x, y);
    Update();
  }
  // Only a release on the thing pressed acts: a press on one button and a release on
  // another, or on no button at all, only clears the highlight.
  void EvLButtonUp(int x, int y) override {
    int hit = HitAt(x, y);
    int pressed = pressed_;
    hover_ = pressed_ = kNone;
    if (hit == kNone || hit != pressed) {
      Update();
      return;
    }
    int command = CommandOf(hit);
    Hide();
    if (command > 0)
      host_.SendCommand(command);
  }
  void EvMouseOut() override { hover_ = pressed_ = kNone; }

  bool IsShown() const { return shown_; }
  const char* GetMessage() const { return message_; }
  const LInfoBarButton& GetButton(int i) const { return buttons_[i]; }
  const LInfoBarCloseButton& GetCloseButton() const { return close_; }

private:
  // What is under the mouse: a button or the cross by place, so that two with the same
  // command (or none) stay apart.
  enum { kNone = -1, kFirst = 0, kSecond = 1, kClose = 2 };

  int HitAt(int x, int y) const {
    if (buttons_[0].text != nullptr && buttons_[0].Contains(x, y))
      return kFirst;
    if (buttons_[1].text != nullptr && buttons_[1].Contains(x, y))
      return kSecond;
    return close_.Contains(x, y) ? kClose : kNone;
  }
  int CommandOf(int hit) const { return hit == kClose ? close_.id : buttons_[hit].id; }
  // The painter tells the looks apart by command; nothing highlighted matches no command.
  int LookOf(int hit) const { return hit == kNone ? kNoLook : CommandOf(hit); }
  static constexpr int kNoLook = -0x7FFFFFFF;

  void Grow(int by) {
    if (!host_.GetWindowRef()->IsZoomed()) {
      int x = 0, y = 0, width = 0, height = 0;
      host_.GetWindowPosition(x, y);
      host_.GetClientSize(width, height);
      host_.MoveWindowPixels(x, y, width, height + by);
    }
    host_.RelayoutControls(host_);
  }

  Host& host_;
  bool shown_ = false;
  char message_[260] = {};
  LInfoBarButton buttons_[2];
  LInfoBarCloseButton close_;
  int hover_ = kNone;
  int pressed_ = kNone;
  LGuiFont font_{12};
  LInfoBarPainter painter_;
};

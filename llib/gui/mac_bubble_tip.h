// LMacBubbleTip: the program's own bubble, one per top-level window: a small frameless
// help window with an optional title line over a body text, drawn as a light grey box in
// the 11-point system font, placed beside a control (left of it, else right, centred over
// a larger list) or at a screen point, kept on the control's monitor. A click on it hides
// it at once, the next tip or 10 seconds with a fade. Main thread only.
#pragma once

#include <memory>

#include "llib/gui/gui_font.h"
#include "llib/gui/timer_call_back.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

class LPaintContext;
class LWindow;

class LMacBubbleTip {
public:
  static constexpr int kHideMilliseconds = 10000;
  static constexpr int kFadeMilliseconds = 200;

  LMacBubbleTip();
  ~LMacBubbleTip();
  LMacBubbleTip(const LMacBubbleTip&) = delete;
  LMacBubbleTip& operator=(const LMacBubbleTip&) = delete;

  void Show(LWindow& window, platform::ui::View* control, const char* title, const char* body);
  void Show(LWindow& window, int x, int y, const char* title, const char* body);
  // Shown again at the point with the same texts.
  void Move(LWindow& window, int x, int y);
  // The body (up to 259 bytes) for the next showing; the tip is not laid out again.
  void SetText(const char* body);
  void Hide(bool fade);
  // The help window exists and is shown.
  bool IsShown() const;
  // The control whose points TipShow takes, in its window.
  void SetAnchor(LWindow& window, platform::ui::View* control) {
    anchorWindow_ = &window;
    anchor_ = control;
  }
  // The body at a point of the anchor control with a title line; the tip before it goes
  // without a fade, so that a tip following a drag does not flicker. False without an anchor.
  bool TipShow(const char* body, int x, int y, const char* title);
  bool IsTipActive() const { return IsShown(); }
  // The hide timer fired.
  void tmntfTimer() { Hide(true); }

  // The help window while shown, its frame on the screen, and the control it belongs to.
  platform::ui::Window* GetHelpWindow() const { return helpWindow_; }
  platform::ui::Rect GetBounds() const;
  platform::ui::View* GetControl() const { return control_; }
  const char* GetTitle() const { return title_; }
  const char* GetBody() const { return body_; }

  // Sizes measured by the last showing.
  int titleWidth = 0;
  int titleHeight = 0;
  int bodyWidth = 0;
  int bodyHeight = 0;

private:
  void _Show(LWindow& window, platform::ui::View* control, int x, int y, const char* title, const char* body);
  bool CreateWindow();
  void Destroy();
  void MeasureTextPixels(const char* text, int& width, int& height);
  int MeasureFrameWidth() const;
  void DrawRectRoundedCorners(LPaintContext& ctx, const LGuiColorRef& colour, int x, int y, int width, int height,
                              int radius);
  void DrawText(LPaintContext& ctx);
  platform::ui::ViewImage Paint(int width, int height);

  platform::ui::Window* helpWindow_ = nullptr;
  platform::ui::View* view_ = nullptr;
  char title_[260] = {};
  char body_[260] = {};
  LGuiFont font_;
  platform::ui::View* control_ = nullptr;
  LWindow* anchorWindow_ = nullptr;
  platform::ui::View* anchor_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bodyStart_ = 0;
  LTimerCallBack<LMacBubbleTip> hideTimer_;
};

// QMClipPreviewTitleBar: the translucent bar over the top of a docked preview's picture with
// the pane's title and a button that floats the pane out of the main window (or docks it
// back). It fades in and out as the pane asks, and takes the picture's mouse events only
// over its button, so a click elsewhere still reaches the pane.
#pragma once

#include <memory>
#include <string>

#include "llib/gen/gui_color.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/timer_call_back.h"
#include "ui/paint_control_overlay_handler.h"

class QMDockableEmbeddedWindow;

class QMClipPreviewTitleBar : public QMPaintControlOverlayHandler {
public:
  static constexpr int kHeight = 26, kButtonSize = 20, kFadeTickMs = 30;
  static constexpr int kUndockedIcon = 486, kDockedIcon = 487;

  explicit QMClipPreviewTitleBar(QMDockableEmbeddedWindow& pane) : pane_(pane) {}

  // Attaches like any overlay; the tip shows over the same control.
  void Attach(LWindow& window, int controlId);

  // Cut to 259 bytes.
  void SetText(const std::string& text);
  const std::string& GetText() const { return text_; }
  void SetBackground(const LGuiColorRef& colour) { background_ = colour; }

  // Fade towards shown or hidden; a fade under way turns round from where it is.
  void Show();
  void Hide();
  void ShowNow();
  void HideNow();
  int GetAlpha() const { return alpha_; }
  bool IsShown() const { return shown_; }
  bool IsFading() { return timer_.IsArmed(); }
  // One fade step; the timer calls it.
  void tmntfTimer();

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }
  // The button's square in the control of the given width.
  static LRectangle ButtonRect(int width) {
    return LRectangle(width - 22, 2, width - 22 + kButtonSize, 2 + kButtonSize);
  }

private:
  bool OnButton(int x, int y) const;
  int ControlWidth(LPaintContext* ctx) const;

  QMDockableEmbeddedWindow& pane_;
  int alpha_ = 0;
  bool shown_ = false;
  bool hovered_ = false, pressed_ = false;
  std::string text_;
  LGuiColorRef background_{0x7C, 0x89, 0xC1};
  LTimerCallBack<QMClipPreviewTitleBar> timer_;
  std::unique_ptr<LGuiJPG> undocked_, docked_;
};

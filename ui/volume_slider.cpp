/*
 * Turns pointer positions into a value from 0 to 1 and paints the knob at the place for that
 * value. A press captures the mouse and runs the move handler, which sets the value, reports it
 * and shows the tip; the release hides the tip and decides whether to report a finished change.
 * Painting stores the knob's left edge, which the move handler then uses to test for hovering.
 */
#include "ui/volume_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "llib/gui/gui_color.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"

namespace {

// The small step keeps 0.29 at 29 where binary fractions fall just short.
int WholePercent(double value) { return static_cast<int>(std::trunc(value * 100 + 1e-9)); }

}  // namespace

bool QMVolumeSlider::Init(LWindow& window, int id) {
  TrackableToolTipInit(window, id);
  return LPaintControl::Init(window, id);
}

// The per cent is cut to a whole number first, so a pan of 0.3 gives 30 and then 100 - 2 * 30 = 40
// to the left.
std::string QMVolumeSlider::TooltipText(double value, bool pan) {
  char text[64];
  int percent = WholePercent(value);
  if (!pan)
    std::snprintf(text, sizeof(text), "Volume: %d%%", percent);
  else if (value < 0.5)
    std::snprintf(text, sizeof(text), "Pan: %d%% Left", 100 - 2 * percent);
  else if (value > 0.5)
    std::snprintf(text, sizeof(text), "Pan: %d%% Right", 2 * percent - 100);
  else
    std::snprintf(text, sizeof(text), "Pan: Center");
  return text;
}

int QMVolumeSlider::KnobLeft(double value, int width) {
  int room = std::max(0, width - kKnobWidth);
  // A value that is not finite counts as 0, because clamp cannot bring NaN into range.
  double left = room * (std::isfinite(value) ? value : 0.0);
  return static_cast<int>(std::clamp(left, 0.0, double(room)));
}

void QMVolumeSlider::EvLButtonDown(int x, int y) {
  (void)y;
  // Kept before the move handler below overwrites the value, so that the release can compare the
  // two.
  dragStart_ = value;
  dragging_ = true;
  SetCapture();
  EvMouseMove(x, 0);
}

void QMVolumeSlider::EvMouseMove(int x, int y) {
  if (dragging_) {
    // Half a knob is taken off so that the knob's middle follows the pointer: at width 112, x = 59
    // gives 53 / 100 = 0.53. The max keeps the divisor above zero in a narrow control.
    double v = double(x - kKnobWidth / 2) / std::max(1, surfaceWidth - kKnobWidth);
    v = WholePercent(v) / 100.0;
    v = std::clamp(v, 0.0, 1.0);
    if (pan_ && !(platform::ui::GetCurrentKeyModifiers() & platform::ui::kShiftKey) && std::fabs(v - 0.5) < 0.05)
      v = 0.5;
    value = v;
    // lastReported_ begins at -1, so the first move of a fresh slider reports whatever its value.
    if (notifyee != nullptr && std::fabs(value - lastReported_) >= 0.01) {
      lastReported_ = value;
      notifyee->EvSliderChanged(*this);
    }
    shownTip_ = TooltipText(value, pan_);
    TipShow(shownTip_.c_str(), KnobLeft(value, surfaceWidth), -surfaceHeight, nullptr);
  }
  hover_ = dragging_ || (x >= knobLeft_ && x < knobLeft_ + kKnobWidth && y >= 0 && y < surfaceHeight);
  Update();
}

void QMVolumeSlider::EvLButtonUp(int x, int y) {
  (void)x, (void)y;
  ResetTipPosition();
  if (!shownTip_.empty()) TipHide();
  shownTip_.clear();
  ReleaseCapture();
  bool wasDragging = dragging_;
  dragging_ = false;
  if (wasDragging && notifyee != nullptr && std::fabs(value - dragStart_) >= 0.01) {
    lastReported_ = value;
    notifyee->EvSliderFinishedChanging(*this, dragStart_);
  }
  Update();
}

void QMVolumeSlider::EvMouseOut() {
  hover_ = false;
  Update();
}

void QMVolumeSlider::Prepaint(LPaintContext& ctx) {
  if (!IsCaptured()) dragging_ = false;  // a release that never came
  int w = surfaceWidth;
  int h = surfaceHeight;
  Clear(ctx, LGuiColor(204, 199, 219));
  knobLeft_ = KnobLeft(value, w);
  FillRect(ctx, LGuiColor(48, 48, 48), knobLeft_, 0, kKnobWidth, h);
  if (hover_)
    FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(LGuiColor::GetSysHighlightColor(), 100)), knobLeft_, 0, kKnobWidth, h);
  LGuiColor border(117, 107, 147);
  FillRect(ctx, border, 0, 0, w, 1);
  FillRect(ctx, border, 0, h - 1, w, 1);
  FillRect(ctx, border, 0, 0, 1, h);
  FillRect(ctx, border, w - 1, 0, 1, h);
}

/*
 * Turns a drag of the bar into a position in the window and a proportion of its extent, and turns
 * the proportion back into a position when the window is resized. Placing goes through
 * SetControlPosition(int), which limits the position and moves the control; the two subclasses
 * only choose the axis and the furthest position. A drag runs from the capture at the press,
 * through moves that store the proportion and ask for a new layout, to the release.
 */
#include "llib/gui/move_bar.h"

#include <algorithm>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/status_bar.h"
#include "llib/gui/window.h"
#include "platform/ui/cursor.h"

namespace ui = platform::ui;

LBaseMoveBar::LBaseMoveBar(bool vertical) : vertical_(vertical) {}

LBaseMoveBar::~LBaseMoveBar() {
  if (cursorSet_)
    LGuiCursor::Restore();
  DestroyPaintControl();
}

bool LBaseMoveBar::Init(LWindow& window, int id, int lineStart, int lineLength) {
  // A control that already has this id is used as it is.
  if (window.FindControlHandle(id) == nullptr)
    window.AddPaintControl(id);
  if (!LPaintControl::Init(window, id))
    return false;
  lineStart_ = lineStart;
  lineLength_ = lineLength;
  if (grip_.IsEmpty())
    grip_.LoadFromResource(kGripPicture);
  return true;
}

void LBaseMoveBar::SetRange(double minimum, double maximum) {
  minimum_ = std::clamp(minimum, kMinimumProportion, kMaximumProportion);
  maximum_ = std::clamp(maximum, kMinimumProportion, kMaximumProportion);
}

void LBaseMoveBar::SetProportion(double proportion) {
  // std::clamp needs its low bound no higher than its high one; with a reversed range, the inner
  // min makes both the maximum.
  proportion_ = std::clamp(proportion, std::min(minimum_, maximum_), maximum_);
}

void LBaseMoveBar::SetLineBounds(int start, int length) {
  lineStart_ = start;
  lineLength_ = length;
  // 0x7FFFFFFF marks a bar not placed yet. A placed one is moved at once, and its position limited
  // anew.
  if (position_ != 0x7FFFFFFF)
    SetControlPosition(position_);
}

// The window's client size: positions are the window's, from the top of its toolbar.
int LBaseMoveBar::WindowWidth() const {
  int width = 0, height = 0;
  if (LWindow* window = GetOwnerWindow())
    window->GetClientSize(width, height);
  return width;
}

int LBaseMoveBar::WindowHeight() const {
  int width = 0, height = 0;
  if (LWindow* window = GetOwnerWindow())
    window->GetClientSize(width, height);
  return height;
}

void LBaseMoveBar::SetControlPosition(int position) {
  ControlRef control = GetView();
  if (control == nullptr)
    return;
  int max = GetMaxControlPosition();
  // With a furthest position of 600 and the default range, the bar stays within 90 to 510.
  int low = int(max * minimum_), high = int(max * maximum_);
  position_ = std::clamp(position, low, std::max(low, high));
  LWindow* window = GetOwnerWindow();
  if (window == nullptr)
    return;
  // A line length below 1 stands for the window's whole width or height.
  if (!vertical_)
    window->_MoveControlPixels(control, lineStart_, position_, lineLength_ < 1 ? WindowWidth() : lineLength_,
                               kThickness);
  else
    window->_MoveControlPixels(control, position_, lineStart_, kThickness,
                               lineLength_ < 1 ? WindowHeight() : lineLength_);
}

void LBaseMoveBar::EvSize(int extent) {
  if (GetView() == nullptr)
    return;
  extent_ = extent;
  // Zero means no proportion yet, so the first size takes it from the position. Later sizes leave
  // it untouched, so rounding to whole pixels does not add up over many resizes.
  if (proportion_ != 0)
    SetControlPosition(int(proportion_ * extent));
  else
    TakeProportion();
}

void LBaseMoveBar::TakeProportion() {
  if (extent_ != 0 && position_ != 0x7FFFFFFF)
    proportion_ = double(position_) / extent_;
}

void LBaseMoveBar::Paint(LPaintContext& ctx) {
  ControlRef control = GetView();
  if (control == nullptr || !control->IsEnabled())
    return;
  if (IsCaptured()) {
    FillRect(ctx, LGuiColor::FromChannels(0x8000, 0x8000, 0x8000), 0, 0, surfaceWidth, surfaceHeight);
    return;
  }
  // The pane is opaque: what lies under the grip is the window's background.
  FillRect(ctx, LGuiColor::GetSysWindowBackgroundColor(), 0, 0, surfaceWidth, surfaceHeight);
  int length = lineLength_ != 0 ? lineLength_ : (vertical_ ? WindowHeight() : WindowWidth());
  int c = (length - kThickness) / 2;
  if (vertical_)
    DrawAlphaBlendingImage(ctx, grip_, 0, c, kThickness, kThickness, true, 255);
  else
    DrawAlphaBlendingImage(ctx, grip_, c, 0, kThickness, kThickness, true, 255);
}

void LBaseMoveBar::EvLButtonDown(int x, int y) {
  (void)x, (void)y;
  // Capture comes before the repaint, because Paint chooses the plain grey strip by IsCaptured.
  SetCapture();
  Update();
}

void LBaseMoveBar::EvMouseMove(int x, int y) {
  ControlRef control = GetView();
  if (IsCaptured() && control != nullptr) {
    ui::Rect frame = control->GetFrame();
    LWindow* window = GetOwnerWindow();
    // The point is relative to the bar, which itself moves, so its frame is added: a bar at 180
    // with the mouse at y 120 goes to 300.
    SetControlPosition(x + frame.x, y + (window != nullptr ? window->_MacToLLibY(frame.y) : frame.y));
    // Stored before the layout is asked for, or EvSize would put the bar back at its old share.
    TakeProportion();
    if (window != nullptr)
      LWindow::SendRelayoutMessage(window->GetWindowRef());
  }
  LGuiCursor::SetCursor(vertical_ ? ui::kThemeResizeLeftRightCursor : ui::kThemeResizeUpDownCursor);
  cursorSet_ = true;
}

void LBaseMoveBar::EvLButtonUp(int x, int y) {
  int across = vertical_ ? x : y;
  // Within 0 to 8 across the strip the mouse is still on the bar, and the resize cursor stays
  // until EvMouseOut.
  if (cursorSet_ && (across < 0 || across > kThickness)) {
    LGuiCursor::Restore();
    cursorSet_ = false;
  }
  ReleaseCapture();
  Update();
  TakeProportion();
}

void LBaseMoveBar::EvMouseOut() {
  LGuiCursor::Restore();
  cursorSet_ = false;
}

void LHMoveBar::SetControlPosition(int x, int y) {
  (void)x;
  SetControlPosition(y);
}

int LHMoveBar::GetMaxControlPosition() {
  // The content view already leaves out the title bar.
  LWindow* window = GetOwnerWindow();
  if (window == nullptr)
    return 0;
  return WindowHeight() - LStatusBar::StatusBarGetHeight(window->GetWindowRef());
}

void LVMoveBar::SetControlPosition(int x, int y) {
  (void)y;
  SetControlPosition(x);
}

int LVMoveBar::GetMaxControlPosition() { return WindowWidth(); }

/*
 * Paints a picture cell, a draggable rectangle and an arrow, and turns the pointer into a position
 * in percent. A press on the rectangle takes the mouse capture, and that capture marks a drag for
 * the move, key and paint code alike. Each drag step recomputes the rectangle, derives x and y,
 * informs the owner and asks for a repaint. The other way round, code that sets x and y has to
 * call SetFramePosition, once the surface has its size, before the rectangle follows.
 */
#include "ui/transition_slide_control.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/window.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"

namespace {

constexpr int kSnapDistance = 2;
constexpr int kPointingHand = 10;

const LGuiColor kBackground(235, 235, 235);
const LGuiColor kPicture(150, 150, 150);
const LGuiColor kPictureFrame(100, 100, 100);
const LGuiColor kRectangle(85, 135, 255);
const LGuiColor kHoverOutline(255, 0, 0);
const LGuiColor kArrow(0, 255, 96);

// The snap position within reach of value, tested in order; -1 when none is.
int SnapTarget(int value, int third) {
  // With third at 111, the values 109 to 113 give 111 and 0 to 2 give 0. On a tiny diagram the
  // ranges overlap and the first target wins.
  for (int target : {0, third, 2 * third})
    if (std::abs(value - target) <= kSnapDistance) return target;
  return -1;
}

bool IsShiftAlone(LKey key) { return key.GetModifiers() == LKey::kShift && key.GetChar() == 0 && key.GetKeyCode() == 0; }

}  // namespace

LVideoTransitionSlideControl::LVideoTransitionSlideControl(LWindow& owner, int messageId, const char* tipText,
                                                           bool firstClip)
    : guidePen_(LGuiColor(255, 127, 0)),
      outlinePen_(LGuiColor(30, 70, 255)),
      firstClip_(firstClip),
      owner_(owner),
      messageId_(messageId) {
  // The array starts zeroed and the copy stops one byte short, so the text ends in a null even
  // when it is cut at 259 characters.
  std::strncpy(tipText_, tipText != nullptr ? tipText : "", sizeof(tipText_) - 1);
}

LVideoTransitionSlideControl::~LVideoTransitionSlideControl() { DestroyPaintControl(); }

bool LVideoTransitionSlideControl::Init(int id) {
  TrackableToolTipInit(owner_, id);
  return LPaintControlPrePaint::Init(owner_, id);
}

void LVideoTransitionSlideControl::SetFramePosition() {
  const int w = surfaceWidth, h = surfaceHeight;
  // At 334 pixels wide, x 50 gives floor(111.33) = 111 and x 100 gives floor(222.67) = 222; adding
  // w / 3 = 111 then puts the right edge at 333.
  left_ = int(std::floor(x / 100.0 * (2.0 * w / 3.0)));
  top_ = int(std::floor(y / 100.0 * (2.0 * h / 3.0)));
  right_ = left_ + w / 3;
  bottom_ = top_ + h / 3;
}

void LVideoTransitionSlideControl::ShowHover(int px, int py) {
  if (Over(px, py)) {
    hovering_ = true;
    LGuiCursor::SetCursor(kPointingHand);
    if (!IsCaptured()) TipShow(tipText_, px + 10, py, nullptr);
  } else {
    hovering_ = false;
    LGuiCursor::Restore();
    ResetTipPosition();
    TipHide();
  }
}

void LVideoTransitionSlideControl::EvLButtonDown(int px, int py) {
  if (!Over(px, py)) return;
  ResetTipPosition();
  TipHide();
  SetCapture();
  // The offset within the rectangle keeps it from jumping to the pointer: grabbed at 131 with
  // left_ 111, the offset 20 is taken off every later pointer position of the drag.
  grabX_ = px - left_;
  grabY_ = py - top_;
  lastX_ = px;
  lastY_ = py;
  Update();
}

void LVideoTransitionSlideControl::EvLButtonUp(int px, int py) {
  (void)px, (void)py;
  ReleaseCapture();
  guideX_ = guideY_ = -1;
  Update();
}

void LVideoTransitionSlideControl::EvMouseMove(int px, int py) {
  // The drag step runs first so that the hover test sees the rectangle where it now is.
  if (IsCaptured()) {
    DragTo(px, py, (platform::ui::GetCurrentKeyModifiers() & platform::ui::kShiftKey) != 0);
  }
  bool was = hovering_;
  ShowHover(px, py);
  if (was != hovering_) Update();
}

void LVideoTransitionSlideControl::DragTo(int px, int py, bool shift) {
  const int w = surfaceWidth, h = surfaceHeight;
  const int w3 = w / 3, h3 = h / 3;
  lastX_ = px;
  lastY_ = py;
  // The pointer is held inside the diagram first, then the rectangle inside its range: at width
  // 334 with grab 20, pointer 900 becomes 334, then 314, then 222.
  left_ = std::clamp(std::clamp(px, 0, std::max(0, w)) - grabX_, 0, 2 * w3);
  top_ = std::clamp(std::clamp(py, 0, std::max(0, h)) - grabY_, 0, 2 * h3);
  guideX_ = guideY_ = -1;
  if (!shift) {
    if (int snap = SnapTarget(left_, w3); snap >= 0) left_ = guideX_ = snap;
    if (int snap = SnapTarget(top_, h3); snap >= 0) top_ = guideY_ = snap;
  }
  right_ = left_ + w3;
  bottom_ = top_ + h3;
  // A diagram under 3 pixels has no room to move in: the position stays.
  if (w3 > 0) x = int(std::trunc(double(left_) / (2.0 * w3) * 100.0));
  if (h3 > 0) y = int(std::trunc(double(top_) / (2.0 * h3) * 100.0));
  // Sent after x and y are set, because the owner reads them to choose the list entry.
  owner_.SendInterWinMessage(messageId_, reinterpret_cast<intptr_t>(this), 0);
  Update();
}

bool LVideoTransitionSlideControl::EvKeyDown(LKey key) {
  if (!IsShiftAlone(key) || !IsCaptured()) return false;
  DragTo(lastX_, lastY_, true);
  return true;
}

bool LVideoTransitionSlideControl::EvKeyUp(LKey key) {
  // A release carries the modifiers still held: Shift's own release has none left.
  bool shift = key.GetModifiers() == LKey::kShift || key.GetModifiers() == 0;
  if (!shift || key.GetChar() != 0 || key.GetKeyCode() != 0 || !IsCaptured()) return false;
  DragTo(lastX_, lastY_, false);
  return true;
}

void LVideoTransitionSlideControl::EvMouseOut() {
  hovering_ = false;
  ResetTipPosition();
  TipHide();
  Update();
}

void LVideoTransitionSlideControl::Prepaint(LPaintContext& ctx) {
  const int w = surfaceWidth, h = surfaceHeight;
  const int w3 = w / 3, h3 = h / 3;
  Clear(ctx, kBackground);
  if (IsCaptured()) {
    // Painted before the picture and the rectangle, which therefore cover the guides where they
    // cross.
    if (guideX_ >= 0) {
      FillRect(ctx, guidePen_.color, guideX_, 0, 1, h);
      FillRect(ctx, guidePen_.color, guideX_ + w3, 0, 1, h);
    }
    if (guideY_ >= 0) {
      FillRect(ctx, guidePen_.color, 0, guideY_, w, 1);
      FillRect(ctx, guidePen_.color, 0, guideY_ + h3, w, 1);
    }
  }
  FillRect(ctx, kPicture, w3, h3, w3, h3);
  DrawFrame(ctx, LGuiSolidBrush(kPictureFrame), w3, h3, w3, h3);
  const int rw = right_ - left_, rh = bottom_ - top_;
  FillRect(ctx, kRectangle, left_, top_, rw, rh);
  DrawFrame(ctx, LGuiSolidBrush(hovering_ ? LGuiColorRef(kHoverOutline) : outlinePen_.color), left_, top_, rw, rh);

  // The arrow from where the clip is to where it goes.
  float cx = w / 2.0f, cy = h / 2.0f;
  float rx = (left_ + right_) / 2.0f, ry = (top_ + bottom_) / 2.0f;
  float sx = firstClip_ ? cx : rx, sy = firstClip_ ? cy : ry;
  float dx = (firstClip_ ? rx : cx) - sx, dy = (firstClip_ ? ry : cy) - sy;
  float length = std::sqrt(dx * dx + dy * dy);
  // Also keeps a zero length, with the rectangle in the middle, from reaching the divisions below.
  if (length < 10.0f) return;
  float e = std::max(0.15f * length, 5.0f);
  const float shape[6][2] = {{0, 0}, {length - e, 0}, {length - e, e / 2}, {length, 0}, {length - e, -e / 2},
                             {length - e, 0}};
  // The shape lies along the x axis; c and s, the cosine and sine of the arrow's direction, turn
  // it, and sx, sy move it to its start.
  float c = dx / length, s = dy / length;
  LPointTemplate<float> points[6];
  for (int i = 0; i < 6; ++i)
    points[i] = LPointTemplate<float>(sx + shape[i][0] * c - shape[i][1] * s, sy + shape[i][0] * s + shape[i][1] * c);
  DrawLinesAA(ctx, kArrow, points, 6, 2.0f);
  FillPolygonAA(ctx, kArrow, points + 1, 5);
}

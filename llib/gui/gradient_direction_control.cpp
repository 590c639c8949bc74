/*
 * Turns mouse input into the two end points of a gradient and paints them as a box, a line and an
 * arrow head. A mouse move either finds the handle under the pointer or, during a drag, moves that
 * handle's point; a press drags whatever the last move found, and a release ends the drag. Points
 * are stored as fractions of the inner area, so each handler leaves early or does no division when
 * that area is empty. The message window is told only about presses, moves and releases that
 * belong to a drag.
 */
#include "llib/gui/gradient_direction_control.h"

#include <algorithm>
#include <cmath>

#include "llib/gen/vector_math.h"
#include "llib/gui/window.h"

namespace {

constexpr LGuiColorRef kGrey(200, 200, 200), kOrange(255, 200, 0), kBlack(0, 0, 0), kWhite(255, 255, 255);
// In pixels, used both for finding a handle and for snapping.
constexpr float kHandleReach = 10;
constexpr float kArrowLength = 10;

// 0, else 0.5, else 1 when within the tolerance; false when none is.
bool Snap(float& value, float tolerance) {
  // The first match wins, which matters on small controls: with 15 inner pixels the tolerance is
  // 0.67, so 0.6 goes to 0 although 0.5 is nearer.
  for (float to : {0.0f, 0.5f, 1.0f}) {
    if (std::fabs(value - to) <= tolerance) {
      value = to;
      return true;
    }
  }
  return false;
}

}  // namespace

LGradientDirectionControl::LGradientDirectionControl(int pressedId, int movedId, int releasedId)
    : pressedId_(pressedId), movedId_(movedId), releasedId_(releasedId) {
  // Prepaint chooses grey for the handles and line itself when the control is disabled.
  dimWhenDisabled = false;
}

void LGradientDirectionControl::ApplySnapping(float& x, float& y) const {
  if (!HasInnerArea()) return;
  // Snap changes its argument, so it works on copies. With 90 inner pixels the tolerance is 0.11:
  // at (0.59, 0.83) x would snap but y would not, and both stay as they were.
  float sx = x, sy = y;
  if (Snap(sx, kHandleReach / float(InnerWidth())) && Snap(sy, kHandleReach / float(InnerHeight()))) {
    x = sx;
    y = sy;
  }
}

void LGradientDirectionControl::Tell(int id) {
  if (messageWindow != nullptr) messageWindow->SendInterWinMessage(id, 0, 0);
}

void LGradientDirectionControl::EvMouseMove(int x, int y) {
  if (!HasInnerArea()) return;
  const float W = float(InnerWidth()), H = float(InnerHeight());
  if (dragged_ != kNone) {
    // A captured mouse can leave the control, so the fraction is held to 0 to 1 before snapping: x
    // = -20 gives -25 / 90, which becomes 0.
    float fx = std::clamp((x - kMargin) / W, 0.0f, 1.0f), fy = std::clamp((y - kMargin) / H, 0.0f, 1.0f);
    ApplySnapping(fx, fy);
    (dragged_ == kStart ? start : end) = {fx, fy};
    // The point is already stored, so a receiver that reads it gets the new position.
    Tell(movedId_);
    Update();
    return;
  }
  const auto near = [&](const LPointTemplate<float>& p) {
    return std::fabs(float(x - kMargin) - W * p.x) <= kHandleReach && std::fabs(float(y - kMargin) - H * p.y) <= kHandleReach;
  };
  // The start is tested first and therefore wins where both handles are in reach.
  hovered_ = near(start) ? kStart : near(end) ? kEnd : kNone;
  Update();
}

void LGradientDirectionControl::EvLButtonDown(int, int) {
  if (!HasInnerArea()) return;
  // The press position is ignored: the handle is the one found by the last mouse move, so a press
  // without a move before it may drag nothing.
  dragged_ = hovered_;
  if (dragged_ == kNone) return;
  SetCapture();
  Tell(pressedId_);
}

void LGradientDirectionControl::EvLButtonUp(int, int) {
  // Sent before the state is cleared, so the receiver can still ask which handle was dragged.
  if (dragged_ != kNone) Tell(releasedId_);
  dragged_ = hovered_ = kNone;
  Update();
  ReleaseCapture();
}

void LGradientDirectionControl::Prepaint(LPaintContext& ctx) {
  Clear(ctx, LGuiColor::GetSysWindowBackgroundColor());
  if (!HasInnerArea()) {
    DrawFrame(ctx, LGuiSolidBrush(kGrey), 0, 0, surfaceWidth, surfaceHeight);
    return;
  }
  const int W = InnerWidth(), H = InnerHeight();
  const bool enabled = IsViewEnabled();
  FillRect(ctx, kWhite, kMargin, kMargin, W, H);
  DrawFrame(ctx, LGuiSolidBrush(kGrey), kMargin, kMargin, W, H);
  SetPenColor(ctx, kGrey);
  DrawLine(ctx, kMargin, kMargin + H / 2, kMargin + W, kMargin + H / 2);
  DrawLine(ctx, kMargin + W / 2, kMargin, kMargin + W / 2, kMargin + H);

  const LPointTemplate<float> p0(kMargin + W * start.x, kMargin + H * start.y);
  const LPointTemplate<float> p1(kMargin + W * end.x, kMargin + H * end.y);
  float vx = p1.x - p0.x, vy = p1.y - p0.y;
  // The same place twice has no direction: the arrow stays a point.
  if (std::fabs(vx) >= 0.0001f || std::fabs(vy) >= 0.0001f) LMathNormalizeVector(vx, vy);
  vx *= kArrowLength;
  vy *= kArrowLength;
  // The line stops at the base of the head, 10 pixels short of the tip.
  const LPointTemplate<float> b(p1.x - vx, p1.y - vy);
  const auto colour = [&](bool hovered) { return !enabled ? kGrey : hovered ? kOrange : kBlack; };
  DrawLineAA(ctx, enabled ? kBlack : kGrey, p0.x, p0.y, b.x, b.y, 1);
  FillRectAA(ctx, kWhite, p0.x - 3, p0.y - 3, 6, 6);
  DrawFrameAA(ctx, colour(hovered_ == kStart), p0.x - 3, p0.y - 3, 6, 6, 2);
  // The base corners lie 5 pixels to either side, at right angles to the line. For a line from (5,
  // 5) to (95, 5) the base is (85, 5) and the corners are (85, 10) and (85, 0).
  const LPointTemplate<float> head[3] = {p1, {b.x - vy / 2, b.y + vx / 2}, {b.x + vy / 2, b.y - vx / 2}};
  FillPolygonAA(ctx, colour(hovered_ == kEnd), head, 3);
}

// LGradientDirectionControl: the start and end point of a linear gradient on a square,
// each dragged by its handle (a small box for the start, the arrow head for the end) and
// snapping to the middle and the edges. The points are fractions 0 to 1 of the inner area,
// 5 pixels in from every side; pressing, moving and releasing a handle is told to the
// message window as three inter-window messages. A control with no inner area paints its
// frame and takes no edits.
#pragma once

#include "llib/gen/point.h"
#include "llib/gui/paint_control.h"

class LGradientDirectionControl : public LPaintControlPrePaint {
public:
  enum Handle { kNone = 0, kStart = 1, kEnd = 2 };
  static constexpr int kMargin = 5;

  LGradientDirectionControl(int pressedId, int movedId, int releasedId);

  // Held to one of the nine points (0, 0.5, 1) x (0, 0.5, 1) when within 10 pixels of it
  // both ways; otherwise left as it is.
  void ApplySnapping(float& x, float& y) const;
  int GetHoveredHandle() const { return hovered_; }
  int GetDraggedHandle() const { return dragged_; }

  void Prepaint(LPaintContext& ctx) override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;

  LPointTemplate<float> start{0, 0};
  LPointTemplate<float> end{0, 0};
  // Set by the owner after Init.
  LWindow* messageWindow = nullptr;

private:
  int InnerWidth() const { return surfaceWidth - 2 * kMargin; }
  int InnerHeight() const { return surfaceHeight - 2 * kMargin; }
  bool HasInnerArea() const { return InnerWidth() > 0 && InnerHeight() > 0; }
  void Tell(int id);

  int pressedId_, movedId_, releasedId_;
  int hovered_ = kNone;
  int dragged_ = kNone;
};

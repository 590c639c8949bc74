// QMPaintControlOverlayHandler: something drawn over a preview picture that also takes the
// picture's mouse events (a title bar, a text-position widget, an effect's handles). It is
// attached to one paint control of a window and gets nothing while detached. Its tip is
// the control's: the same text at the same place is not shown again.
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "ui/mouse_events.h"

class LWindow;

class QMPaintControlOverlayHandler : public QMMouseEvents, public LTipWithCheck<LTrackableToolTip> {
public:
  virtual void EvPaint(LPaintContext&, LRectangle& /*picture*/) {}

  void Init(LWindow& window, int controlId) {
    window_ = &window;
    controlId_ = controlId;
    TrackableToolTipInit(window, controlId);
  }
  void Destroy() {
    window_ = nullptr;
    controlId_ = 0;
  }
  bool IsAttached() const { return window_ != nullptr && controlId_ != 0; }
  // Asks the control it is attached to for a repaint.
  void Update();
  // The control's size; 0 while detached.
  int GetWidthPixels() const;
  int GetHeightPixels() const;
  // Forgets the tip shown and hides the window's bubble.
  void HideTip();

  LWindow* GetWindow() const { return window_; }
  int GetControlId() const { return controlId_; }

private:
  LWindow* window_ = nullptr;
  int controlId_ = 0;
};

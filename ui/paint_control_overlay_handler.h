// QMPaintControlOverlayHandler: something drawn over a preview picture that also takes the
// picture's mouse events (a title bar, a text-position widget, an effect's handles). It is
// attached to one paint control of a window and gets nothing while detached.
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/gui/paint_context.h"
#include "ui/mouse_events.h"

class LWindow;

class QMPaintControlOverlayHandler : public QMMouseEvents {
public:
  virtual void EvPaint(LPaintContext&, LRectangle& /*picture*/) {}

  void Init(LWindow& window, int controlId) {
    window_ = &window;
    controlId_ = controlId;
  }
  void Destroy() {
    window_ = nullptr;
    controlId_ = 0;
  }
  bool IsAttached() const { return window_ != nullptr && controlId_ != 0; }
  // Asks the control it is attached to for a repaint.
  void Update();

  LWindow* GetWindow() const { return window_; }
  int GetControlId() const { return controlId_; }

private:
  LWindow* window_ = nullptr;
  int controlId_ = 0;
};

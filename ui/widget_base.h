// QMWidgetBase: an overlay of the preview that the user drags (an effect's handles, the
// text's place). It tells its notifyee of each change and of the end of a drag, knows the
// position in the clip (0..1) at which it shows its values, and draws its shapes dotted:
// white under a 4-on-4-off dash of the colour, so they show over any picture. Shift held
// stops snapping; Control held locks proportions; both are read at the moment of the call.
#pragma once

#include "llib/gui/gui_color.h"
#include "ui/paint_control_overlay_handler.h"

class LGraphicsPath;
class QMWidgetBase;

class QMWidgetNotifyee {
public:
  virtual ~QMWidgetNotifyee() = default;
  virtual void EvWidgetChanged(QMWidgetBase& widget) = 0;
  virtual void EvWidgetFinishedChanging(QMWidgetBase& widget) = 0;
};

class QMWidgetBase : public QMPaintControlOverlayHandler {
public:
  explicit QMWidgetBase(QMWidgetNotifyee* notifyee = nullptr) : notifyee_(notifyee) {}
  ~QMWidgetBase() override = default;

  void EvPaint(LPaintContext& ctx, LRectangle& picture) override = 0;

  void SetNotifyee(QMWidgetNotifyee* notifyee) { notifyee_ = notifyee; }
  QMWidgetNotifyee* GetNotifyee() const { return notifyee_; }
  void SetPosition(double position) { position_ = position; }
  double GetPosition() const { return position_; }

  void DrawDotPath(LPaintContext& ctx, const LGuiColor& colour, const LGraphicsPath& path) const;
  void DrawDotFrame(LPaintContext& ctx, const LGuiColor& colour, int left, int top, int right, int bottom) const;
  void DrawDotEllipse(LPaintContext& ctx, const LGuiColor& colour, int left, int top, int right, int bottom) const;
  void DrawDotLine(LPaintContext& ctx, const LGuiColor& colour, int x1, int y1, int x2, int y2) const;

  // Shift up.
  virtual bool IsSnapping() const;
  // Control (the Ctrl key) down.
  virtual bool IsLocking() const;

protected:
  void NotifyChanged() {
    if (notifyee_ != nullptr) notifyee_->EvWidgetChanged(*this);
  }
  void NotifyFinished() {
    if (notifyee_ != nullptr) notifyee_->EvWidgetFinishedChanging(*this);
  }

private:
  QMWidgetNotifyee* notifyee_;
  double position_ = 0;
};

// QMViewRegionControl: the thin bar above a time ruler that stands for the whole clip. The
// part the ruler shows now is light, the rest dark, and a line marks the cursor; a click or
// a drag reports the position under the pointer, once per pixel.
#pragma once

#include "llib/gui/paint_control.h"

class LVideoTimeLineControl;

class QMViewRegionControlNotifyee {
public:
  virtual ~QMViewRegionControlNotifyee() = default;
  virtual void vrcnNewPosition(int position) = 0;
};

class QMViewRegionControl : public LPaintControl {
public:
  explicit QMViewRegionControl(const LVideoTimeLineControl& ruler) : ruler_(ruler) {}

  void SetNotifyee(QMViewRegionControlNotifyee* notifyee) { notifyee_ = notifyee; }

  void Paint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonUp(int x, int y) override;

  int GetPixelFromPosition(int position) const;
  int GetPositionFromPixel(int x) const;

private:
  void Report(int x);

  const LVideoTimeLineControl& ruler_;
  QMViewRegionControlNotifyee* notifyee_ = nullptr;
  int lastPixel_ = -1;
};

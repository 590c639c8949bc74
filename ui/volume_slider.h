// QMVolumeSlider: a painted horizontal slider for a volume (0 to 100 per cent) or a stereo
// pan (0 full left, 0.5 centre, 1 full right). A drag reports changes of a per cent or
// more and, when it ends a per cent or more from where it began, the finished change; the
// pan snaps to the centre near it unless Shift is held. While dragging, the window's
// bubble above the knob names the value.
#pragma once

#include <string>

#include "llib/gui/paint_control.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"

class QMVolumeSlider;

class QMVolumeSliderNotifyee {
public:
  virtual ~QMVolumeSliderNotifyee() = default;
  virtual void EvSliderChanged(QMVolumeSlider& slider) = 0;
  virtual void EvSliderFinishedChanging(QMVolumeSlider& slider, double before) { (void)slider, (void)before; }
};

class QMVolumeSlider : public LPaintControlPrePaint, public LTipWithCheck<LTrackableToolTip> {
public:
  static constexpr int kKnobWidth = 12;

  explicit QMVolumeSlider(bool pan) : pan_(pan) {}
  bool Init(LWindow& window, int id);

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvDoubleClick(int x, int y) override { EvLButtonDown(x, y); }
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMouseOut() override;

  // "Pan: 40% Left", "Pan: Center", "Volume: 75%".
  static std::string TooltipText(double value, bool pan);
  // The knob's left edge for the value, inside the control whatever the value.
  static int KnobLeft(double value, int width);

  double value = 0.5;
  QMVolumeSliderNotifyee* notifyee = nullptr;
  bool IsDragging() const { return dragging_; }
  bool IsHovered() const { return hover_; }
  const std::string& GetShownTip() const { return shownTip_; }

private:
  bool pan_;
  double lastReported_ = -1;
  double dragStart_ = -1;
  bool dragging_ = false;
  bool hover_ = false;
  int knobLeft_ = 0;
  std::string shownTip_;
};

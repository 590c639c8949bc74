// QMEffectItemWindowMirror: the panel of "Mirror": the keyframed switch "Enabled" over its
// lane and, in a second row, the mirror's direction, which is never keyed.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_window_with_checkbox.h"

class QMEffectItemWindowMirror : public QMEffectItemWindowWithCheckbox {
public:
  enum : int {
    kMirrorAddKey = 4000,
    kEnabled = 4001,
    kDirectionLabel = 4002,
    kDirectionList = 4003,
    kCmDirection = 5000,
    kCmMirrorDeleteKeys = 5001,
    kDirectionRowHeight = 60,
  };

  QMEffectItemWindowMirror(LWindow& dialog, int id, LEffectMirror& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

private:
  LEffectMirror& mirror_;
};

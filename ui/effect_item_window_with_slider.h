// QMEffectItemWindowWithSlider: the panel of an effect that is one keyframed number: a
// label, a track bar, a number box and an add-keyframe button over the number's lane.
#pragma once

#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowWithSlider : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  enum : int {
    kAddKey = 100,
    kLabel = 101,
    kTrackBar = 102,
    kBox = 103,
    kEdit = 104,
    kCmTrackBar = 120,
    kCmInput = 121,
    kCmDeleteKeys = 122,
    kCmFocus = 300,
  };

  QMEffectItemWindowWithSlider(LWindow& dialog, int id, LEffectItemT<double>& item,
                               const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  const LAnimationKey<double>* GetSelectedKey() const { return row_.selected; }

private:
  LEffectItemT<double>& value_;
  QMEffectValueRow row_;
};

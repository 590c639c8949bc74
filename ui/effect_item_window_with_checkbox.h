// QMEffectItemWindowWithCheckbox: the panel of an effect that is only switched on or off:
// a check box and an add-keyframe button over the switch's lane. Panels with more beside
// their switch (mirror) derive with their own control ids.
#pragma once

#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"

class QMEffectItemWindowWithCheckbox : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  enum : int { kAddKey = 100, kCheckBox = 105, kCmDeleteKeys = 122 };

  QMEffectItemWindowWithCheckbox(LWindow& dialog, int id, LEffectItemT<bool>& item,
                                 const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameMouseDown(int x, int y) override { EvKeyFrameMouseDownT<bool>(x, y); }
  void EvKeyFrameMouseMove(int x, int y) override { EvKeyFrameMouseMoveT<bool>(x, y); }
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  const LAnimationKey<bool>* GetSelectedKey() const { return selected_; }

protected:
  struct Controls {
    int addKey, checkBox, deleteKeys;
    // Null: "Enable" and the effect's name.
    const char* caption;
  };
  // The switch onOff is a part of the effect.
  QMEffectItemWindowWithCheckbox(LWindow& dialog, int id, LEffectItem& effect, LEffectItemT<bool>& onOff,
                                 const LVideoTimeLineControl& timeline, const Controls& controls);

  LEffectItemT<bool>& onOff_;
  const Controls controls_;

private:
  LAnimationKey<bool>* selected_ = nullptr;
};

// QMSoundEffectItemWindowAmplify: the amplify effect's panel, the one sound panel whose
// parameter is keyframed: an add-key button, the label, a slider and an integer number box
// over the gain's lane, edited as the keyframed value rows are.
#pragma once

#include "llib/effects/sound_effect_records.h"
#include "ui/effect_sound_item_window_base.h"
#include "ui/effect_value_row.h"

class QMSoundEffectItemWindowAmplify : public QMEffectSoundItemWindowBase {
public:
  enum : int {
    kAddKey = 2000,
    kLabel = 2001,
    kSlider = 2002,
    kBox = 2003,
    kEdit = 2004,
    kCmSlider = 3001,
    kCmBox = 3002,
    kCmDeleteKeys = 3003,
    kCmFocus = 4000,
  };
  // The range the controls offer and the lane spans; the stored gain may reach 0.
  static constexpr int kMinimum = 1;
  static constexpr int kMaximum = 400;

  QMSoundEffectItemWindowAmplify(LWindow& dialog, int id, LSoundEffectAmplify& item,
                                 const LVideoTimeLineControl& ruler);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;

  const LAnimationKey<double>* GetSelectedKey() const { return row_.selected; }

private:
  LSoundEffectAmplify& amplify_;
  QMEffectValueRow row_;
};

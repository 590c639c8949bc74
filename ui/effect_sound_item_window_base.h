// QMEffectSoundItemWindowBase: the base of the sound-effect panels whose parameters are
// not keyframed: the background, a separator under each parameter row, and lanes that say
// the parameter can't be animated. The derived panel adds its controls and shows its values.
#pragma once

#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"

class QMEffectSoundItemWindowBase : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  QMEffectSoundItemWindowBase(LWindow& dialog, int id, const LVideoTimeLineControl& timeline, int parameterCount,
                              LEffectItem& item)
      : QMEffectItemWindowBase(dialog, id, timeline, parameterCount, item) {}

  void InitPanel() override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void PaintBackground(LPaintContext& ctx) override;
};

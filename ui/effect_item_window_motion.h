// QMEffectItemWindowMotion: the panel of "Motion": four value rows (horizontal and vertical
// offset in percent, rotation in whole degrees, scale shown in percent) and the widget that
// drags the picture, its rotation and its scale over the preview. The decimal boxes step by
// -0.1: their up arrow lowers the value.
#pragma once

#include <array>

#include "llib/effects/geometry_effect_records.h"
#include "llib/gui/paint_background.h"
#include "ui/effect_item_widget_motion.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowMotion : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  static constexpr QMEffectValueRowIds kHorizontal{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013};
  static constexpr QMEffectValueRowIds kVertical{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014};
  static constexpr QMEffectValueRowIds kRotation{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};
  static constexpr QMEffectValueRowIds kScale{2050, 2051, 2052, 3012, 2053, 3011, 4003, 3016};

  QMEffectItemWindowMotion(LWindow& dialog, int id, LEffectMotion& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  void EvPositionChange(double percent) override;
  QMWidgetBase* GetWidget() override { return &widget_; }
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  QMEffectValueRow& GetRow(int index) { return *rows_[size_t(index)]; }
  QMEffectItemWidgetMotion& GetMotionWidget() { return widget_; }

private:
  QMEffectValueRow horizontal_;
  QMEffectValueRow vertical_;
  QMEffectValueRow rotation_;
  QMEffectValueRow scale_;
  std::array<QMEffectValueRow*, 4> rows_;
  QMEffectItemWidgetMotion widget_;
};

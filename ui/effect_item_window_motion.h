// QMEffectItemWindowMotion: the panel of "Motion": four value rows (horizontal and vertical
// offset in percent, rotation in whole degrees, scale shown in percent) and the widget that
// drags the picture, its rotation and its scale over the preview. The decimal boxes step by
// -0.1: their up arrow lowers the value.
#pragma once


#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_widget_motion.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowMotion : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kHorizontal{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013};
  static constexpr QMEffectValueRowIds kVertical{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014};
  static constexpr QMEffectValueRowIds kRotation{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};
  static constexpr QMEffectValueRowIds kScale{2050, 2051, 2052, 3012, 2053, 3011, 4003, 3016};

  QMEffectItemWindowMotion(LWindow& dialog, int id, LEffectMotion& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetMotion& GetMotionWidget() { return widget_; }

private:
  QMEffectValueRow horizontal_;
  QMEffectValueRow vertical_;
  QMEffectValueRow rotation_;
  QMEffectValueRow scale_;
  QMEffectItemWidgetMotion widget_;
};

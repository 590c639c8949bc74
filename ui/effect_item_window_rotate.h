// QMEffectItemWindowRotate: the panel of "Rotate": value rows for the turns about the
// vertical and horizontal axes and in the picture's plane (0..360 degrees), and the widget
// that drags them on three ellipses over the preview.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_widget_rotate.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowRotate : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kVertical{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013};
  static constexpr QMEffectValueRowIds kHorizontal{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014};
  static constexpr QMEffectValueRowIds kRotation{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};

  QMEffectItemWindowRotate(LWindow& dialog, int id, LEffectRotate& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetRotate& GetRotateWidget() { return widget_; }

private:
  QMEffectValueRow vertical_;
  QMEffectValueRow horizontal_;
  QMEffectValueRow rotation_;
  QMEffectItemWidgetRotate widget_;
  int labelWidth_ = 0;
};

// QMEffectItemWindowScale: the panel of "Scale": value rows for the width and height
// factors, shown and typed in percent (0..300), and the widget that drags them over the
// preview.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_widget_scale.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowScale : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kWidth{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3005};
  static constexpr QMEffectValueRowIds kHeight{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3006};

  QMEffectItemWindowScale(LWindow& dialog, int id, LEffectScale& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetScale& GetScaleWidget() { return widget_; }

private:
  QMEffectValueRow width_;
  QMEffectValueRow height_;
  QMEffectItemWidgetScale widget_;
};

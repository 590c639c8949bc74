// QMEffectItemWindowPosition: the panel of "Position": value rows for the horizontal and
// vertical offset in percent of the frame, and the widget that drags the picture's frame
// over the preview.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_widget_position.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowPosition : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kHorizontal{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3005};
  static constexpr QMEffectValueRowIds kVertical{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3006};

  QMEffectItemWindowPosition(LWindow& dialog, int id, LEffectPosition& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetPosition& GetPositionWidget() { return widget_; }

private:
  QMEffectValueRow horizontal_;
  QMEffectValueRow vertical_;
  QMEffectItemWidgetPosition widget_;
};

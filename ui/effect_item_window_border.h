// QMEffectItemWindowBorder: the panel of "Border": value rows for the width (a fraction of
// the picture's smaller side, three decimals) and the colour's red, green and blue, a swatch
// of the colour at the position that opens the colour picker, and the widget that drags the
// border's inner edge over the preview.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_item_widget_border.h"
#include "ui/effect_item_window_colour_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowBorder : public QMEffectItemWindowColourRows {
public:
  static constexpr QMEffectValueRowIds kWidth{2050, 2051, 2052, 3002, 2053, 3001, 4001, 3010};
  static constexpr QMEffectValueRowIds kRed{2000, 2001, 2002, 3004, 2003, 3003, 4002, 3011};
  static constexpr QMEffectValueRowIds kGreen{2010, 2011, 2012, 3006, 2013, 3005, 4003, 3012};
  static constexpr QMEffectValueRowIds kBlue{2040, 2041, 2042, 3008, 2043, 3007, 4004, 3013};
  static constexpr int kSwatch = 2055;

  QMEffectItemWindowBorder(LWindow& dialog, int id, LEffectBorder& item, const LVideoTimeLineControl& timeline);

  void EvWidgetChanged(QMWidgetBase& widget) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetBorder& GetBorderWidget() { return widget_; }

private:
  QMEffectValueRow width_;
  QMEffectValueRow red_;
  QMEffectValueRow green_;
  QMEffectValueRow blue_;
  QMEffectItemWidgetBorder widget_;
};

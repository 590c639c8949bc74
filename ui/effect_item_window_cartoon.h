// QMEffectItemWindowCartoon: the panel of "Cartoon": value rows with whole-number boxes for
// the number of colours, the edges and the detail.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowCartoon : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kColours{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013};
  static constexpr QMEffectValueRowIds kEdges{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014};
  static constexpr QMEffectValueRowIds kDetail{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};

  QMEffectItemWindowCartoon(LWindow& dialog, int id, LEffectCartoon& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;

private:
  QMEffectValueRow colours_;
  QMEffectValueRow edges_;
  QMEffectValueRow detail_;
};

// QMEffectItemWindowFisheye: the panel of "Fisheye": two compact rows, strength and scale,
// each an add-keyframe button, a label and a track bar that edits the value itself.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowFisheye : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kStrength{2000, 2001, 2002, 3000, -1, -1, -1, 3002};
  static constexpr QMEffectValueRowIds kScale{2003, 2004, 2005, 3001, -1, -1, -1, 3003};

  QMEffectItemWindowFisheye(LWindow& dialog, int id, LEffectFisheye& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;

private:
  QMEffectValueRow strength_;
  QMEffectValueRow scale_;
};

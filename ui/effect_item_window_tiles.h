// QMEffectItemWindowTiles: the panel of "Tiles": value rows for the tile count and the
// padding between tiles, and a list of the tile shape, which holds for the whole clip.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowTiles : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kCount{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3005};
  static constexpr QMEffectValueRowIds kPadding{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3006};
  static constexpr int kShapeList = 2010;
  static constexpr int kShapeLabel = 2011;
  static constexpr int kCmShape = 3007;
  static constexpr int kShapeRowHeight = 60;

  QMEffectItemWindowTiles(LWindow& dialog, int id, LEffectTiles& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  // The list follows the shape too, unless its menu is open.
  void EvPositionChange(double percent) override;
  // A chosen shape is an edit but no undo point of its own.
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

private:
  LEffectTiles& tiles_;
  QMEffectValueRow count_;
  QMEffectValueRow padding_;
};

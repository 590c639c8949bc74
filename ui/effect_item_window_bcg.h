// QMEffectItemWindowBCG: the panel of "Brightness / Contrast / Gamma": three value rows,
// brightness and contrast in integer boxes, gamma in a decimal box.
#pragma once


#include "llib/effects/colour_effect_records.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowBCG : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kBrightness{2000, 2001, 2002, 3001, 2003, 3002, 4001, 3007};
  static constexpr QMEffectValueRowIds kContrast{2005, 2006, 2007, 3003, 2008, 3004, 4002, 3008};
  static constexpr QMEffectValueRowIds kGamma{2010, 2011, 2012, 3005, 2013, 3006, 4003, 3009};

  QMEffectItemWindowBCG(LWindow& dialog, int id, LEffectBCG& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;


private:
  QMEffectValueRow brightness_;
  QMEffectValueRow contrast_;
  QMEffectValueRow gamma_;
};

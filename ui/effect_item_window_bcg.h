// QMEffectItemWindowBCG: the panel of "Brightness / Contrast / Gamma": three value rows,
// brightness and contrast in integer boxes, gamma in a decimal box.
#pragma once

#include <array>

#include "llib/effects/colour_effect_records.h"
#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowBCG : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  static constexpr QMEffectValueRowIds kBrightness{2000, 2001, 2002, 3001, 2003, 3002, 4001, 3007};
  static constexpr QMEffectValueRowIds kContrast{2005, 2006, 2007, 3003, 2008, 3004, 4002, 3008};
  static constexpr QMEffectValueRowIds kGamma{2010, 2011, 2012, 3005, 2013, 3006, 4003, 3009};

  QMEffectItemWindowBCG(LWindow& dialog, int id, LEffectBCG& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  QMEffectValueRow& GetRow(int index) { return *rows_[size_t(index)]; }

private:
  QMEffectValueRow brightness_;
  QMEffectValueRow contrast_;
  QMEffectValueRow gamma_;
  std::array<QMEffectValueRow*, 3> rows_;
};

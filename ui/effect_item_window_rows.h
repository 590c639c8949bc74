// QMEffectItemWindowRows: a panel made of value rows (`QMEffectValueRow`), one per lane in
// order: the lanes' drawing and menus, the selected keys, the position shown and the rows'
// commands are the rows'; the panel gives its rows and lays them out.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_value_row.h"

class LGuiColor;
class QMColorPickerControl;

class QMEffectItemWindowRows : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  using QMEffectItemWindowBase::QMEffectItemWindowBase;

  void InitPanel() override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  QMEffectValueRow& GetRow(int index) { return *rows_[size_t(index)]; }

protected:
  // The rows in lane order, each row's item the parameter of its lane; called by the
  // panel's constructor.
  void SetRows(std::initializer_list<QMEffectValueRow*> rows);
  // The row whose command it was, after it acted; null when none took it.
  QMEffectValueRow* RowCommand(int id);

  // The widest caption of the rows and of the other labels, plus 4.
  int LabelWidth(std::initializer_list<int> otherLabels = {});
  // The rows one under the other from y + 3, each 4 pixels down and 56 high: the label
  // column labelWidth wide, the track bar trackBarGap right of it and ending 148 short of
  // the right edge, the box right of it, the add button at the edge. Returns the y under
  // the last row.
  int LayoutValueRows(int y, int width, int labelWidth, int trackBarGap = 6);
  // Each row shows its value and applies it as if typed; the dialog hears once, after all
  // are in the effect, and only when one changed.
  void TakeTogether(std::initializer_list<std::pair<QMEffectValueRow*, double>> values) {
    TakeTogether(std::vector<std::pair<QMEffectValueRow*, double>>(values));
  }
  void TakeTogether(const std::vector<std::pair<QMEffectValueRow*, double>>& values);
  // A grey line below pixels under the last row's lane.
  void PaintLineUnderRows(LPaintContext& ctx, int below);

  // A colour held by three rows (0..255 each) and shown in a swatch.
  struct ColourRows {
    QMEffectValueRow& red;
    QMEffectValueRow& green;
    QMEffectValueRow& blue;
    QMColorPickerControl& swatch;
  };
  // The swatch shows the rows' colour at the position, each channel truncated into the
  // high byte of its 16 bits.
  void ShowColour(const ColourRows& colour);
  // Opens the picker on the swatch's colour; on OK the swatch and the rows take it: keys at
  // the position when the effect is animated, else the constants. False on Cancel.
  bool PickColourInto(const ColourRows& colour);
  // The desktop's picker; false on Cancel.
  virtual bool PickColour(LGuiColor& colour);

  std::vector<QMEffectValueRow*> rows_;
};

// QMEffectItemWindowRows: a panel made of value rows (`QMEffectValueRow`), one per lane in
// order: the lanes' drawing and menus, the selected keys, the position shown and the rows'
// commands are the rows'; the panel gives its rows and lays them out.
#pragma once

#include <initializer_list>
#include <vector>

#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_value_row.h"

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

  std::vector<QMEffectValueRow*> rows_;
};

// The value-row panels of Two-Tone, Vignette, Tiles, Cartoon and Fisheye as tables: each
// row's ids, caption, range, decimals and commands, each panel's extra height, and where
// the rows' controls lie.
#include "ui/effect_item_window_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/effect_item_window_cartoon.h"
#include "ui/effect_item_window_fisheye.h"
#include "ui/effect_item_window_tiles.h"
#include "ui/effect_item_window_two_tone.h"
#include "ui/effect_item_window_vignette.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

struct RowCase {
  QMEffectValueRowIds ids;
  const char* caption;
  double minimum, maximum;
  // The box's text for the start value; empty for a row without a box.
  const char* shown;
};

struct PanelCase {
  const char* name;
  int extraHeight;
  std::vector<RowCase> rows;
};

const PanelCase kPanels[] = {
    {"TwoTone",
     37,
     {{{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3007}, "Red A:", 0, 255, "0.00"},
      {{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3008}, "Green A:", 0, 255, "0.00"},
      {{2010, 2011, 2012, 3006, 2013, 3005, 4002, 3009}, "Blue A:", 0, 255, "0.00"},
      {{2017, 2018, 2019, 3011, 2020, 3010, 4003, 3016}, "Red B:", 0, 255, "255.00"},
      {{2022, 2023, 2024, 3013, 2025, 3012, 4004, 3017}, "Green B:", 0, 255, "255.00"},
      {{2027, 2028, 2029, 3015, 2030, 3014, 4005, 3018}, "Blue B:", 0, 255, "255.00"}}},
    {"Vignette",
     62,
     {{{2055, 2056, 2057, 3002, 2058, 3001, 4003, 3011}, "Strength:", 0, 3, "0.50"},
      {{2050, 2051, 2052, 3004, 2053, 3003, 4004, 3012}, "Width:", 0, 0.5, "0.20"},
      {{2000, 2001, 2002, 3006, 2003, 3005, 4000, 3013}, "Red:", 0, 255, "0.00"},
      {{2010, 2011, 2012, 3008, 2013, 3007, 4001, 3014}, "Green:", 0, 255, "0.00"},
      {{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015}, "Blue:", 0, 255, "0.00"}}},
    {"Tiles",
     60,
     {{{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3005}, "Count:", 1, 100, "20.00"},
      {{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3006}, "Padding:", 0, 0.5, "0.00"}}},
    {"Cartoon",
     0,
     {{{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013}, "Colors:", 1, 64, "11"},
      {{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014}, "Edges:", 1, 256, "58"},
      {{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015}, "Detail:", 0, 8, "5"}}},
    {"Fisheye",
     0,
     {{{2000, 2001, 2002, 3000, -1, -1, -1, 3002}, "Strength:", -10, 10, ""},
      {{2003, 2004, 2005, 3001, -1, -1, -1, 3003}, "Scale:", 0.4, 1, ""}}},
};

bool SameIds(const QMEffectValueRowIds& a, const QMEffectValueRowIds& b) {
  return a.add == b.add && a.label == b.label && a.trackBar == b.trackBar && a.trackBarCommand == b.trackBarCommand &&
         a.box == b.box && a.inputCommand == b.inputCommand && a.focusCommand == b.focusCommand &&
         a.deleteCommand == b.deleteCommand;
}

class RowPanels : public qmtest::EffectPanelTest {
protected:
  QMEffectItemWindowRows& Make(const std::string& name) {
    std::unique_ptr<QMEffectItemWindowRows> panel;
    if (name == "TwoTone") panel = std::make_unique<QMEffectItemWindowTwoTone>(dialog_, 700, twoTone_, ruler_);
    if (name == "Vignette") panel = std::make_unique<QMEffectItemWindowVignette>(dialog_, 700, vignette_, ruler_);
    if (name == "Tiles") panel = std::make_unique<QMEffectItemWindowTiles>(dialog_, 700, tiles_, ruler_);
    if (name == "Cartoon") panel = std::make_unique<QMEffectItemWindowCartoon>(dialog_, 700, cartoon_, ruler_);
    if (name == "Fisheye") panel = std::make_unique<QMEffectItemWindowFisheye>(dialog_, 700, fisheye_, ruler_);
    EXPECT_NE(panel, nullptr) << name;
    return Host(std::move(panel));
  }

  LEffectTwoTone twoTone_;
  LEffectVignette vignette_;
  LEffectTiles tiles_;
  LEffectCartoon cartoon_;
  LEffectFisheye fisheye_;
};

// The rows as the tables give them; a track bar at its end reaches the row's maximum
// through the row's own command, and nothing else.
TEST_F(RowPanels, EachPanelHasItsRows) {
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.name);
    QMEffectItemWindowRows& panel = Make(c.name);
    ASSERT_EQ(panel.GetParameterCount(), int(c.rows.size()));
    EXPECT_EQ(panel.extraHeight, c.extraHeight);
    EXPECT_EQ(panel.GetTotalHeight(), int(c.rows.size()) * 60 + 71 + c.extraHeight);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const RowCase& r = c.rows[i];
      SCOPED_TRACE(r.caption);
      QMEffectValueRow& row = panel.GetRow(int(i));
      EXPECT_TRUE(SameIds(row.ids, r.ids));
      EXPECT_EQ(panel.GetEffectItemAtIndex(int(i)), &row.item);
      EXPECT_EQ(qmtest::ControlText(panel, r.ids.label), r.caption);
      EXPECT_DOUBLE_EQ(row.item.GetMinimum(), r.minimum);
      EXPECT_DOUBLE_EQ(row.item.GetMaximum(), r.maximum);
      if (r.ids.box >= 0) EXPECT_EQ(qmtest::ControlText(panel, r.ids.box + 1), r.shown);
      EXPECT_EQ(panel.FindControlHandle(r.ids.box + 1) != nullptr, r.ids.box >= 0);
      std::vector<double> before;
      for (size_t j = 0; j < c.rows.size(); ++j) before.push_back(panel.GetRow(int(j)).item.GetConstant());
      panel.TBSetPosition(r.ids.trackBar, QMEffectValueRow::kSteps);
      panel.Command(r.ids.trackBarCommand, 0);
      EXPECT_DOUBLE_EQ(row.item.GetConstant(), r.maximum);
      for (size_t j = 0; j < c.rows.size(); ++j)
        if (j != i) EXPECT_DOUBLE_EQ(panel.GetRow(int(j)).item.GetConstant(), before[j]);
      row.item.SetConstant(before[i]);
    }
    panel.BubbleTipHide();
    Drop();
  }
}

// Each row's label, track bar, box and button lie left to right inside the panel, below
// the row before; the labels end in one column.
TEST_F(RowPanels, LayoutPutsEachRowUnderTheOneBefore) {
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.name);
    QMEffectItemWindowRows& panel = Make(c.name);
    int lastBottom = 0, labelRight = -1;
    for (const RowCase& r : c.rows) {
      SCOPED_TRACE(r.caption);
      RECT label, bar, add;
      panel.GetControlRectPixels(r.ids.label, label);
      panel.GetControlRectPixels(r.ids.trackBar, bar);
      panel.GetControlRectPixels(r.ids.add, add);
      EXPECT_GE(label.top, lastBottom - 3);
      EXPECT_LE(label.right, bar.left);
      EXPECT_GT(bar.right - bar.left, 100) << "the track bar gets the row's width";
      EXPECT_LE(bar.right, add.left);
      EXPECT_EQ(add.right, kPanelWidth - 4);
      if (r.ids.box >= 0) {
        RECT box;
        panel.GetControlRectPixels(r.ids.box + 1, box);
        EXPECT_LE(bar.right, box.left);
        EXPECT_LE(box.right, add.left);
      }
      if (labelRight >= 0) EXPECT_EQ(label.right, labelRight);
      labelRight = label.right;
      lastBottom = std::max(label.bottom, bar.bottom);
    }
    qmtest::KeepScreenshot(dialog_, std::string("effect_panel_") + c.name);
    Drop();
  }
}

}  // namespace

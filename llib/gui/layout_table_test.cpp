/*
 * Checks the arithmetic of a layout table against controls in a real window. The first test runs a
 * list of cases: each builds a table, compares its minimum size, lays it out in a given rectangle
 * and reads the controls' pixels back. The second follows one nested table through layout, hiding
 * and reuse. The order is the same throughout: StartTable, rows, EndTable, then the minimums, and
 * Layout before a position is read.
 */
#include "llib/gui/layout_table.h"

#include <gtest/gtest.h>

#include "llib/gui/test_control_window.h"

namespace {

using platform::ui::Rect;

class LayoutTableTest : public qmtest::ControlTest {
public:
  // A static text for each control id the table places.
  LGUILayoutControl* Control(LGUILayoutTable& table, int id, int w, int h, int wx = 0, int wy = 0,
                             LGUILayoutHAlign ax = kLGUILayoutHCenter,
                             LGUILayoutVAlign ay = kLGUILayoutVCenter) {
    // Made on first use; an id that already has a control keeps it.
    if (!window_.FindControlHandle(id)) window_.AddStatic(id, "", 0, 0, 1);
    return table.AddControl(id, w, h, wx, wy, ax, ay);
  }
  Rect At(int id) {
    int x = 0, y = 0, w = 0, h = 0;
    window_.GetControlPixels(id, x, y, w, h);
    return {x, y, w, h};
  }
};

TEST_F(LayoutTableTest, TablesMeasureAndShareWhatIsLeftByWeight) {
  struct Expect {
    int id;
    Rect at;
  };
  struct Case {
    const char* what;
    void (*build)(LayoutTableTest&, LGUILayoutTable&);
    int minW, minH;
    Rect layout;
    std::vector<Expect> expected;
  };
  const Case cases[] = {
      {"a control between two 3-pixel spaces: 34 wide, fixed columns",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         // 3 + 28 + 3 = 34. With no weights the other 66 of the 100 pixels stay unused and the
         // control keeps x 3.
         table.StartRow();
         table.AddHSpace(3);
         t.Control(table, 3101, 28, 20, 0, 0, kLGUILayoutLeft, kLGUILayoutTop);
         table.AddHSpace(3);
         table.EndRow();
       },
       34,
       20,
       {0, 0, 100, 20},
       {{3101, {3, 0, 28, 20}}}},
      {"elastic rows around a fixed one; the odd pixel goes to the lower",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         // Of 81 pixels the fixed rows take 20 + 10, leaving 51 for two equal weights: 25 and 26.
         // The controls land at y 25 and 25 + 20 + 26 = 71.
         table.AddVSpaceRowElastic(0, 100);
         table.StartRow();
         t.Control(table, 3102, 50, 20, 1, 0);
         table.EndRow();
         table.AddVSpaceRowElastic(0, 100);
         table.StartRow();
         t.Control(table, 3103, 50, 10, 1, 0);
         table.EndRow();
       },
       50,
       30,
       {0, 0, 50, 81},
       {{3102, {0, 25, 50, 20}}, {3103, {0, 71, 50, 10}}}},
      {"a weighted control takes its whole slot",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         table.StartRow();
         t.Control(table, 3104, 60, 20, 5000, 0);
         table.EndRow();
       },
       60,
       20,
       {10, 5, 200, 20},
       {{3104, {10, 5, 200, 20}}}},
      {"a fixed control is centred in its slot",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         table.StartRow();
         // The offsets are (200 - 96) / 2 = 52 and (48 - 16) / 2 = 16.
         t.Control(table, 3105, 96, 16);
         t.Control(table, 3112, 0, 48);  // makes the row 48 high
         table.EndRow();
         table.AddVSpaceRow(0);
         table.StartRow();
         table.AddHSpace(200);  // makes the column 200 wide
         table.EndRow();
       },
       200,
       48,
       {0, 0, 200, 48},
       {{3105, {52, 16, 96, 16}}}},
      {"right and bottom alignment",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         table.StartRow();
         // The 50-wide control below sets the column and the 40-high one beside it sets the row,
         // so x = 50 - 30 and y = 40 - 10.
         t.Control(table, 3106, 30, 10, 0, 0, kLGUILayoutRight, kLGUILayoutBottom);
         t.Control(table, 3110, 10, 40);
         table.EndRow();
         table.StartRow();
         t.Control(table, 3111, 50, 5);
         table.EndRow();
       },
       60,
       45,
       {0, 0, 60, 45},
       {{3106, {20, 30, 30, 10}}}},
      {"a span wider than both its columns raises only the later boundary",
       [](LayoutTableTest& t, LGUILayoutTable& table) {
         table.StartRow();
         t.Control(table, 3107, 20, 10, 1, 1);
         t.Control(table, 3108, 30, 10, 1, 1);
         table.EndRow();
         table.StartRow();
         // The columns need 20 + 30 = 50 and the span needs 80, so the second boundary moves from
         // 50 to 80: the first column stays 20 wide and the second grows to 60.
         t.Control(table, 3109, 80, 10, 1, 1)->spanX = 2;
         table.EndRow();
       },
       80,
       20,
       {0, 0, 80, 20},
       {{3107, {0, 0, 20, 10}}, {3108, {20, 0, 60, 10}}, {3109, {0, 10, 80, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LGUILayoutTable table;
    table.StartTable(window_);
    c.build(*this, table);
    table.EndTable(window_);
    EXPECT_EQ(table.minWidth, c.minW);
    EXPECT_EQ(table.minHeight, c.minH);
    table.Layout(window_, c.layout.x, c.layout.y, c.layout.width, c.layout.height);
    for (const Expect& e : c.expected) EXPECT_EQ(At(e.id), e.at) << e.id;
  }
}

TEST_F(LayoutTableTest, NestedTablesAreCellsAndStartTableEmpties) {
  auto* inner = new LGUILayoutTable;
  inner->StartTable(window_);
  inner->StartRow();
  Control(*inner, 3201, 40, 10, 1, 0);
  Control(*inner, 3202, 40, 10, 1, 0);
  inner->EndRow();
  inner->EndTable(window_);
  // The weights of the two columns add up, 1 + 1.
  EXPECT_EQ(inner->weightX, 2);

  LGUILayoutTable outer;
  outer.StartTable(window_);
  Control(outer, 3203, 10, 10);  // no row open: kept out
  outer.StartRow();
  outer.AddHSpaceStandard();
  outer.AddTable(inner)->weightX = 1;
  outer.EndRow();
  outer.EndTable(window_);
  // The standard space gives 10 and the inner table 40 + 40.
  EXPECT_EQ(outer.minWidth, 90);
  EXPECT_EQ(outer.GetColumnCount(), 2);
  // The space keeps its 10 pixels; the other 180 go to the inner table, whose equal weights make
  // 90 each.
  outer.Layout(window_, 0, 0, 190, 10);
  EXPECT_EQ(At(3201), (Rect{10, 0, 90, 10}));
  EXPECT_EQ(At(3202), (Rect{100, 0, 90, 10}));

  window_.ShowControl(3201, true);
  window_.ShowControl(3202, true);
  EXPECT_TRUE(outer.IsVisible(window_));
  // Hiding the outer table has to reach controls that belong to the nested one.
  outer.SetVisible(window_, false);
  EXPECT_FALSE(window_.IsControlVisible(3201));
  EXPECT_FALSE(outer.IsVisible(window_));
  outer.SetVisible(window_, true);
  EXPECT_TRUE(window_.IsControlVisible(3202));

  // Starting again drops the old rows, so the minimum falls back to 0.
  outer.StartTable(window_);
  outer.EndTable(window_);
  EXPECT_EQ(outer.GetRowCount(), 0);
  EXPECT_EQ(outer.minWidth, 0);
  outer.EndRow();  // none open: nothing

  LGUILayoutTable spacers;
  spacers.StartTable(window_);
  spacers.AddVSpaceRow(10);
  spacers.StartRow();
  spacers.AddHSpace(5);
  spacers.EndRow();
  spacers.EndTable(window_);
  // Spacers have no control that could be visible, yet they still count towards the minimum size.
  EXPECT_FALSE(spacers.IsVisible(window_));
  EXPECT_EQ(spacers.minHeight, 10);
}

}  // namespace

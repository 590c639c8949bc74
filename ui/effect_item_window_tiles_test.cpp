/*
 * Checks the tiles panel's value limits, its shape list and the layout of that list. Edits go in
 * through typed text or a chosen list entry, and results are read from the item, the controls and
 * the messages the dialog received. Message 10 counts as an edit and message 14 as an undo point.
 */
#include "ui/effect_item_window_tiles.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Tiles = QMEffectItemWindowTiles;

class TilesPanel : public qmtest::EffectPanelTest {
protected:
  Tiles& Panel() { return Host(std::make_unique<Tiles>(dialog_, 700, item_, ruler_)); }
  // Setting the selection is followed by the list's command, which is what makes the panel read
  // the entry and store it in the item.
  void Choose(Tiles& panel, int index) {
    panel.PDLSetCurSel(Tiles::kShapeList, index);
    panel.Command(Tiles::kCmShape, 0);
  }
  LEffectTiles item_;
};

TEST_F(TilesPanel, ACountOfHundredFiftyReadsAsHundred) {
  Tiles& panel = Panel();
  qmtest::TypeInto(panel, Tiles::kCount.box + 1, "150");
  // The typed 150 is pulled down to the upper limit and stored, besides raising the tip.
  EXPECT_DOUBLE_EQ(item_.count.GetConstant(), 100);
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 1.00 and 100.00");
  panel.BubbleTipHide();
}

TEST_F(TilesPanel, TheShapeHoldsForTheWholeClipWithoutAnUndoPoint) {
  item_.padding.AddKeyUnique(0.2, 0.1);
  item_.padding.AddKeyUnique(0.8, 0.4);
  SetCursor(5000);
  Tiles& panel = Panel();
  EXPECT_EQ(panel.PDLGetCount(Tiles::kShapeList), 2);
  EXPECT_EQ(qmtest::ControlText(panel, Tiles::kShapeLabel), "Shape:");
  EXPECT_EQ(panel.PDLGetCurSel(Tiles::kShapeList), 0);
  Choose(panel, 1);
  EXPECT_EQ(item_.shape, LEffectTiles::kHexagon);
  EXPECT_EQ(item_.padding.GetKeys().GetCount(), 2) << "the shape is no keyframe";
  EXPECT_GE(dialog_.Count(10), 1);
  EXPECT_EQ(dialog_.Count(14), 0);

  // The list follows the item as the cursor moves, unless its menu is open.
  item_.shape = LEffectTiles::kRectangle;
  SetCursor(1000);
  panel.UiPositionChange();
  EXPECT_EQ(panel.PDLGetCurSel(Tiles::kShapeList), 0);
  // The item now says hexagon while the list still shows index 0, so the open menu can be seen to
  // hold the refresh back at 2000.
  item_.shape = LEffectTiles::kHexagon;
  auto* list = static_cast<QComboBox*>(qmtest::ControlWidget(panel, Tiles::kShapeList));
  ASSERT_NE(list, nullptr);
  list->showPopup();
  platform::ui::test::RunPendingEvents();
  ASSERT_TRUE(panel.PDLIsDropped(Tiles::kShapeList));
  SetCursor(2000);
  panel.UiPositionChange();
  EXPECT_EQ(panel.PDLGetCurSel(Tiles::kShapeList), 0);
  list->hidePopup();
  platform::ui::test::RunPendingEvents();
  // With the menu closed, the next position change brings the list to index 1.
  panel.UiPositionChange();
  EXPECT_EQ(panel.PDLGetCurSel(Tiles::kShapeList), 1);
  // Under the rows, as wide as the rows' track bar and box together.
  RECT shape, padding;
  panel.GetControlRectPixels(Tiles::kShapeList, shape);
  panel.GetControlRectPixels(Tiles::kPadding.trackBar, padding);
  EXPECT_GT(shape.top, padding.top);
  EXPECT_EQ(shape.left, padding.left);
  EXPECT_EQ(shape.right, kPanelWidth - 14);
}

}  // namespace

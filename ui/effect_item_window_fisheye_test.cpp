/*
 * Checks how a track bar writes to its value: as the constant while there are no keys, otherwise
 * into the selected key or a new one at the cursor. Bars run from 0 to 10000, and strength spans
 * -10 to 10 across them.
 */
#include "ui/effect_item_window_fisheye.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_value_mapping.h"
#include "ui/effect_panel_test_host.h"

namespace {

using Fisheye = QMEffectItemWindowFisheye;

class FisheyePanel : public qmtest::EffectPanelTest {
protected:
  Fisheye& Panel() { return Host(std::make_unique<Fisheye>(dialog_, 700, item_, ruler_)); }
  // Moves the bar and sends its command by hand, as one step of a drag; the end of a drag is the
  // separate kCmCommit.
  void Drag(Fisheye& panel, const QMEffectValueRowIds& row, int position) {
    panel.TBSetPosition(row.trackBar, position);
    panel.Command(row.trackBarCommand, 0);
  }
  LEffectFisheye item_;
};

TEST_F(FisheyePanel, WithoutKeysTheBarSetsTheConstantAndItsMiddleIsNoBulge) {
  Fisheye& panel = Panel();
  // Strength starts at 5: (5 + 10) / 20 * 10000 = 7500.
  EXPECT_EQ(panel.TBGetPosition(Fisheye::kStrength.trackBar), 7500);
  EXPECT_EQ(panel.TBGetPosition(Fisheye::kScale.trackBar), QMEffectValueToTB(0.8, 0.4, 1, 10000));
  Drag(panel, Fisheye::kStrength, 5000);
  EXPECT_DOUBLE_EQ(item_.strength.GetConstant(), 0);
  EXPECT_FALSE(item_.strength.IsAnimated());
  EXPECT_GE(dialog_.Count(10), 1);
  EXPECT_EQ(dialog_.Count(14), 0) << "the undo point comes at the end of the drag";
  panel.Command(QMEffectItemWindowBase::kCmCommit, 0);
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(FisheyePanel, AKeyIsAddedOnlyWhenTheBarLeavesTheValueAtTheCursor) {
  item_.strength.AddKeyUnique(0.1, -4);
  item_.strength.AddKeyUnique(0.9, 4);
  // Halfway between -4 at 0.1 and 4 at 0.9 the value is 0, which puts the bar at 5000.
  SetCursor(5000);  // far from both keys: value 0 there
  Fisheye& panel = Panel();
  EXPECT_EQ(panel.TBGetPosition(Fisheye::kStrength.trackBar), 5000);
  EXPECT_EQ(panel.GetRow(0).selected, nullptr);
  Drag(panel, Fisheye::kStrength, 5000);
  EXPECT_EQ(item_.strength.GetKeys().GetCount(), 2) << "the bar where the value puts it adds nothing";
  // 6000 / 10000 * 20 - 10 = 2, which differs from the value at the cursor, so a key is added.
  Drag(panel, Fisheye::kStrength, 6000);
  ASSERT_EQ(item_.strength.GetKeys().GetCount(), 3);
  EXPECT_DOUBLE_EQ(item_.strength.GetValue(0.5), 2);
  ASSERT_NE(panel.GetRow(0).selected, nullptr) << "the new key is selected";
  Drag(panel, Fisheye::kStrength, 7000);
  EXPECT_EQ(item_.strength.GetKeys().GetCount(), 3) << "the selected key takes the value";
  EXPECT_DOUBLE_EQ(item_.strength.GetValue(0.5), 4);

  // Moving the cursor moves the bars and leaves the effect alone.
  SetCursor(1000);
  // Position 1000 is fraction 0.1, the key of -4, so the bar goes to (-4 + 10) / 20 * 10000 =
  // 3000.
  panel.UiPositionChange();
  EXPECT_EQ(panel.TBGetPosition(Fisheye::kStrength.trackBar), QMEffectValueToTB(-4, -10, 10, 10000));
  EXPECT_EQ(item_.strength.GetKeys().GetCount(), 3);
  EXPECT_DOUBLE_EQ(item_.strength.GetValue(0.5), 4);
}

}  // namespace

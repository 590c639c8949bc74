/*
 * Tests the three-row panel by driving its track bars and number boxes as a user would, then
 * reading the boxes, the effect's parameters and the messages sent to the dialog. The rows share
 * one cursor and one item, so several tests check that an edit in one row leaves the others alone.
 * The last test saves a picture of the panel with its lanes.
 */
#include "ui/effect_item_window_bcg.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using BCG = QMEffectItemWindowBCG;

class BCGPanel : public qmtest::EffectPanelTest {
protected:
  BCG& Panel() { return Host(std::make_unique<BCG>(dialog_, 700, bcg_, ruler_)); }
  std::string Box(BCG& panel, const QMEffectValueRowIds& row) { return qmtest::ControlText(panel, row.box + 1); }
  // Moving the thumb is not enough: the row's command is what makes the panel read the new
  // position.
  void Drag(BCG& panel, const QMEffectValueRowIds& row, int position) {
    panel.TBSetPosition(row.trackBar, position);
    panel.Command(row.trackBarCommand, 0);
  }
  LEffectBCG bcg_;  // 128, 25, 1
};

TEST_F(BCGPanel, RowsShowTheirValuesAndTheTrackBarsFollow) {
  BCG& panel = Panel();
  EXPECT_EQ(Box(panel, BCG::kBrightness), "128");
  EXPECT_EQ(Box(panel, BCG::kContrast), "25");
  EXPECT_EQ(Box(panel, BCG::kGamma), "1.00");
  // Contrast runs from -100 to 100, so 25 is 125 / 200 of the way, or 6250 of 10000.
  EXPECT_EQ(panel.TBGetPosition(BCG::kContrast.trackBar), 6250);
  EXPECT_EQ(panel.GetTotalHeight(), 3 * 60 + 71);

  Drag(panel, BCG::kBrightness, 5000);
  EXPECT_EQ(Box(panel, BCG::kBrightness), "0");
  EXPECT_DOUBLE_EQ(bcg_.brightness.GetConstant(), 0);
  Drag(panel, BCG::kBrightness, 5249);  // -255 + 0.5249 x 510 = 12.699
  // The fraction is cut, not rounded, and the parameter takes the same whole number as the box.
  EXPECT_EQ(Box(panel, BCG::kBrightness), "12");
  EXPECT_DOUBLE_EQ(bcg_.brightness.GetConstant(), 12);
  // A drag only reports changes; the commit turns the whole of it into one undo point.
  EXPECT_EQ(dialog_.Count(14), 0);
  panel.Command(QMEffectItemWindowBase::kCmCommit, 0);
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(BCGPanel, AGammaOfSevenReadsAsTheMaximumAndTheTipShowsTheRange) {
  BCG& panel = Panel();
  qmtest::TypeInto(panel, BCG::kGamma.box + 1, "7");
  EXPECT_DOUBLE_EQ(bcg_.gamma.GetConstant(), 5);
  EXPECT_EQ(panel.TBGetPosition(BCG::kGamma.trackBar), 10000);
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetTitle(), "Invalid Number");
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.10 and 5.00");
  // Hidden first, so that the next check sees the tip raised by the new input.
  panel.BubbleTipHide();
  qmtest::TypeInto(panel, BCG::kBrightness.box + 1, "300");
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between -255 and 255.");
  EXPECT_DOUBLE_EQ(bcg_.brightness.GetConstant(), 255);
  panel.BubbleTipHide();
}

TEST_F(BCGPanel, TypingIntoARowWithoutKeysChangesItsConstantOnly) {
  bcg_.contrast.AddKey(0.5, 10);
  SetCursor(2000);
  BCG& panel = Panel();
  qmtest::TypeInto(panel, BCG::kBrightness.box + 1, "-40");
  EXPECT_DOUBLE_EQ(bcg_.brightness.GetConstant(), -40);
  EXPECT_FALSE(bcg_.brightness.IsAnimated());
  EXPECT_EQ(bcg_.contrast.GetKeys().GetFirst()->next, nullptr);
  dialog_.Take();
  qmtest::TypeInto(panel, BCG::kContrast.box + 1, "30");  // no key at the cursor: one is added
  // The cursor is at 0.2 and the only key, at 0.5, held 10 there before; the typed 30 goes into a
  // new key.
  EXPECT_DOUBLE_EQ(bcg_.contrast.GetValue(0.2), 30);
  EXPECT_GE(dialog_.Count(11), 1) << "keyed rows show the lanes";
  EXPECT_NE(panel.GetRow(1).selected, nullptr);
  // A key can be added only where the row has none at the cursor.
  EXPECT_TRUE(panel.IsControlEnabled(BCG::kBrightness.add));
  EXPECT_FALSE(panel.IsControlEnabled(BCG::kContrast.add));
}

TEST_F(BCGPanel, TheNearerOfTwoKeysOfARowIsSelected) {
  bcg_.gamma.AddKey(0.498, 2);
  // At pixels 498 and 501 both keys are within 3 of the cursor's 500, but they are 20 and 10 ms
  // away, so time decides.
  LAnimationKey<double>* nearer = bcg_.gamma.AddKey(0.501, 3);
  SetCursor(5000);
  BCG& panel = Panel();
  EXPECT_EQ(panel.GetRow(2).selected, nearer);
}

TEST_F(BCGPanel, WithKeyframesInItsLanes) {
  bcg_.brightness.AddKey(0.1, -200);
  bcg_.brightness.AddKey(0.6, 200);
  bcg_.contrast.AddKey(0.3, 80);
  bcg_.contrast.AddKey(0.9, -50);
  bcg_.gamma.AddKey(0.5, 4);
  SetCursor(3000);
  qmtest::Shape(ruler_, kStripWidth, 20, kClipLength, 0, kClipLength);
  Panel();
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const std::string path = qmtest::ArtifactsFolder() + "/effect_bcg_panel.png";
  ASSERT_TRUE(dialog_.GetWindowRef()->SaveImage(path));
  // Only the picture's size is checked, not its pixels.
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", path}).out, "800 330");
}

}  // namespace

/*
 * Checks that both swatches follow their own channels and that picking colour A leaves B alone.
 * Values enter by typing, by moving a track bar or through a picker with a set answer. They are
 * then compared in the item, the text boxes and the swatches, and the second test also looks at
 * the edit and undo messages.
 */
#include "ui/effect_item_window_two_tone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using TwoTone = QMEffectItemWindowTwoTone;

// The picker answers as the test says.
class AnsweredTwoTone : public TwoTone {
public:
  using TwoTone::TwoTone;
  bool answer = true;
  LGuiColor chosen = LGuiColor(10, 20, 30);

protected:
  bool PickColour(LGuiColor& colour) override {
    if (answer) colour = chosen;
    return answer;
  }
};

class TwoTonePanel : public qmtest::EffectPanelTest {
protected:
  AnsweredTwoTone& Panel() { return Host(std::make_unique<AnsweredTwoTone>(dialog_, 700, item_, ruler_)); }
  // Keeps edits (10) and undo points (14) in the order they were sent and drops other messages, so
  // a test can compare the whole sequence.
  std::vector<int> Edits() {
    std::vector<int> kept;
    for (int m : dialog_.Take())
      if (m == 10 || m == 14) kept.push_back(m);
    return kept;
  }
  LEffectTwoTone item_;
};

TEST_F(TwoTonePanel, TheSwatchesShowTheTruncatedChannelsInTheHighByte) {
  item_.redA.SetConstant(127.6);
  // Just below 4, this tells truncation from rounding: the swatch must hold 3 * 256 = 768, not
  // 1024.
  item_.blueB.SetConstant(3.99);
  TwoTone& panel = Panel();
  // The box keeps the fraction that the swatch drops.
  EXPECT_EQ(qmtest::ControlText(panel, TwoTone::kRedA.box + 1), "127.60");
  EXPECT_EQ(panel.GetSwatchA().GetColor().red, 127 * 256);
  EXPECT_EQ(panel.GetSwatchB().GetColor().blue, 3 * 256);
  EXPECT_EQ(panel.GetSwatchB().GetColor().green, 255 * 256);
  qmtest::TypeInto(panel, TwoTone::kGreenB.box + 1, "7");
  EXPECT_DOUBLE_EQ(item_.greenB.GetConstant(), 7);
  EXPECT_EQ(panel.GetSwatchB().GetColor().green, 7 * 256) << "a typed channel reaches its swatch";
  EXPECT_EQ(panel.GetSwatchA().GetColor().green, 0);
  // 10000 is the top of the track, so green A goes to 255. The command is then sent by hand to
  // make the panel read the new position.
  panel.TBSetPosition(TwoTone::kGreenA.trackBar, 10000);
  panel.Command(TwoTone::kGreenA.trackBarCommand, 0);
  EXPECT_EQ(panel.GetSwatchA().GetColor().green, 255 * 256) << "so does a dragged one";
  EXPECT_EQ(qmtest::ControlText(panel, TwoTone::kLabelA), "Color A:");
  EXPECT_EQ(qmtest::ControlText(panel, TwoTone::kLabelB), "Color B:");
  // The swatch row under the rows: label then swatch, A then B.
  RECT labelA, swatchA, labelB, swatchB, lastRow;
  panel.GetControlRectPixels(TwoTone::kLabelA, labelA);
  panel.GetControlRectPixels(TwoTone::kSwatchA, swatchA);
  panel.GetControlRectPixels(TwoTone::kLabelB, labelB);
  panel.GetControlRectPixels(TwoTone::kSwatchB, swatchB);
  panel.GetControlRectPixels(TwoTone::kBlueB.trackBar, lastRow);
  EXPECT_GE(swatchA.top, lastRow.bottom);
  EXPECT_EQ(swatchA.right - swatchA.left, 25);
  EXPECT_EQ(swatchA.left, labelA.right + 10);
  // The step of 41 counts from the swatch's left edge: 25 for the swatch itself and 16 of space
  // before label B.
  EXPECT_EQ(labelB.left, swatchA.left + 41);
  EXPECT_EQ(swatchB.left, labelB.right + 10);
  EXPECT_LE(swatchA.bottom, panel.GetTotalHeightPixels());
}

TEST_F(TwoTonePanel, ThePickerKeysColourAWhenAnyRowHasKeysAndACancelChangesNothing) {
  item_.greenB.AddKeyUnique(0.1, 40);  // only green B is keyed
  SetCursor(5000);
  AnsweredTwoTone& panel = Panel();
  panel.answer = false;
  panel.EvColorPickerClicked(panel.GetSwatchA());
  EXPECT_EQ(Edits(), std::vector<int>{});
  EXPECT_FALSE(item_.redA.IsAnimated());

  panel.answer = true;
  panel.chosen = LGuiColor(200, 150, 100);
  panel.EvColorPickerClicked(panel.GetSwatchA());
  // The edit must come before the undo point, and each is sent once for the three channels
  // together.
  EXPECT_EQ(Edits(), (std::vector<int>{10, 14}));
  const std::pair<const LEffectItemT<double>*, double> keyed[] = {
      {&item_.redA, 200}, {&item_.greenA, 150}, {&item_.blueA, 100}};
  for (auto [channel, value] : keyed) {
    ASSERT_EQ(channel->GetKeys().GetCount(), 1);
    // The key sits at the cursor, 5000 being half of the clip, and not at green B's key at 0.1.
    EXPECT_DOUBLE_EQ(channel->GetKeys().begin()->position, 0.5);
    EXPECT_DOUBLE_EQ(channel->GetValue(0.5), value);
  }
  EXPECT_FALSE(item_.redB.IsAnimated()) << "colour B is left alone";
  EXPECT_EQ(qmtest::ControlText(panel, TwoTone::kGreenA.box + 1), "150.00");
  EXPECT_EQ(panel.GetSwatchA().GetColor().red, 200 * 256);
}

}  // namespace

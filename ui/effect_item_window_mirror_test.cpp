/*
 * Drives the panel through its controls and commands, then checks item_, the controls and the
 * record that dialog_ keeps. dialog_.Take() empties that record, so a later count covers only what
 * followed it.
 */
#include "ui/effect_item_window_mirror.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Mirror = QMEffectItemWindowMirror;

class MirrorPanel : public qmtest::EffectPanelTest {
protected:
  Mirror& Panel() { return Host(std::make_unique<Mirror>(dialog_, 700, item_, ruler_)); }
  // Command reads the index back from the list, so the selection has to be set before the command
  // is sent.
  void Choose(Mirror& panel, int index) {
    panel.PDLSetCurSel(Mirror::kDirectionList, index);
    panel.Command(Mirror::kCmDirection, 0);
  }
  LEffectMirror item_;
};

TEST_F(MirrorPanel, ANewMirrorIsEnabledFromLeftToRight) {
  Mirror& panel = Panel();
  EXPECT_EQ(qmtest::ControlText(panel, Mirror::kEnabled), "Enabled");
  EXPECT_TRUE(panel.GetCheck(Mirror::kEnabled));
  char text[260] = {};
  panel.PDLGetText(Mirror::kDirectionList, text);
  EXPECT_STREQ(text, "Left to right");
  EXPECT_EQ(panel.PDLGetCount(Mirror::kDirectionList), 4);
  EXPECT_EQ(panel.GetTotalHeight(), 60 + 71 + 60);

  panel.SetCheck(Mirror::kEnabled, false);
  panel.Command(Mirror::kEnabled, 0);
  EXPECT_FALSE(item_.enabled.GetConstant());
  EXPECT_FALSE(item_.enabled.IsAnimated()) << "a switch without keys changes its constant";
}

TEST_F(MirrorPanel, TheDirectionIsNeverKeyedAndAnOpenListKeepsItsChoice) {
  // The key on the switch is there to show that choosing a direction neither adds nor removes one:
  // the count is still 1 afterwards.
  item_.enabled.AddKeyUnique(0.5, true);
  SetCursor(5000);
  Mirror& panel = Panel();
  Choose(panel, LEffectMirror::kTopToBottom);
  EXPECT_EQ(item_.direction, LEffectMirror::kTopToBottom);
  EXPECT_EQ(item_.enabled.GetKeys().GetCount(), 1);
  EXPECT_EQ(dialog_.Count(14), 1);

  // The effect changes without the panel being told. While the list is open a refresh leaves Top
  // to bottom selected; the first refresh after it closes shows Right to left.
  item_.direction = LEffectMirror::kRightToLeft;
  auto* list = static_cast<QComboBox*>(qmtest::ControlWidget(panel, Mirror::kDirectionList));
  ASSERT_NE(list, nullptr);
  list->showPopup();
  platform::ui::test::RunPendingEvents();
  ASSERT_TRUE(panel.PDLIsDropped(Mirror::kDirectionList));
  SetCursor(2000);
  panel.UiPositionChange();
  EXPECT_EQ(panel.PDLGetCurSel(Mirror::kDirectionList), LEffectMirror::kTopToBottom);
  list->hidePopup();
  platform::ui::test::RunPendingEvents();
  panel.UiPositionChange();
  EXPECT_EQ(panel.PDLGetCurSel(Mirror::kDirectionList), LEffectMirror::kRightToLeft);

  // With the ruler's length at zero, Command returns before it reads the list, so the direction
  // stays as it was.
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  dialog_.Take();
  Choose(panel, LEffectMirror::kBottomToTop);
  EXPECT_EQ(item_.direction, LEffectMirror::kRightToLeft) << "a clip of no length takes no command";
  EXPECT_TRUE(dialog_.Take().empty());
}

}  // namespace

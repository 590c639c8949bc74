#include "ui/effect_item_window_with_slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include <string>
#include <vector>

#include "llib/effects/one_parameter_effect_records.h"
#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

namespace ui = platform::ui;
using Slider = QMEffectItemWindowWithSlider;
using Messages = std::vector<int>;

class SliderPanel : public qmtest::EffectPanelTest {
protected:
  Slider& Panel() { return Host(std::make_unique<Slider>(dialog_, 700, saturation_, ruler_)); }
  std::string Box(Slider& panel) { return qmtest::ControlText(panel, Slider::kEdit); }
  void Type(Slider& panel, const char* text) { qmtest::TypeInto(panel, Slider::kEdit, text); }
  // The lane's one menu item: its text and whether it can be chosen; chosen when asked.
  std::pair<std::string, bool> RightClick(QMEffectItemWindowBase& panel, int x, int y, bool choose) {
    std::pair<std::string, bool> item{"(no menu)", false};
    // Queued before the right click, so that the wait for the popup can run while the menu is
    // open. The lambda writes to the local item by reference and so has to finish before this
    // function returns.
    qmtest::Later([&] {
      ui::test::RunMainLoopUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      // The front entry alone is recorded, and it is read before the key presses below close the
      // menu.
      if (!menu->actions().isEmpty())
        item = {menu->actions().front()->text().toStdString(), menu->actions().front()->isEnabled()};
      if (choose) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
    panel.EvKeyFrameRMouseDown(x, y);
    ui::test::RunPendingEvents();
    return item;
  }

  LEffectSaturation saturation_;  // -100..100, 25 at first
};

// At 7500 of 10000 ms the value is -100 + 0.75 * 200 = 50. The track bar has 10000 steps over the
// range -100 to 100, so 50 stands at 150 / 200 * 10000 = 7500.
TEST_F(SliderPanel, ShowsTheLabelAndTheValueAtTheCursor) {
  saturation_.AddKey(0, -100);
  saturation_.AddKey(1, 100);
  SetCursor(7500);
  Slider& panel = Panel();
  char label[64] = {};
  panel.GetStaticText(Slider::kLabel, label, sizeof label);
  EXPECT_STREQ(label, "Saturation:");
  EXPECT_EQ(Box(panel), "50.00");
  EXPECT_EQ(panel.TBGetPosition(Slider::kTrackBar), 7500);
  EXPECT_EQ(panel.GetTotalHeight(), 60 + 71);
}

TEST_F(SliderPanel, TypingSetsTheConstantTheSelectedKeyOrANewKey) {
  Slider& panel = Panel();
  Type(panel, "40");
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 40);
  EXPECT_FALSE(saturation_.IsAnimated());
  EXPECT_EQ(panel.TBGetPosition(Slider::kTrackBar), 7000);

  // The cursor at 0.6 is 400 pixels from this key, far outside the reach of selection, so the next
  // typed value makes a second key instead of changing this one.
  saturation_.AddKey(0.2, 40);
  SetCursor(6000);
  panel.UiPositionChange();
  dialog_.Take();
  Type(panel, "10");
  ASSERT_NE(panel.GetSelectedKey(), nullptr) << "the new key stands at the cursor";
  EXPECT_DOUBLE_EQ(panel.GetSelectedKey()->position, 0.6);
  EXPECT_DOUBLE_EQ(panel.GetSelectedKey()->value, 10);
  Type(panel, "-20");
  EXPECT_DOUBLE_EQ(panel.GetSelectedKey()->value, -20) << "the selected key changes";
  int keys = 0;
  // The test on position holds for both keys, so this simply counts them: the one at 0.2 and the
  // one typed at 0.6. Typing -20 must not have added a third.
  for (const auto& key : saturation_.GetKeys()) keys += key.position >= 0;
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(dialog_.Count(14), 0) << "typing is no undo point";
  EXPECT_GT(dialog_.Count(10), 0);

  // The key takes the nearest limit, 100, while the bubble tells the user the allowed range.
  Type(panel, "250");  // clamped when read
  EXPECT_DOUBLE_EQ(panel.GetSelectedKey()->value, 100);
  EXPECT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between -100.00 and 100.00");
  panel.BubbleTipHide();
}

// The box's own change refreshes the position, which must not rewrite the text being typed.
TEST_F(SliderPanel, ATypedTextIsKeptWhileItsChangeRefreshesThePanel) {
  Slider& panel = Panel();
  // The unfinished text already reads as 1 and is stored, yet the box must not turn into "1.00"
  // under the user's hands.
  Type(panel, "1.");
  EXPECT_EQ(Box(panel), "1.");
  EXPECT_DOUBLE_EQ(saturation_.GetConstant(), 1);
  Type(panel, "5");
  panel.Command(Slider::kCmFocus, 0);  // the box lost the focus: its text is rewritten
  EXPECT_EQ(Box(panel), "5.00");
}

TEST_F(SliderPanel, TheNearestOfTwoKeysWithinThreePixelsIsSelected) {
  struct Case {
    double a, b;
    int selected;  // 0 a, 1 b
  };
  // Distances from the cursor at pixel 500 are 2 and 1 in the first case, so b wins. In the second
  // both are 1 pixel away and the earlier key, a, is taken. In the third they are 0.5 and 3, so a
  // wins again.
  for (const Case& c : {Case{0.498, 0.501, 1}, Case{0.499, 0.501, 0}, Case{0.4995, 0.503, 0}}) {
    LEffectSaturation item;
    LAnimationKey<double>* a = item.AddKey(c.a, 0);
    LAnimationKey<double>* b = item.AddKey(c.b, 10);
    SetCursor(5000);
    Drop();
    Slider& panel = Host(std::make_unique<Slider>(dialog_, 700, item, ruler_));
    EXPECT_EQ(panel.GetSelectedKey(), c.selected == 0 ? a : b) << c.a << " " << c.b;
    EXPECT_FALSE(panel.IsControlEnabled(Slider::kAddKey));
    EXPECT_EQ(panel.GetSelectedKeyPositions().count(c.selected == 0 ? c.a : c.b), 1u);
    // The item lives for one pass of the loop, so the panel that refers to it has to go before the
    // pass ends.
    Drop();
  }
}

TEST_F(SliderPanel, TheAddButtonAndTheLaneMenu) {
  Slider& panel = Panel();
  // Without keys the menu still opens, but its entry cannot be chosen.
  EXPECT_EQ(RightClick(panel, 300, 60, false), (std::pair<std::string, bool>{"Delete All Keyframes", false}));
  SetCursor(3000);
  panel.UiPositionChange();
  dialog_.Take();
  qmtest::ClickControl(panel, Slider::kAddKey);
  ASSERT_TRUE(saturation_.IsAnimated());
  EXPECT_DOUBLE_EQ(saturation_.GetKeys().GetFirst()->position, 0.3);
  EXPECT_FALSE(panel.IsControlEnabled(Slider::kAddKey));
  const Messages heard = dialog_.Take();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 11);
  EXPECT_EQ(heard.back(), 14);

  saturation_.AddKey(0.7, 0);
  // Pixel 300 falls on the key at 0.3, so the menu offers that key alone, and the one at 0.7 must
  // survive. The later click at pixel 100 hits no key and offers to delete all of them.
  EXPECT_EQ(RightClick(panel, 300, 52, true), (std::pair<std::string, bool>{"Delete This Keyframe", true}));
  ASSERT_TRUE(saturation_.IsAnimated());
  EXPECT_DOUBLE_EQ(saturation_.GetKeys().GetFirst()->position, 0.7);
  EXPECT_EQ(dialog_.Take(), (Messages{10, 12, 14}));
  EXPECT_EQ(RightClick(panel, 100, 60, true), (std::pair<std::string, bool>{"Delete All Keyframes", true}));
  EXPECT_FALSE(saturation_.IsAnimated());
}

// Dragging the thumb changes the value as it goes; the undo point comes once, at the end.
TEST_F(SliderPanel, ADragOfTheTrackBarEndsInOneUndoPoint) {
  Slider& panel = Panel();
  QWidget* bar = qmtest::ControlWidget(panel, Slider::kTrackBar);
  ASSERT_NE(bar, nullptr);
  // The initial 25 would put the thumb at 6250, away from the centre where the press lands. At
  // 5000 the press takes hold of the thumb.
  panel.TBSetPosition(Slider::kTrackBar, 5000);  // the thumb in the middle
  const int y = bar->height() / 2;
  const QPoint thumb = bar->rect().center();
  qmtest::SendMouse(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
  for (int dx : {20, 40, 60}) qmtest::SendMouse(bar, QEvent::MouseMove, QPoint(thumb.x() + dx, y), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(dialog_.Count(14), 0);
  EXPECT_GT(dialog_.Count(10), 0);
  qmtest::SendMouse(bar, QEvent::MouseButtonRelease, QPoint(thumb.x() + 60, y), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(dialog_.Count(14), 1);
  // The drag goes right from the middle, which stands for 0, so the value must end up positive.
  EXPECT_GT(saturation_.GetConstant(), 0.0);
  // A leading 0 would mean a value below 1, which is too little for a drag of 60 pixels.
  EXPECT_EQ(qmtest::ControlText(panel, Slider::kEdit).substr(0, 1) != "0", true);
}

TEST_F(SliderPanel, ExpandedWithKeyframesInItsLane) {
  saturation_.AddKey(0.1, -80);
  saturation_.AddKey(0.45, 60);
  saturation_.AddKey(0.8, 20);
  SetCursor(4500);
  // Fits the whole clip into the strip's 370 pixels. With the ruler from SetUp the key at 0.8
  // would stand at pixel 800, outside the strip; here it is near 295.
  qmtest::Shape(ruler_, kStripWidth, 20, kClipLength, 0, kClipLength);
  Host(std::make_unique<Slider>(dialog_, 700, saturation_, ruler_));
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  const std::string path = qmtest::ArtifactsFolder() + "/effect_slider_panel.png";
  ASSERT_TRUE(dialog_.GetWindowRef()->SaveImage(path));
  // The window is 420 + 10 + 370 = 800 pixels wide and 330 high.
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", path}).out, "800 330");
}

}  // namespace

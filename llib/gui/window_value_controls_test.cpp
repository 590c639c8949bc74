/*
 * Drives track bars, scroll bars, up-down controls, tabs and progress bars through a window's
 * by-id methods and through simulated mouse and key input on their Qt widgets. The window records
 * the commands it runs, so each test can compare what the user's input sets off with what the
 * program's own changes do. Several tests clear that record after their setup, so that only the
 * input that follows is counted. Events still pending are run after mouse input before the results
 * are read.
 */
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>

#include <limits>
#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "platform/ui/control_widgets.h"

namespace {

using platform::ui::View;
namespace ui = platform::ui;

// Reads a control's text and finds the points to click, which depend on the running style and so
// cannot be fixed numbers.
class ValueControlsTest : public qmtest::ControlTest {
protected:
  std::string Text(int id) {
    char text[64];
    window_.GetText(id, text, sizeof text);
    return text;
  }
  // Where the style puts a part of a slider or scroll bar.
  static QPoint PartCentre(QAbstractSlider* slider, QStyle::ComplexControl control, QStyle::SubControl part) {
    // The style works out a part's rectangle from this option alone, so the range, position and
    // steps are copied from the live slider; a stale position would put the click beside the
    // thumb.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    // A scroll bar is a QAbstractSlider too but has no tick marks, so these are copied only for a
    // real QSlider.
    if (auto* ticks = qobject_cast<QSlider*>(slider)) {
      option.tickPosition = ticks->tickPosition();
      option.tickInterval = ticks->tickInterval();
    }
    return slider->style()->subControlRect(control, &option, part, slider).center();
  }
  void ClickScrollBar(int id, QStyle::SubControl part) {
    Click(id, PartCentre(static_cast<QScrollBar*>(window_.Widget(id)), QStyle::CC_ScrollBar, part));
  }
};

TEST_F(ValueControlsTest, TrackBarsHaveTickMarksAndMayCountFromTheirMaximum) {
  window_.AddHTrackBar(5000, LTrackBarFlags(), 10, 10, 200, 0, 4);
  EXPECT_EQ(window_.FindControlHandle(5000)->GetTickMarkCount(), 5);
  window_.TBSetRange(5000, 0, 100);
  EXPECT_EQ(window_.FindControlHandle(5000)->GetTickMarkCount(), 10);
  // Ten marks leave nine gaps, and 100 / 9 is 11 in whole numbers.
  EXPECT_EQ(static_cast<QSlider*>(window_.Widget(5000))->tickInterval(), 11);

  // The last argument makes the bar count from its maximum: a value of 30 reads as 100 - 30 = 70,
  // and position 90 is stored as 100 - 90 = 10.
  window_._HandleTBChange(5000, 5099, true);
  window_.FindControlHandle(5000)->SetValue(30);
  EXPECT_EQ(window_.TBGetPosition(5000), 70);
  window_.TBSetPosition(5000, 90);
  EXPECT_EQ(window_.FindControlHandle(5000)->GetValue(), 10);
  EXPECT_TRUE(window_.commands.empty());  // the program's changes run nothing
}

TEST_F(ValueControlsTest, TrackBarsRunTheirCommandOnEveryChangeAndAnotherAtTheEnd) {
  LTrackBarFlags flags;
  flags.liveToolTip = 1;
  window_.AddHTrackBar(5100, flags, 10, 10, 300, 0, 10);
  window_.HandleHTBChange(5100, 5198);
  window_.HandleHTBEnd(5100, 5199);
  // Each change takes the focus away (an edit field elsewhere commits its text).
  window_.SetFocus(5100);
  ui::test::RunPendingEvents();
  int enables = window_.enables;
  for (int i = 0; i < 2; ++i) {
    // The focus is set again for each key, because the change made by the previous key has taken
    // it away and the next key would not reach the slider.
    window_.SetFocus(5100);
    Key(Qt::Key_Right);
  }
  EXPECT_EQ(window_.GetFocus(), nullptr);
  EXPECT_EQ(window_.TBGetPosition(5100), 2);
  EXPECT_EQ(window_.commands, (std::vector<int>{5198, 5198}));
  // One pass of enabling controls for each change, counted from before the keys.
  EXPECT_EQ(window_.enables, enables + 2);
  // Dragging the thumb: the command on the way, the end command when the button goes up.
  auto* slider = static_cast<QSlider*>(window_.Widget(5100));
  QPoint thumb = PartCentre(slider, QStyle::CC_Slider, QStyle::SC_SliderHandle);
  QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, thumb);
  // 120 pixels of a bar 300 wide are about four tenths of a range of 10, so the thumb goes from 2
  // to about 6. The check asks only for more than 4, since the exact track depends on the style.
  QTest::mouseMove(slider, thumb + QPoint(120, 0));
  QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(120, 0));
  ui::test::RunPendingEvents();
  EXPECT_GT(window_.TBGetPosition(5100), 4);
  EXPECT_GT(CountOf(5198), 2);
  EXPECT_EQ(window_.commands.back(), 5199);
  EXPECT_EQ(CountOf(5199), 1);
}

TEST_F(ValueControlsTest, ScrollBarThumbStepsAndRange) {
  window_.AddHScrollBar(5200, 10, 10, 300);
  window_.SBInit(5200, 0, 100);
  View* bar = window_.FindControlHandle(5200);
  EXPECT_EQ(window_.SBGetThumb(5200), 10);
  EXPECT_EQ(bar->GetPropertyOr(kLPropertyCreator, kLTagPageStep, 0), 10);
  EXPECT_EQ(bar->GetPropertyOr(kLPropertyCreator, kLTagLineStep, 0), 2);
  // The thumb's size is taken off the end of the range: 100 - 10 = 90 here, and 100 - 3 = 97 once
  // the thumb is 3. Positions are held between 0 and that maximum.
  EXPECT_EQ(bar->GetMaximum(), 90);
  window_.SBSetPosition(5200, 500);
  EXPECT_EQ(window_.SBGetPosition(5200), 90);
  window_.SBSetPosition(5200, -5);
  EXPECT_EQ(window_.SBGetPosition(5200), 0);
  window_.SBSetThumb(5200, 3);
  EXPECT_EQ(bar->GetPropertyOr(kLPropertyCreator, kLTagLineStep, 0), 1);
  EXPECT_EQ(bar->GetMaximum(), 97);
}

TEST_F(ValueControlsTest, ScrollBarArrowsAndPagesStepTheValueAndRunScrl) {
  window_.AddHScrollBar(5300, 10, 10, 300);
  window_.SBInit(5300, 0, 100);
  window_.HandleControlEvent(kLNotifyScroll, 5300, 5399);
  ClickScrollBar(5300, QStyle::SC_ScrollBarAddLine);
  // The three clicks add a line of 2, add a page of 10 and take a line off again: 2, 12, 10.
  EXPECT_EQ(window_.SBGetPosition(5300), 2);
  ClickScrollBar(5300, QStyle::SC_ScrollBarAddPage);
  EXPECT_EQ(window_.SBGetPosition(5300), 12);
  ClickScrollBar(5300, QStyle::SC_ScrollBarSubLine);
  EXPECT_EQ(window_.SBGetPosition(5300), 10);
  EXPECT_EQ(CountOf(5399), 3);
  // Each click is also the bar's own command, when the button goes up.
  EXPECT_EQ(CountOf(5300), 3);
  // Twelve pages from 10 would reach 130, so the bar has to stop at its maximum of 90.
  for (int i = 0; i < 12; ++i)
    ClickScrollBar(5300, QStyle::SC_ScrollBarAddPage);
  EXPECT_EQ(window_.SBGetPosition(5300), 90);
}

TEST_F(ValueControlsTest, UpDownInputsKeepTheValueInRange) {
  window_.AddInputUpDown(5400, 10, 10, 100);
  window_.UDInit(5400, 0, 10, 2);
  window_.HandleUDChange(5400, 5499);
  window_.UDSetInt(5400, 50);
  EXPECT_EQ(Text(5401), "10");
  EXPECT_EQ(window_.UDGetInt(5400), 10);
  window_.commands.clear();

  window_.SetText(5401, "");
  // Emptying the input is the program's doing; the record is cleared again so that only typed keys
  // count.
  window_.commands.clear();
  window_.SetFocus(5401);
  Type("-");
  EXPECT_EQ(window_.UDGetInt(5400), 10);  // a lone minus changes nothing
  EXPECT_TRUE(window_.commands.empty());
  Type("5");
  EXPECT_EQ(Text(5401), "-5");
  // The input shows -5 as typed, while the arrows hold it clamped to the minimum of 0.
  EXPECT_EQ(window_.UDGetInt(5400), 0);
  // The input's 'Edit', the arrows' id, then 'UDch'.
  EXPECT_EQ(window_.commands, (std::vector<int>{5499, 5400, 5499}));

  // A press on the up arrow steps once; the input shows the value.
  window_.commands.clear();
  QWidget* arrows = window_.Widget(5400);
  // Two pixels below the top edge lies the up arrow; the clicks further down, two pixels above the
  // bottom edge, hit the down arrow.
  QTest::mousePress(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, 2));
  QTest::mouseRelease(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, 2));
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.UDGetInt(5400), 2);
  EXPECT_EQ(Text(5401), "2");
  EXPECT_EQ(CountOf(5400), 1);
  QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, arrows->height() - 2));
  QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(arrows->width() / 2, arrows->height() - 2));
  ui::test::RunPendingEvents();
  // The first click goes from 2 to 0 and the second would give -2, which is held at 0.
  EXPECT_EQ(window_.UDGetInt(5400), 0);
  EXPECT_EQ(Text(5401), "0");
}

// Ctrl+A in the input selects its number for the next digits to replace: the key types
// nothing, so nobody hears of it, and setting the number it shows leaves the selection.
TEST_F(ValueControlsTest, SelectingAnUpDownInputsNumberTellsNobodyAndTheNextDigitsReplaceIt) {
  window_.AddInputUpDown(5400, 10, 10, 100);
  window_.UDInit(5400, 1, 192, 1);
  window_.HandleUDChange(5400, 5499);
  window_.UDSetInt(5400, 10);
  window_.SetFocus(5401);
  window_.commands.clear();
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(window_.commands.empty());
  window_.UDSetInt(5400, 10);
  int start = -1, end = -1;
  window_.GetTextSelection(5401, start, end);
  EXPECT_EQ(start, 0);
  // Both digits of 10 are still selected after the same number was set again. Had the selection
  // been lost, typing 72 would have added to the old digits instead of replacing them.
  EXPECT_EQ(end, 2);
  Type("72");
  EXPECT_EQ(Text(5401), "72");
  EXPECT_EQ(window_.UDGetInt(5400), 72);
}

TEST_F(ValueControlsTest, AnUpDownButtonRunsOneCommandWhenPressedAndAnotherWhenLetGo) {
  window_.AddButton(5500, "+", false, 10, 10, 40, 20);
  // The up command comes before the down command in the arguments, but the down command, 5502, is
  // the one that runs first.
  window_.SetUpDownButton(5500, 5501, 5502);
  QWidget* button = window_.Widget(5500);
  QTest::mousePress(button, Qt::LeftButton);
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.commands, (std::vector<int>{5502}));
  EXPECT_EQ(window_.FindControlHandle(5500)->GetValue(), 1);
  QTest::mouseRelease(button, Qt::LeftButton);
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.commands, (std::vector<int>{5502, 5501}));  // not the button's own click
  EXPECT_EQ(window_.FindControlHandle(5500)->GetValue(), 0);
  // Without an up command the button's id runs when let go.
  window_.AddButton(5510, "-", false, 60, 10, 40, 20);
  window_.SetUpDownButton(5510, 0, 5512);
  Click(5510);
  EXPECT_EQ(window_.commands, (std::vector<int>{5502, 5501, 5512, 5510}));
}

TEST_F(ValueControlsTest, TabsAreInsertedAndRemovedWithoutNotifications) {
  View* tabs = View::Create(window_.GetRootControl(), ui::kViewKindTabs, {10, 220, 400, 200});
  LWindow::_SetControlID(tabs, 5610);
  // Both notifications are hooked up before the tabs are made, so the empty command list further
  // down proves that inserting and removing tabs stays silent.
  window_.HandleControlEvent(kLNotifyTabChanging, 5610, 5698);
  window_.HandleTABSelChange(5610, 5699);
  const char* names[] = {"General", "Video", "Audio", nullptr};
  window_.TABInit(5610, names);
  EXPECT_EQ(window_.TABGetCount(5610), 3);
  EXPECT_EQ(window_.TABGetCurSel(5610), 0);
  window_.TABInsertTab(5610, "First", -1);  // position 0: at 1
  window_.TABInsertTab(5610, "Last", 40);   // beyond the end: appended
  // Titles are read by positions that start at 1, while TABInsertTab, TABRemoveTab and the current
  // selection count from 0.
  std::vector<std::string> titles;
  for (int tab = 1; tab <= window_.TABGetCount(5610); ++tab)
    titles.push_back(tabs->GetTabTitle(tab));
  EXPECT_EQ(titles, (std::vector<std::string>{"First", "General", "Video", "Audio", "Last"}));
  // Position 1 is General, so Video moves up to second place.
  window_.TABRemoveTab(5610, 1);
  EXPECT_EQ(tabs->GetTabTitle(2), "Video");
  EXPECT_EQ(window_.TABGetCount(5610), 4);
  EXPECT_TRUE(window_.commands.empty());

  // The user's choice: 'TABc', then 'TABs'.
  auto* bar = static_cast<ui::TabsWidget*>(window_.Widget(5610))->Bar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.TABGetCurSel(5610), 2);
  EXPECT_EQ(window_.commands, (std::vector<int>{5698, 5699}));
  window_.TABSetCurSel(5610, 0);
  // Still the two commands from the click: a selection made by the program runs none.
  EXPECT_EQ(window_.commands.size(), 2u);
  // Controls are put into the tab control's pane.
  window_.AddStatic(5620, "In the pane", 30, 270, 100);
  EXPECT_EQ(window_.FindControlHandle(5620)->GetSuperview(), tabs);
}

TEST_F(ValueControlsTest, ProgressBarsShowTheWholePercent) {
  window_.AddProgressBar(5700, 10, 10, 200);
  auto* bar = static_cast<QProgressBar*>(window_.Widget(5700));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  window_.PBSetProgress(5700, 0.456);
  // 45.6 percent is cut to 45, not rounded to 46. A fraction above 1 stops at 100, and one that is
  // not a number shows 0.
  EXPECT_EQ(bar->value(), 45);
  window_.PBSetProgress(5700, 7.0);
  EXPECT_EQ(bar->value(), 100);
  window_.PBSetProgress(5700, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(bar->value(), 0);
  window_.PBSetProgressIndeterminateOn(5700);
  // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a maximum of 0
  // is the sign of the indeterminate state.
  EXPECT_EQ(bar->maximum(), 0);
  window_.PBSetProgress(5700, 0.25);  // determinate again
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 25);
}

}  // namespace

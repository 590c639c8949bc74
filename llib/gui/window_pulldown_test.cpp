#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

class PullDownTest : public qmtest::ControlTest {
protected:
  QComboBox* Box(int id) { return static_cast<QComboBox*>(window_.Widget(id)); }

  // Opens the list of the pull-down or combo box and clicks the row (or presses Escape).
  void ChooseInPopup(int id, int row) {
    QComboBox* box = Box(id);
    box->showPopup();
    ui::test::RunPendingEvents();
    QAbstractItemView* list = box->view();
    if (row < 0) {
      QTest::keyClick(list, Qt::Key_Escape);
    } else {
      QRect item = list->visualRect(list->model()->index(row, 0));
      QTest::mouseMove(list->viewport(), item.center());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    }
    ui::test::RunPendingEvents();
  }
  std::string Text(int id, int index) {
    char text[260];
    window_.PDLGetText(id, index, text);
    return text;
  }
};

TEST_F(PullDownTest, ListIndexesSkipSeparators) {
  window_.AddPullDownList(4000, 10, 10, 150, 0);
  window_.PDLAddSeparator(4000);  // nothing on an empty list
  EXPECT_EQ(window_.FindControlHandle(4000)->GetMenuItemCount(), 0);
  EXPECT_EQ(window_.PDLGetCurSel(4000), -1);
  EXPECT_EQ(window_.PDLAddString(4000, "a", 11), 0);
  window_.PDLAddSeparator(4000);
  EXPECT_EQ(window_.PDLAddString(4000, "b", 22), 1);
  EXPECT_EQ(window_.PDLGetCount(4000), 2);
  EXPECT_EQ(window_.PDLGetCurSel(4000), 0);  // the first item added is selected; later ones not
  window_.PDLSetCurSel(4000, 1);
  EXPECT_EQ(window_.FindControlHandle(4000)->GetValue(), 3);  // menu item 3
  EXPECT_EQ(window_.PDLGetCurSel(4000), 1);
  char text[260];
  window_.PDLGetText(4000, text);
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(window_.PDLGetItemData(4000, 1), 22);
  EXPECT_EQ(window_.PDLFindItemData(4000, 22), 1);
  EXPECT_EQ(window_.PDLFindString(4000, "b"), 1);
  EXPECT_EQ(window_.PDLFindString(4000, "B"), -1);

  window_.PDLSetCurSel(4000, 5);  // beyond the end: the first
  EXPECT_EQ(window_.PDLGetCurSel(4000), 0);
  window_.PDLSetCurSel(4000, -1);
  EXPECT_EQ(window_.PDLGetCurSel(4000), -1);
  window_.PDLSetCurSel(4000, "b");
  EXPECT_EQ(window_.PDLGetCurSel(4000), 1);
  window_.PDLSetCurSel(4000, "none");
  EXPECT_EQ(window_.PDLGetCurSel(4000), 1);

  // With "a" gone the separator leads, and "b" is the first item.
  window_.PDLDeleteItem(4000, 0);
  EXPECT_EQ(window_.PDLGetCount(4000), 1);
  EXPECT_EQ(Text(4000, 0), "b");
  EXPECT_EQ(window_.PDLFindString(4000, "b"), 0);
  EXPECT_EQ(window_.PDLGetItemData(4000, 0), 22);
}

TEST_F(PullDownTest, FamilyOperationsOnAnotherKindAnswerTheirFallbacks) {
  window_.AddStatic(4100, "not a list", 10, 10, 100);
  EXPECT_EQ(window_.PDLAddString(4100, "a"), -1);
  EXPECT_EQ(window_.PDLGetCount(4100), 0);
  EXPECT_EQ(window_.PDLGetCurSel(4100), -1);
  EXPECT_EQ(window_.PDLGetItemData(4100, 0), 0);
  EXPECT_FALSE(window_.PDLIsNumeric(4100));
  EXPECT_EQ(window_.CBGetCurSel(4100), -1);
  EXPECT_EQ(window_.CBAddString(4100, "a"), -1);
  EXPECT_EQ(window_.CBGetInt(4100), 0);
  EXPECT_EQ(window_.TBGetPosition(4100), 0);
  EXPECT_EQ(window_.SBGetThumb(4100), 0);
  EXPECT_EQ(window_.UDGetInt(4100), 0);
  EXPECT_EQ(window_.TABGetCount(4100), 0);
  EXPECT_EQ(window_.TABGetCurSel(4100), -1);
  window_.PBSetProgress(4100, 0.5);
  window_.SetStaticText(4100, "unchanged by the others");
  char text[260];
  window_.PDLGetText(4100, text);
  EXPECT_STREQ(text, "");
}

TEST_F(PullDownTest, NumericListsTakeDigitsOnly) {
  window_.AddPullDownList(4200, 10, 10, 150, 24);
  window_.PDLSetNumeric(4200);
  EXPECT_TRUE(window_.PDLIsNumeric(4200));
  EXPECT_EQ(window_.PDLAddString(4200, "12a"), -1);
  EXPECT_EQ(window_.PDLAddString(4200, ""), -1);
  EXPECT_EQ(window_.PDLAddString(4200, "120"), 0);
  const char* sizes[] = {"240", "480", nullptr};
  window_.PDLFill(4200, sizes);
  window_.PDLSetCurSel(4200, 2);
  EXPECT_EQ(window_.PDLGetInt(4200), 480);
}

TEST_F(PullDownTest, ChoosingAnItemRunsTheListsIdUntilAnotherCommandIsRegistered) {
  window_.AddPullDownList(4300, 10, 10, 150, 0);
  const char* items[] = {"Low", "Medium", "High", nullptr};
  window_.PDLFill(4300, items);
  window_.HandleControlEvent(kLNotifyPullDownPress, 4300, 4399);
  EXPECT_TRUE(window_.PDLIsInitCalled(4300));
  ChooseInPopup(4300, 2);
  EXPECT_EQ(window_.PDLGetCurSel(4300), 2);
  EXPECT_EQ(window_.commands, (std::vector<int>{4399, 4300}));  // the press, then the choice
  ChooseInPopup(4300, 2);  // the item already chosen runs the command as well
  EXPECT_EQ(CountOf(4300), 2);
  // Leaving the menu without a choice changes nothing and runs nothing.
  ChooseInPopup(4300, -1);
  EXPECT_EQ(window_.PDLGetCurSel(4300), 2);
  EXPECT_EQ(CountOf(4300), 2);
  EXPECT_FALSE(LWindow::bIsUsingPopupMenu);

  window_.HandleControlEvent(kLNotifyPullDownChosen, 4300, 4398);
  ChooseInPopup(4300, 0);
  EXPECT_EQ(window_.PDLGetCurSel(4300), 0);
  EXPECT_EQ(CountOf(4398), 1);
  // The arrow keys choose as the menu does.
  window_.SetFocus(4300);
  Key(Qt::Key_Down);
  EXPECT_EQ(window_.PDLGetCurSel(4300), 1);
  EXPECT_EQ(CountOf(4398), 2);
}

TEST_F(PullDownTest, ANumericComboBoxKeepsDigitsAndReadsBackNumbers) {
  window_.AddComboBox(4400, 10, 10, 150);
  window_.CBSetNumeric(4400);
  EXPECT_TRUE(window_.CBIsNumeric(4400));
  window_.SetFocus(4400);
  Type("5x");
  char text[260];
  window_.CBGetText(4400, text);
  EXPECT_STREQ(text, "5");
  Key(Qt::Key_Backspace);
  window_.CBGetText(4400, text);
  EXPECT_STREQ(text, "5");
  Type("12");
  EXPECT_EQ(window_.CBGetInt(4400), 512);
  window_.CBSetInt(4400, -42);
  EXPECT_EQ(window_.CBGetInt(4400), -42);
  // Typed digits stay what was typed: no list entry completes them.
  const char* rates[] = {"2048", "20000", nullptr};
  window_.CBFill(4400, rates);
  window_.SetText(4400, "");
  Type("20");
  window_.CBGetText(4400, text);
  EXPECT_STREQ(text, "20");
  EXPECT_EQ(window_.CBGetInt(4400), 20);
}

TEST_F(PullDownTest, AcceptedTextIsTrimmedAndAddedToTheListOnce) {
  window_.AddComboBox(4500, 10, 10, 150);
  window_.HandleControlEvent(kLNotifyComboAccepted, 4500, 4599);
  window_.HandleControlEvent(kLNotifyComboTextSet, 4500, 4598);
  const char* presets[] = {"720p", "1080p", nullptr};
  window_.CBFill(4500, presets);
  window_.SetFocus(4500);
  Type(" new ");
  EXPECT_EQ(window_.CBGetCurSel(4500), -1);  // no list text matches exactly
  Key(Qt::Key_Return);
  char text[260];
  window_.CBGetText(4500, text);
  EXPECT_STREQ(text, "new");
  EXPECT_EQ(window_.CBFindString(4500, "new"), 2);
  EXPECT_EQ(window_.CBGetCurSel(4500), 2);
  EXPECT_EQ(CountOf(4599), 1);
  EXPECT_EQ(window_.oks, 0);  // Return in a combo box presses no default button
  window_.SetText(4500, "");
  Type(" new");
  Key(Qt::Key_Return);
  EXPECT_EQ(window_.FindControlHandle(4500)->GetListItemCount(), 3);

  // The program's text fires 'CBtc'; taking a list text does too.
  window_.CBSetText(4500, "Gr\xC3\xBC\xC3\x9F" "e");
  window_.CBGetText(4500, text);
  EXPECT_STREQ(text, "Gr\xC3\xBC\xC3\x9F" "e");
  window_.CBSetCurSel(4500, 1);
  window_.CBGetText(4500, text);
  EXPECT_STREQ(text, "1080p");
  EXPECT_EQ(CountOf(4598), 2);
  // Choosing from the list is an accepted text.
  ChooseInPopup(4500, 0);
  window_.CBGetText(4500, text);
  EXPECT_STREQ(text, "720p");
  EXPECT_GE(CountOf(4599), 3);
  window_.CBClear(4500);
  EXPECT_EQ(window_.FindControlHandle(4500)->GetListItemCount(), 0);
}

TEST_F(PullDownTest, ComboItemDataAndSeparatorLines) {
  window_.AddComboBox(4600, 10, 10, 150);
  const char* items[] = {"a", "----", "b", nullptr};
  window_.CBFill(4600, items);
  EXPECT_EQ(window_.CBGetItemData(4600, 1), 0);  // no map made
  LMap<int, intptr_t>* data = LWindow::_CBGetDataMap(window_.FindControlHandle(4600), true);
  ASSERT_NE(data, nullptr);
  data->SetValue(1, kLComboSeparatorData);
  data->SetValue(2, intptr_t(77));
  EXPECT_EQ(window_.CBGetItemData(4600, 2), 77);
  // Landing on the separator line goes back to the item before it.
  window_.CBSetCurSel(4600, 1);
  window_.SetFocus(4600);
  Key(Qt::Key_End);
  EXPECT_EQ(window_.CBGetCurSel(4600), 0);
  window_.RemoveControl(4600);  // the map goes with the control
}

}  // namespace

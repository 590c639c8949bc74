/*
 * Exercises the control kinds of View through a real window: values and ranges, popup items, a
 * text field's geometry and selection, the path of a key press, and radio buttons. The fixture
 * opens a window for each test and disposes of it afterwards, and the controls hang below its
 * content view. Some tests talk to the View alone. Others reach through NativeWidget() to the Qt
 * widget, to send it real clicks and keys or to read what the View has set on it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/paint/font_faces.h"
#include "platform/paint/font_faces_qt.h"
#include "platform/ui/key_events.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

// The View pointers that Add() returns are not deleted by the tests. They sit below the window's
// content view, and TearDown() disposes of the window.
class ViewControlsTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    window_ = Window::Create(kDocumentWindowClass, kWindowCloseBoxAttribute, {100, 100, 400, 300});
    ASSERT_NE(window_, nullptr);
    window_->Show();
    // Lets the events that showing has queued run now, so that they do not arrive in the middle of
    // a test.
    test::RunPendingEvents();
  }
  void TearDown() override {
    window_->Dispose();
    test::RunPendingEvents();
  }
  View* Add(uint32_t kind, const Rect& frame) { return View::Create(window_->GetContentView(), kind, frame); }

  Window* window_ = nullptr;
};

TEST_F(ViewControlsTest, RangesKeepTheValueInsideThem) {
  View* slider = Add(kViewKindSlider, {10, 10, 200, 20});
  slider->SetMinimum(0);
  slider->SetMaximum(100);
  slider->SetValue(150);
  EXPECT_EQ(slider->GetValue(), 100);
  // Lowering the maximum also pulls in the value already stored: 100 becomes 40 without another
  // SetValue().
  slider->SetMaximum(40);
  EXPECT_EQ(slider->GetValue(), 40);
  slider->SetValue(-3);
  EXPECT_EQ(slider->GetValue(), 0);
  // Other kinds keep the number.
  View* box = Add(kViewKindCheckBox, {10, 40, 100, 20});
  // 2 lies outside plain on and off, and a check box still returns it unchanged.
  box->SetValue(2);
  EXPECT_EQ(box->GetValue(), 2);
  // A tab control's maximum is its number of tabs.
  View* tabs = Add(kViewKindTabs, {10, 70, 300, 100});
  tabs->SetMaximum(3);
  tabs->SetTabTitle(2, "Audio");
  EXPECT_EQ(tabs->GetMaximum(), 3);
  EXPECT_EQ(tabs->GetTabTitle(2), "Audio");
  // Tabs count from 1, so with three tabs and nothing chosen yet the value is 1, the first tab.
  EXPECT_EQ(tabs->GetValue(), 1);
  // Removing the tabs drops their titles, and asking for a tab that is gone gives an empty string.
  tabs->SetMaximum(0);
  EXPECT_EQ(tabs->GetTabTitle(1), "");
}

TEST_F(ViewControlsTest, PopupMenusHoldItemsSeparatorsAndData) {
  View* popup = Add(kViewKindPopupButton, {10, 10, 150, 24});
  popup->AppendMenuItem("first");
  popup->AppendMenuSeparator();
  popup->AppendMenuItem("second");
  // Items count from 1 and a separator takes a number of its own: "first" is 1, the separator 2,
  // "second" 3.
  EXPECT_EQ(popup->GetMenuItemCount(), 3);
  EXPECT_TRUE(popup->IsMenuItemSeparator(2));
  EXPECT_EQ(popup->GetMenuItemText(3), "second");
  EXPECT_EQ(popup->GetValue(), 0);  // adding selects nothing
  popup->SetMenuItemData(3, -7);
  EXPECT_EQ(popup->GetMenuItemData(3), -7);
  // A number past the last item reads as 0, the same as an item whose data is 0.
  EXPECT_EQ(popup->GetMenuItemData(9), 0);
  popup->SetValue(3);
  EXPECT_EQ(popup->GetValue(), 3);
  // Later items move up by one: the separator becomes 1 and "second" goes from 3 to 2.
  popup->DeleteMenuItem(1);
  EXPECT_EQ(popup->GetMenuItemCount(), 2);
  EXPECT_EQ(popup->GetMenuItemText(2), "second");
}

TEST_F(ViewControlsTest, APopupMenuItemTakesAFaceAtTheMenusSize) {
  View* popup = Add(kViewKindPopupButton, {10, 10, 150, 24});
  popup->AppendMenuItem("one");
  popup->AppendMenuSeparator();
  popup->AppendMenuItem("two");
  auto* combo = qobject_cast<QComboBox*>(NativeWidget(popup));
  ASSERT_NE(combo, nullptr);
  std::vector<uint32_t> faces = paint::ListFontFaces();
  ASSERT_GE(faces.size(), 2u);
  uint32_t face = faces.back();
  popup->SetMenuItemFont(3, face);
  popup->SetMenuItemFont(2, face);  // a separator takes none
  popup->SetMenuItemFont(9, face);
  // The combo box counts rows from 0, so menu item 3 is row 2.
  QVariant given = combo->itemData(2, Qt::FontRole);
  ASSERT_TRUE(given.isValid());
  paint::FontStyle style;
  style.face = face;
  QFont expected = paint::QtFontOf(style);
  // QFontInfo tells which font Qt really resolved, so both sides are compared after matching and
  // not as requested.
  QFontInfo info(given.value<QFont>());
  EXPECT_EQ(info.family(), QFontInfo(expected).family());
  EXPECT_EQ(info.weight(), QFontInfo(expected).weight());
  EXPECT_EQ(info.italic(), QFontInfo(expected).italic());
  // The size comes from the combo box's own font, while family, weight and slant come from the
  // face.
  EXPECT_EQ(info.pixelSize(), QFontInfo(combo->font()).pixelSize());
  // Row 0 was never given a face and row 1 is the separator, so neither may carry a font; the call
  // for item 9 must leave no trace either.
  EXPECT_FALSE(combo->itemData(0, Qt::FontRole).isValid());
  EXPECT_FALSE(combo->itemData(1, Qt::FontRole).isValid());
  popup->SetMenuItemFont(3, 0);
  EXPECT_FALSE(combo->itemData(2, Qt::FontRole).isValid()) << "face 0: the menu's own font again";
}

TEST_F(ViewControlsTest, ATextFieldIsTheTextAreaAndItsFrameLiesAround) {
  View* field = Add(kViewKindEditText, {20, 30, 100, 18});
  EXPECT_EQ(field->GetFrame(), (Rect{20, 30, 100, 18}));
  // The widget reaches 3 pixels past the frame on each side: 20 - 3 = 17, 30 - 3 = 27, 100 + 6 =
  // 106 and 18 + 6 = 24.
  EXPECT_EQ(NativeWidget(field)->geometry(), QRect(17, 27, 106, 24));
  // The literal is split before the "e" because e is a hex digit and would otherwise be read as
  // part of \x9F.
  field->SetTitle("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xAC");
  EXPECT_EQ(field->GetTitle(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xAC");
  // The text is 8 units long, six for the letters and the space and two for the last character, so
  // 2 to 8 runs from the third letter to the end. In UTF-8 bytes the end would be 12.
  field->SetSelection(2, 8);  // UTF-16 units: the film frame takes two
  int start = 0, end = 0;
  field->GetSelection(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 8);
}

TEST_F(ViewControlsTest, AKeyGoesAsRawKeyThenTextInputAndAHandlerChoosesWhenTheFieldHasIt) {
  View* field = Add(kViewKindEditText, {20, 30, 100, 18});
  std::vector<std::string> seen;
  field->InstallHandler({{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent}},
                        [&](Event& event) {
                          intptr_t code = 0, character = 0;
                          event.GetParameter(kEventParamKeyCode, kTypeUInt32, &code);
                          event.GetParameter(kEventParamKeyUnicode, kTypeUInt32, &character);
                          if (event.GetClass() == kEventClassKeyboard) {
                            seen.push_back("raw " + std::to_string(code));
                            // Not handling the raw key lets it go on to become text input; the
                            // second part of the test shows what happens otherwise.
                            return EventStatus::kNotHandled;
                          }
                          seen.push_back("before '" + field->GetTitle() + "'");
                          // The default handling inserts the character at once, which is why the
                          // title differs between the "before" and "after" entries.
                          EventStatus status = CallDefaultKeyHandling(event);
                          CallDefaultKeyHandling(event);  // once only
                          seen.push_back("after '" + field->GetTitle() + "'");
                          // "a" returns the status of the default handling and "b" claims the
                          // event. Both must end with the character in the field exactly once.
                          return character == U'b' ? EventStatus::kHandled : status;
                        });
  window_->SetFocus(field);
  QTest::keyClicks(NativeWidget(field), "ab");
  EXPECT_EQ(field->GetTitle(), "ab");
  // The numbers are key codes, not characters: 0 for the A key and 11 for B.
  EXPECT_EQ(seen, (std::vector<std::string>{"raw 0", "before ''", "after 'a'", "raw 11", "before 'a'", "after 'ab'"}));

  // A handler that takes the raw key keeps it from the field.
  field->InstallHandler({{kEventClassKeyboard, kEventRawKeyDown}}, [](Event&) { return EventStatus::kHandled; });
  QTest::keyClicks(NativeWidget(field), "c");
  EXPECT_EQ(field->GetTitle(), "ab");
}

// A key for the window after one that went to a field inside it: the window hears it, the
// first time too. Qt's key events of one run share their place in memory, and a new key at
// an ancestor of the last key's receiver had been taken for that key passed on to the
// field's parents and left to Qt, which drops it (Ctrl still held from the field, a click
// on the timeline, T: Ctrl+T was lost once).
TEST_F(ViewControlsTest, TheFirstKeyAfterTheFocusLeftAFieldReachesTheWindow) {
  View* field = Add(kViewKindEditText, {20, 30, 100, 18});
  View* content = window_->GetContentView();
  std::vector<intptr_t> heard;
  content->InstallHandler({{kEventClassKeyboard, kEventRawKeyDown}}, [&](Event& event) {
    intptr_t code = 0;
    event.GetParameter(kEventParamKeyCode, kTypeUInt32, &code);
    // The content view hears the field's keys too, as an unhandled raw key travels up from the
    // field. Taking "a" here would keep it out of the field.
    if (code == 0) return EventStatus::kNotHandled;  // "a", for the field
    heard.push_back(code);
    return EventStatus::kHandled;
  });
  // The second round repeats the move from field to window, so a key lost in either round leaves
  // fewer than two entries in heard.
  for (int round = 0; round < 2; ++round) {
    window_->SetFocus(field);
    QTest::keyClick(NativeWidget(field), Qt::Key_A);
    window_->SetFocus(content);
    QTest::keyClick(NativeWidget(content), Qt::Key_T);
  }
  EXPECT_EQ(field->GetTitle(), "aa");
  EXPECT_EQ(heard, (std::vector<intptr_t>{17, 17})) << "both presses of T reach the window (17 is T)";
}

TEST_F(ViewControlsTest, RadioButtonsInARadioGroupExcludeEachOther) {
  View* group = Add(kViewKindRadioGroup, {0, 0, 400, 300});
  View* first = View::Create(group, kViewKindRadioButton, {10, 10, 120, 20});
  View* second = View::Create(group, kViewKindRadioButton, {10, 40, 120, 20});
  // Its frame lies within the group's area, but its parent is the content view. The parent decides
  // membership, not the position.
  View* outside = Add(kViewKindRadioButton, {200, 10, 120, 20});
  first->SetValue(1);
  // A real click is needed here, because the group's reaction to the user is what is tested: it
  // turns the second button on and the first one off.
  QTest::mouseClick(NativeWidget(second), Qt::LeftButton);
  EXPECT_EQ(first->GetValue(), 0);
  EXPECT_EQ(second->GetValue(), 1);
  // Outside a radio group a click changes nothing by itself.
  QTest::mouseClick(NativeWidget(outside), Qt::LeftButton);
  EXPECT_EQ(outside->GetValue(), 0);
}

}  // namespace
}  // namespace platform::ui

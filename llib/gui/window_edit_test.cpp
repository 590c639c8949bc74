/*
 * Drives single-line inputs, multi-line edits and inline edits of an LWindow with keys, mouse
 * clicks and context menus, and checks their text and the commands they send. The two filter tests
 * call LWindow's filter functions directly, without a window. The others share the EditTest
 * fixture: they add a control, tie a command to one of its notifications with HandleControlEvent,
 * act on the field and count the commands that window_ received. Those counts are running totals
 * within a test unless the command list is cleared, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "platform/ui/clipboard.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::View;
namespace ui = platform::ui;

constexpr int kEditCommand = 3900;

class EditTest : public qmtest::ControlTest {
protected:
  // An input that notes its 'Edit' notifications as kEditCommand.
  void AddWatchedInput(int id, const LInputFlags& flags = LInputFlags()) {
    window_.AddInput(id, flags, 10, 10, 200);
    window_.HandleControlEvent(kLNotifyEdit, id, kEditCommand);
    // The focus is set last, so a test can call Type or Key straight away without naming the
    // field.
    window_.SetFocus(id);
  }
  std::string Text(int id) {
    char text[512];
    window_.GetText(id, text, sizeof text);
    return text;
  }
};

TEST(EditFilters, NumbersCaseAndTheEmptyText) {
  // Each row holds a text and the verdicts of the number, upper-case and lower-case filters on it.
  // The empty text passes all three, so a filtered field can be emptied. "12." passes because it
  // is the step between "12" and "12.5" while typing, but a second point or an inner minus does
  // not. The escaped bytes are accented letters in UTF-8: the case filters look beyond ASCII.
  struct Case {
    const char* text;
    bool numbers;
    bool upper;
    bool lower;
  } cases[] = {
      {"", true, true, true},           {"-12.5", true, false, false},  {"+3", true, false, false},
      {"12.", true, false, false},      {"1.2.3", false, false, false}, {"1-2", false, false, false},
      {"a", false, false, true},        {"ABC", false, true, false},    {"AB C", false, false, false},
      {"abc1", false, false, false},    {"\xC3\x89T\xC3\x89", false, true, false},
      {"\xC3\xA9t\xC3\xA9", false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LWindow::_HandleEditNumbersOnly(nullptr, c.text), c.numbers) << c.text;
    EXPECT_EQ(LWindow::_HandleEditUpperCaseOnly(nullptr, c.text), c.upper) << c.text;
    EXPECT_EQ(LWindow::_HandleEditLowerCaseOnly(nullptr, c.text), c.lower) << c.text;
  }
}

TEST(EditFilters, TheDecimalSymbolIsTheLocales) {
  qmtest::CommaDecimalLocale comma;
  // Without the comma locale the two checks below would prove nothing about it, so the test stops
  // here.
  ASSERT_TRUE(comma.IsActive());
  EXPECT_TRUE(LWindow::_HandleEditNumbersOnly(nullptr, "-12,5"));
  EXPECT_FALSE(LWindow::_HandleEditNumbersOnly(nullptr, "12.5"));
}

TEST_F(EditTest, TypingThroughAFilterKeepsWhatItAcceptsAndFiresEditForEveryKey) {
  LInputFlags flags;
  flags.numbersOnly = 1;
  AddWatchedInput(3000, flags);
  int enables = window_.enables;
  // The keys go in one by one: the 'a' and the second point are refused, the other four make
  // "12.5".
  Type("12a.5.");
  EXPECT_EQ(Text(3000), "12.5");
  EXPECT_EQ(CountOf(kEditCommand), 6);  // the refused keys too: the text was asked to change
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Text(3000), "12.");
  EXPECT_EQ(CountOf(kEditCommand), 7);
  // Keys that type nothing move the caret and tell nobody.
  Key(Qt::Key_Left);
  Key(Qt::Key_Home);
  EXPECT_EQ(CountOf(kEditCommand), 7);
  // Six typed keys and one Backspace raise the counter by seven; the caret keys add nothing.
  EXPECT_EQ(window_.enables, enables + 7);
}

TEST_F(EditTest, SelectAllFiresNoEditAndTheClipboardKeysAreTheFields) {
  AddWatchedInput(3100);
  window_.SetText(3100, "Holiday 2024");
  // SetText sends the edit command itself, so the list is emptied to let the counts below start
  // with the keys.
  window_.commands.clear();
  Key(Qt::Key_A, Qt::ControlModifier);
  int start = -1, end = -1;
  window_.GetTextSelection(3100, start, end);
  EXPECT_EQ(start, 0);
  // The end is one past the last character: the text has 12.
  EXPECT_EQ(end, 12);
  EXPECT_TRUE(window_.commands.empty());
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(3100), "");
  EXPECT_EQ(ui::GetClipboardText(), "Holiday 2024");
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(3100), "Holiday 2024Holiday 2024");
  // One for the cut and one for each of the two pastes.
  EXPECT_EQ(CountOf(kEditCommand), 3);
}

TEST_F(EditTest, SetTextFiresEditOnlyWhenASingleLineTextChangesOtherThanInCase) {
  AddWatchedInput(3200);
  window_.SetText(3200, "ABC");
  EXPECT_EQ(CountOf(kEditCommand), 1);
  window_.SetText(3200, "abc");
  EXPECT_EQ(Text(3200), "abc");
  EXPECT_EQ(CountOf(kEditCommand), 1);
  window_.SetText(3200, "abd");
  EXPECT_EQ(CountOf(kEditCommand), 2);
  // Case is compared beyond ASCII.
  window_.SetText(3200, "\xC3\xA9t\xC3\xA9");
  // Other bytes but the same letters apart from case, so the count stays at 3.
  window_.SetText(3200, "\xC3\x89T\xC3\x89");
  EXPECT_EQ(CountOf(kEditCommand), 3);
  // The result is six for each character, not the exact size: these three characters (five bytes)
  // give 18, and "ab" below gives 12.
  EXPECT_EQ(window_.GetTextLength(3200), 18);
  window_.SetText(3200, "ab");
  EXPECT_EQ(window_.GetTextLength(3200), 12);

  // Multi-line fields never fire here, and their undo history goes.
  LEditFlags flags;
  window_.AddEdit(3210, flags, 10, 50, 200, 100);
  window_.HandleControlEvent(kLNotifyEdit, 3210, kEditCommand + 1);
  window_.SetText(3210, "one\ntwo");
  EXPECT_EQ(CountOf(kEditCommand + 1), 0);
  EXPECT_EQ(Text(3210), "one\ntwo");
  EXPECT_FALSE(window_.FindControlHandle(3210)->CanUndo());
}

TEST_F(EditTest, ReturnBreaksTheLineOfAMultiLineEditInsteadOfPressingTheDefaultButton) {
  window_.AddOkButton(500, 400, 100);
  LEditFlags flags;
  flags.verticalScrollBar = 1;
  window_.AddEdit(3300, flags, 10, 10, 300, 120);
  // The scroll bar flag puts the edit inside a scroll view. The frame checks below go through that
  // superview, so the test stops if it is of another kind.
  ASSERT_EQ(window_.FindControlHandle(3300)->GetSuperview()->GetKind(), ui::kViewKindScrollView);
  window_.SetFocus(3300);
  Type("first");
  Key(Qt::Key_Return);
  Type("second");
  EXPECT_EQ(Text(3300), "first\nsecond");
  EXPECT_EQ(window_.oks, 0);
  // OK is still the default button, so it was the edit that kept Return from pressing it.
  EXPECT_EQ(window_.GetWindowRef()->GetDefaultButton(), window_.FindControlHandle(kLCommandOk));
  // The scroll view stands for the edit when it is moved.
  window_.MoveControlPixels(3300, 20, 20, 200, 100);
  EXPECT_EQ(window_.FindControlHandle(3300)->GetSuperview()->GetFrame(), (ui::Rect{20, 20, 200, 100}));
  // The scroll view takes the position; the edit stays at its origin and takes only the new size.
  EXPECT_EQ(window_.FindControlHandle(3300)->GetFrame(), (ui::Rect{0, 0, 200, 100}));

  // In a single-line input Return does press it.
  window_.AddInput(3301, 10, 200, 100);
  window_.SetFocus(3301);
  Key(Qt::Key_Return);
  EXPECT_EQ(window_.oks, 1);
}

TEST_F(EditTest, TabMovesOnAndTellsTheFieldThatLostTheFocus) {
  AddWatchedInput(3400);
  window_.AddInput(3401, 10, 40, 100);
  // This only stores the command under the tag. The test installs no focus handler with
  // HandleControlFocusChange, yet the command must arrive, and just once.
  window_.HandleControlEvent(kLHookFocusLost, 3400, 3999);
  Key(Qt::Key_Tab);
  EXPECT_EQ(window_.GetFocus(), window_.FindControlHandle(3401));
  EXPECT_EQ(CountOf(3999), 1);
  EXPECT_FALSE(LWindow::bIsApplicationSettingFocus);
}

TEST_F(EditTest, TypingBeyondTheLimitIsRefusedAndToldToTheWindow) {
  AddWatchedInput(3500);
  window_.SetEditMaxLength(3500, 4);
  // The command for a refused key is stored on the root control, not on the field.
  window_.GetRootControl()->SetProperty(kLPropertyCreator, kLNotifyMaxLength, 3998);
  Type("abcdef");
  EXPECT_EQ(Text(3500), "abcd");
  // With a limit of 4, "e" and "f" are refused, and each refusal is told.
  EXPECT_EQ(CountOf(3998), 2);
}

TEST_F(EditTest, TheContextMenuOfAReadOnlyFieldCopiesTheWholeText) {
  LInputFlags flags;
  flags.readOnly = 1;
  window_.AddInput(3600, flags, 10, 10, 200);
  window_.SetText(3600, "whole text");
  // Only five of the ten characters are selected, so the clipboard check at the end can tell a
  // copy of the whole text from a copy of the selection.
  window_.SetTextSelection(3600, 0, 5);
  ui::SetClipboardText("before");
  std::vector<std::pair<QString, bool>> offered;
  // The menu call below returns only once the menu has closed, so the choice is queued before it.
  // The timer fires while the menu is open, finds it as the active popup and picks an item.
  QTimer::singleShot(0, [&offered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    for (QAction* action : menu->actions())
      offered.emplace_back(action->text(), action->isEnabled());
    QAction* copy = menu->actions().value(1);
    menu->setActiveAction(copy);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  // False although Copy was carried out; the next test gets true when text is really pasted.
  EXPECT_FALSE(window_._DisplayInputOrSimpleTextContextMenu(3600));
  std::vector<std::pair<QString, bool>> expected = {{"Cut", false}, {"Copy", true}, {"Paste", false}};
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(ui::GetClipboardText(), "whole text");
}

TEST_F(EditTest, PasteFromTheContextMenuAsksThePasteCommandFirst) {
  AddWatchedInput(3700);
  window_.HandleControlEvent(kLNotifyPaste, 3700, 3997);
  ui::SetClipboardText("pasted");
  auto choosePaste = [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    // Index 2 is Paste, after Cut and Copy.
    menu->setActiveAction(menu->actions().value(2));
    QTest::keyClick(menu, Qt::Key_Return);
  };
  QTimer::singleShot(0, choosePaste);
  EXPECT_FALSE(window_._DisplayInputOrSimpleTextContextMenu(3700));
  EXPECT_EQ(Text(3700), "");  // the command took the paste
  EXPECT_EQ(CountOf(3997), 1);

  // Command 0 takes the paste command away again, so the same choice now pastes the text itself.
  window_.HandleControlEvent(kLNotifyPaste, 3700, 0);
  QTimer::singleShot(0, choosePaste);
  EXPECT_TRUE(window_._DisplayInputOrSimpleTextContextMenu(3700));
  EXPECT_EQ(Text(3700), "pasted");
}

TEST_F(EditTest, PromptsAlignmentAndReadOnly) {
  AddWatchedInput(3800);
  window_.TextPromptSet(3800, "Search");
  EXPECT_EQ(static_cast<QLineEdit*>(window_.Widget(3800))->placeholderText(), "Search");
  window_.EditSetAlignmentX(3800, 2);
  EXPECT_EQ(window_.EditGetAlignmentX(3800), 2);
  EXPECT_EQ(CountOf(kEditCommand), 1);  // the alignment tells of a change
  // No control has this id, and -1 says so.
  EXPECT_EQ(window_.EditGetAlignmentX(9999), -1);
  window_.SetTextReadOnly(3800, true);
  EXPECT_TRUE(window_.IsTextReadOnly(3800));
  Type("x");
  EXPECT_EQ(Text(3800), "");
  EXPECT_TRUE(window_.IsEditControlFocus());
  EXPECT_FALSE(window_.IsRichEditControlFocus());
}

TEST_F(EditTest, AnInlineEditIsAcceptedByAClickElsewhereAndCancelledByEscape) {
  window_.AddInput(3850, 100, 100, 150);
  window_.AddStatic(3851, "elsewhere", 10, 300, 100);
  window_.InlineEditInit(3850);
  EXPECT_FALSE(window_.FindControlHandle(3850)->IsVisible());
  window_.HandleInlineEditAccept(3850, 3990);
  window_.HandleInlineEditCancel(3850, 3991);
  window_.InlineEditOpen(3850);
  window_.InlineEditOpen(3850);  // a second open does nothing
  EXPECT_TRUE(window_.FindControlHandle(3850)->IsVisible());
  EXPECT_EQ(window_.GetFocus(), window_.FindControlHandle(3850));

  Click(3850);  // on the edit: goes on
  EXPECT_TRUE(window_.commands.empty());
  QWidget* elsewhere = window_.Widget(3851);
  // Press and release are sent apart to show that the accept command comes with the release.
  QTest::mousePress(elsewhere, Qt::LeftButton);
  EXPECT_TRUE(window_.commands.empty());
  QTest::mouseRelease(elsewhere, Qt::LeftButton);
  EXPECT_EQ(window_.commands, (std::vector<int>{3990}));
  // The accept command does not end the edit: Escape still brings the cancel command afterwards.
  window_.SetFocus(3850);
  Key(Qt::Key_Escape);
  EXPECT_EQ(window_.commands, (std::vector<int>{3990, 3991}));
  window_.InlineEditClose(3850);
  EXPECT_FALSE(window_.FindControlHandle(3850)->IsVisible());
  window_.InlineEditDestroy(3850);
  // Once the inline edit is destroyed, a click elsewhere sends nothing more.
  Click(3851);
  EXPECT_EQ(window_.commands.size(), 2u);
}

}  // namespace

/*
 * Tests the number filter directly and the three dialogs through their public functions, as a user
 * would work them. Those functions block until the dialog closes, so a test first queues its steps
 * with Later(), then makes the call, and checks the answer and the buffer once it has returned.
 * The queued steps find the dialog with FrontDialog() and have to end with OK or Cancel, or the
 * call would not come back.
 */
#include "ui/text_entry_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "llib/gen/utf8_text.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::ClickControl;
using qmtest::FrontDialog;
using qmtest::Later;

// These repeat the ids that the dialogs' source keeps to itself, so a change there has to be made
// here too.
constexpr int kPrompt = 101;
constexpr int kField = 102;

std::string StaticText(LWindow& window, int id) {
  char text[260] = {};
  window.GetStaticText(id, text, sizeof text);
  return text;
}

std::string FieldText(LWindow& window) { return qmtest::ControlText(window, kField); }

std::string Caption(LWindow& window) {
  char caption[260] = {};
  window.GetCaption(caption, sizeof caption);
  return caption;
}

TEST(NumericEditFilter, DecimalNumbersWithAtMostThreeDecimals) {
  struct Case {
    const char* text;
    bool taken;
  };
  // "3." and ".125" pass because a number is judged while it is being typed, and the empty text
  // passes so that the field can be cleared.
  for (const Case& c : {Case{"2.5", true}, Case{"12.125", true}, Case{"", true}, Case{"007", true},
                        Case{"3.", true}, Case{".125", true}, Case{"1.2345", false},
                        Case{"1.2.3", false}, Case{"-1", false}, Case{"1e3", false},
                        Case{"1,5", false}, Case{" 1", false}, Case{"+1", false}}) {
    EXPECT_EQ(QMIsNumericEditText(c.text), c.taken) << '"' << c.text << '"';
  }
}

class TextEntryDialog : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Made after the base class's SetUp, since it needs the application to exist.
    watchdog_ = std::make_unique<qmtest::FrontDialogWatchdog>();
  }
  std::unique_ptr<qmtest::FrontDialogWatchdog> watchdog_;  // once the application exists
};

TEST_F(TextEntryDialog, ANullPromptShowsTheTitleWithAColonAndOkTakesTheTypedText) {
  char buffer[260] = "Beach";
  qmtest::HelpPages help;
  // The lambda captures by reference, which holds because the call below returns only after the
  // steps have run.
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Caption(*dialog), "Rename Clip");
    EXPECT_EQ(StaticText(*dialog, kPrompt), "Rename Clip:");
    char ok[64] = {};
    dialog->GetButtonText(kLCommandOk, ok, sizeof ok);
    EXPECT_STREQ(ok, "Rename");
    EXPECT_EQ(FieldText(*dialog), "Beach");
    int start = -1, end = -1;
    dialog->GetTextSelection(kField, start, end);
    EXPECT_EQ(start, 0);
    // "Beach" has 5 characters, so 0 to 5 is all of it.
    EXPECT_EQ(end, 5) << "the text starts selected";
    EXPECT_EQ(qmtest::KeepScreenshot(*dialog, "text_entry_dialog"), "540 118");
    QTest::keyClicks(qmtest::ControlWidget(*dialog, kField), "Sunset");
    // Help leaves the dialog open: the OK click that follows still has to find it.
    ClickControl(*dialog, kLCommandHelp);
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(QMTextEdit(buffer, "Rename Clip", &parent_, "Rename", nullptr, nullptr));
  EXPECT_STREQ(buffer, "Sunset");
  EXPECT_EQ(help.opened(), std::vector<std::string>{"index"});
}

TEST_F(TextEntryDialog, CancelAfterTypingLeavesTheBuffer) {
  char buffer[260] = "Track 1";
  // Starts as "-", so that an empty result proves the prompt was read and not that the steps never
  // ran.
  std::string prompt = "-";
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    prompt = StaticText(*dialog, kPrompt);
    QTest::keyClicks(qmtest::ControlWidget(*dialog, kField), "Voice over");
    // The field does hold the new text before Cancel, so the unchanged buffer below is Cancel's
    // doing.
    EXPECT_EQ(FieldText(*dialog), "Voice over");
    ClickControl(*dialog, kLCommandCancel);
  });
  EXPECT_FALSE(QMTextEdit(buffer, "Rename Track", &parent_, nullptr, "", "timeline_tracks"));
  EXPECT_STREQ(buffer, "Track 1");
  EXPECT_EQ(prompt, "") << "an empty prompt shows nothing";
}

TEST_F(TextEntryDialog, TheNumberFieldRefusesWhatItsFilterRefuses) {
  char buffer[260] = "2.5";
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(StaticText(*dialog, kPrompt), "Fade length in seconds:");
    QWidget* field = qmtest::ControlWidget(*dialog, kField);
    QTest::keyClicks(field, "x-e,");  // refused: the selected text stays
    EXPECT_EQ(FieldText(*dialog), "2.5");
    // Typed one key at a time: "12.125" is complete when the 9 arrives, and the 9 would be a
    // fourth decimal.
    QTest::keyClicks(field, "12.1259");  // replaces the selection; the fourth decimal is refused
    EXPECT_EQ(FieldText(*dialog), "12.125");
    // A second point is refused as well, which leaves the field as it was.
    QTest::keyClicks(field, ".");
    EXPECT_EQ(FieldText(*dialog), "12.125");
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(
      QMNumericEdit(buffer, "Fade In", &parent_, "Set", "Fade length in seconds:", nullptr));
  EXPECT_STREQ(buffer, "12.125");
}

TEST_F(TextEntryDialog, ChoicesAppearInOrderWithTheBufferInTheField) {
  LList<LStringListable> choices;
  // The list owns the entries made here and has to outlive the dialog, which holds it by
  // reference.
  for (const char* name : {"Vivid", "Soft", "Warm"}) choices.AddBottom(new LStringListable(name));
  char buffer[260] = "My preset";
  std::vector<std::string> shown;
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    ControlRef combo = dialog->FindControlHandle(kField);
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->GetListItemCount(); ++i) shown.push_back(combo->GetListItemText(i));
    EXPECT_EQ(FieldText(*dialog), "My preset");
    // Entry 2, counted from 0, is "Warm"; picking it replaces "My preset" in the field, and that
    // is what OK copies.
    dialog->CBSetCurSel(kField, 2);
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(
      QMTextEditWithOptions(buffer, "Save Preset", &parent_, choices, "Save", nullptr, nullptr));
  EXPECT_EQ(shown, (std::vector<std::string>{"Vivid", "Soft", "Warm"}));
  EXPECT_STREQ(buffer, "Warm");
}

TEST_F(TextEntryDialog, ALongTextIsCutAtACharacterBoundary) {
  // 258 + 2 + 3 = 263 bytes. The accented letter takes bytes 259 and 260, so a cut at 259 would
  // keep half of it; the whole letter goes and 258 bytes remain.
  std::string longText = std::string(258, 'a') + "\xC3\xA9" + "bcd";  // the cut would split the é
  char buffer[260] = "Short";
  Later([&] {
    LWindow* dialog = FrontDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetText(kField, longText.c_str());
    ClickControl(*dialog, kLCommandOk);
  });
  EXPECT_TRUE(QMTextEdit(buffer, "Rename Bin", &parent_, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::string(buffer), std::string(258, 'a'));
  // A null buffer is turned down before a dialog is made, so no steps are queued to close one.
  EXPECT_FALSE(QMTextEdit(nullptr, "Rename Bin", &parent_, nullptr, nullptr, nullptr))
      << "no buffer, no dialog";
}

}  // namespace

/*
 * Checks rich text views by writing runs and reading them back, and by looking at the Qt document,
 * font and palette underneath. The fixture gives each test a shown window with one empty view in
 * rich mode. Positions count UTF-16 units, so an emoji takes two.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <climits>
#include <string>
#include <vector>

#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

class TextViewRichTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    window_ = Window::Create(kDocumentWindowClass, kWindowCloseBoxAttribute, {100, 100, 400, 300});
    ASSERT_NE(window_, nullptr);
    window_->Show();
    view_ = View::Create(window_->GetContentView(), kViewKindTextView, {10, 10, 300, 200});
    // Needed before any run is written: the run calls do nothing on a view that is not rich.
    view_->SetRichText(true);
    test::RunPendingEvents();
  }
  void TearDown() override {
    window_->Dispose();
    // Lets deletions put off to the main loop happen before the next test starts.
    test::RunPendingEvents();
  }
  // Unchecked cast: view_ must stay a text view.
  QTextEdit* Edit() { return static_cast<QTextEdit*>(NativeWidget(view_)); }

  // Green and blue stay 0, italic and underline off; a test that needs them sets them on the
  // result.
  static TextRun Run(const std::string& text, const std::string& family, int size, bool bold = false,
                     uint16_t red = 0) {
    TextRun run;
    run.text = text;
    run.family = family;
    run.pointSize = size;
    run.bold = bold;
    run.red = red;
    return run;
  }

  Window* window_ = nullptr;
  View* view_ = nullptr;
};

// Drops the styles, so that one comparison shows where runs were split or joined.
std::vector<std::string> Texts(const std::vector<TextRun>& runs) {
  std::vector<std::string> texts;
  for (const TextRun& run : runs) texts.push_back(run.text);
  return texts;
}

TEST_F(TextViewRichTest, RunsComeBackWholeOrInPartWithBreaksAndEmojiCountedInUTF16Units) {
  view_->SetTextAlignment(TextAlignment::kCentre);
  // Two runs of one style are one; the break ending "one" is bold like it.
  view_->SetTextRuns({Run("one\n", "DejaVu Sans", 20, true, 0xFF00), Run("t\xF0\x9F\x98\x80", "DejaVu Serif", 14),
                      Run("o", "DejaVu Serif", 14), Run("\nthree", "DejaVu Sans", 9)});
  EXPECT_EQ(view_->GetTitle(), "one\nt\xF0\x9F\x98\x80o\nthree");
  // INT_MAX is cut to the text's length, here 4 + 4 + 6 = 14 units.
  std::vector<TextRun> runs = view_->GetTextRuns(0, INT_MAX);
  ASSERT_EQ(Texts(runs), (std::vector<std::string>{"one\n", "t\xF0\x9F\x98\x80o", "\nthree"}));
  EXPECT_TRUE(runs[0].SameStyle(Run("", "DejaVu Sans", 20, true, 0xFF00)));
  // The two serif runs came back as one, as their styles are equal.
  EXPECT_TRUE(runs[1].SameStyle(Run("", "DejaVu Serif", 14)));
  // "one\n" is four units, the emoji two.
  EXPECT_EQ(Texts(view_->GetTextRuns(2, 7)), (std::vector<std::string>{"e\n", "t\xF0\x9F\x98\x80"}));
  // "o" is unit 7 and the break unit 8. That break takes the format of the paragraph after it, so
  // it joins "three" and not "o".
  EXPECT_EQ(Texts(view_->GetTextRuns(7, 200)), (std::vector<std::string>{"o", "\nthree"}));
  int start = -1, end = -1;
  view_->GetSelection(&start, &end);
  EXPECT_EQ(start, 14);  // the caret after the text
  EXPECT_EQ(end, 14);
  // Undo is off while SetTextRuns writes, so the user cannot undo the program's text.
  EXPECT_FALSE(view_->CanUndo());
  // Every paragraph keeps the view's alignment.
  for (QTextBlock block = Edit()->document()->begin(); block.isValid(); block = block.next())
    EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_EQ(view_->GetTextAlignment(), TextAlignment::kCentre);

  // Units 4 to 8 are the whole serif run. Only the bold attribute is named, so the empty family
  // and the size 0 change nothing and the runs keep their bounds.
  view_->SetTextRunStyle(4, 8, Run("", "", 0, true), kTextRunBold);
  EXPECT_EQ(Texts(view_->GetTextRuns(0, INT_MAX)), (std::vector<std::string>{"one\n", "t\xF0\x9F\x98\x80o", "\nthree"}));
  EXPECT_TRUE(view_->GetTextRuns(4, 8).front().bold);
  EXPECT_EQ(view_->GetTextRuns(4, 8).front().family, "DejaVu Serif");

  // A text view not in the rich mode has no runs.
  View* plain = View::Create(window_->GetContentView(), kViewKindTextView, {10, 220, 300, 40});
  plain->SetTitle("plain");
  EXPECT_TRUE(plain->GetTextRuns(0, INT_MAX).empty());
  // Ignored, since the view is not rich: the title stays.
  plain->SetTextRuns({Run("x", "", 0)});
  EXPECT_EQ(plain->GetTitle(), "plain");
}

TEST_F(TextViewRichTest, TheCaretsStyleIsWhatTypingTakes) {
  view_->SetTextRuns({Run("ab", "DejaVu Sans", 16)});
  view_->SetSelection(2, 2);
  Edit()->setFocus();
  // An empty range at the caret changes no text, only the format for typing. It works because the
  // selection above put the caret at 2; elsewhere the call would do nothing.
  view_->SetTextRunStyle(2, 2, Run("", "DejaVu Serif", 30, true), kTextRunFamily | kTextRunSize | kTextRunBold);
  TextRun typing = view_->GetTextRuns(2, 2).front();
  EXPECT_EQ(typing.family, "DejaVu Serif");
  EXPECT_TRUE(typing.bold);
  QTest::keyClicks(Edit(), "cd");
  std::vector<TextRun> runs = view_->GetTextRuns(0, INT_MAX);
  ASSERT_EQ(Texts(runs), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(runs[1].pointSize, 30);
  EXPECT_EQ(runs[0].pointSize, 16);
}

TEST_F(TextViewRichTest, AFamilyThatIsNotInstalledKeepsItsNameAndDrawsInTheDesktopsFont) {
  // The colour's high bytes are drawn as they are: 0xFA00 is 250, not Qt's 0xFA00 / 257.
  TextRun red = Run("missing", "No Such Face 7f3e", 18, false, 0xFA00);
  // 0x2800 has the high byte 0x28, which is 40 in the colour expected below.
  red.green = red.blue = 0x2800;
  view_->SetTextRuns({red});
  EXPECT_TRUE(view_->GetTextRuns(0, INT_MAX).front().SameStyle(red));
  EXPECT_EQ(view_->GetTextRuns(0, INT_MAX).front().family, "No Such Face 7f3e");
  QTextCursor cursor(Edit()->document());
  // A cursor's format is that of the character before it, so position 1 reads the first letter.
  cursor.setPosition(1);
  QFont drawn = cursor.charFormat().font();
  // QFontInfo tells the font really used, while the run above still reports the name that was
  // asked for.
  EXPECT_EQ(QFontInfo(drawn).family(), QFontInfo(QGuiApplication::font()).family());
  EXPECT_EQ(QFontInfo(drawn).pixelSize(), 18);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(250, 40, 40));

  view_->SetTextBackgroundColour(0x102030);
  EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
}

}  // namespace
}  // namespace platform::ui

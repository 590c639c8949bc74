/*
 * Drives a rich edit control in a test window through the RichEdit setters and getters and checks
 * the text runs, the notifications and the RTF that come out. The base fixture pins the fonts,
 * installs the RTF codec and creates the control, and its helpers read the control back as plain
 * values. Selecting through the helper drops the notifications so far, so what a test collects
 * next belongs to the calls after it. Selections count UTF-16 units while run look-ups count
 * bytes, which agree as long as the text before is ASCII. A derived fixture builds one text with
 * many styles, which is then read by outside converters and sent through RTF and back.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/gui/rtf_codec.h"
#include "llib/gui/test_control_window.h"

namespace {

using platform::ui::TextRun;

constexpr int kBox = 4100;
// The window adds these to its commands for the edit and the selection notification of the box.
// They differ so that the order of the two can be checked.
constexpr int kEditCommand = 3901;
constexpr int kSelectionCommand = 3902;

// "ab cd ef" with "cd" bold, in 20-point DejaVu Sans.
constexpr char kBoldWord[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 ab {\\b cd} ef}";

class RichEditTest : public qmtest::ControlTest {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    // Saved before the fonts are pinned, because TearDown puts this font back.
    font_ = QGuiApplication::font();
    ASSERT_TRUE(fonttest::PinFonts());
    // RichEditSetRTF and RichEditGetRTF both go through the installed codec, so it has to be there
    // before a test loads any text.
    LInstallRTFCodec();
    ControlTest::SetUp();
    LEditFlags flags;
    flags.verticalScrollBar = 1;
    ASSERT_NE(window_.AddRichEdit(kBox, flags), nullptr);
    window_.MoveControlPixels(kBox, 10, 10, 360, 200);
    // Without these two registrations the window would have no command to record for the box, and
    // the checks of Told would have nothing to see.
    window_.HandleControlEvent(kLNotifyEdit, kBox, kEditCommand);
    window_.HandleRichEditSelectionChange(kBox, kSelectionCommand);
    window_.SetFocus(kBox);
    platform::ui::test::RunPendingEvents();
    // Whatever creating, moving and focusing the box has told is dropped, once the pending events
    // have run, so a test starts with an empty list.
    window_.commands.clear();
  }
  // The window goes first; the codec, the font name hook and the application font are process-wide
  // and are reset so that later tests do not inherit them.
  void TearDown() override {
    ControlTest::TearDown();
    LSetFormattedTextRTFCodec(nullptr);
    LSetFormattedTextFontNameHook(nullptr);
    QGuiApplication::setFont(font_);
  }

  ControlRef Box() { return window_.FindControlHandle(kBox); }
  // "r g b" of the 16-bit channels.
  std::string Colour() {
    LGuiColor c = window_.RichEditGetSelectionFontColor(kBox);
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
  }
  // INT_MAX as the end takes in the whole text, the same range RichEditGetRTF reads.
  std::vector<TextRun> Runs() { return Box()->GetTextRuns(0, INT_MAX); }
  std::string Text() {
    LStringLongTemplate<char> text;
    window_.GetText(kBox, text);
    return text.GetString();
  }
  std::string Rtf() {
    LStringLongTemplate<char> rtf;
    window_.RichEditGetRTF(kBox, rtf);
    return rtf.GetString();
  }
  // RichEditSetTextSelection itself tells of the selection. Clearing afterwards keeps that out of
  // the next Told.
  void Select(int start, int end) {
    window_.RichEditSetTextSelection(kBox, start, end);
    window_.commands.clear();
  }
  std::string Font() {
    char name[260];
    window_.RichEditGetSelectionFont(kBox, name);
    return name;
  }
  // The notifications since the last look, cleared.
  std::vector<int> Told() {
    // Keeps the order in which the commands came and leaves out those of other events; the
    // clearing drops both kinds.
    std::vector<int> told;
    for (int command : window_.commands)
      if (command == kEditCommand || command == kSelectionCommand) told.push_back(command);
    window_.commands.clear();
    return told;
  }
  // The run of the text that holds the byte offset.
  TextRun RunAt(size_t byte) {
    // Takes each run's size off the offset until the rest falls inside one. With the runs "ab ",
    // "cd" and " ef", byte 4 becomes 1 after the first run and lands on the "d" of the second. An
    // offset past the end gives a default run.
    for (const TextRun& run : Runs()) {
      if (byte < run.text.size()) return run;
      byte -= run.text.size();
    }
    return {};
  }

  QFont font_;
};

// The order matters: a change through a setter tells of the edit first and of the selection
// second.
const std::vector<int> kChanged = {kEditCommand, kSelectionCommand};

TEST_F(RichEditTest, AnEmptySelectionReadsTheCharacterAfterTheCaretAndLeavesTheCaret) {
  window_.RichEditSetRTF(kBox, kBoldWord);
  ASSERT_EQ(Text(), "ab cd ef");
  struct Case {
    int caret;
    bool bold;
  } cases[] = {{0, false}, {3, true}, {4, true}, {5, false}, {8, false}};  // 8: the style typing takes
  for (const Case& c : cases) {
    Select(c.caret, c.caret);
    EXPECT_EQ(window_.RichEditGetSelectionBold(kBox), c.bold) << c.caret;
    // Starting at -1 shows that the getter really wrote both ends, since 0 is a valid caret.
    int start = -1, end = -1;
    window_.RichEditGetTextSelection(kBox, start, end);
    EXPECT_EQ(start, c.caret);
    EXPECT_EQ(end, c.caret);
  }
  // Select has cleared its own notifications, so anything left here would come from the getters.
  EXPECT_TRUE(Told().empty());
}

TEST_F(RichEditTest, AHalfBoldSelectionReadsNotBoldAndSettingBoldMakesAllOfItBold) {
  window_.RichEditSetRTF(kBox, kBoldWord);
  // Units 1 to 4 are "b c": two plain characters and a bold one, so the runs disagree and the
  // getter answers false.
  Select(1, 4);
  EXPECT_FALSE(window_.RichEditGetSelectionBold(kBox));
  window_.RichEditSetSelectionBold(kBox, true);
  EXPECT_EQ(Told(), kChanged);
  EXPECT_TRUE(window_.RichEditGetSelectionBold(kBox));
  EXPECT_FALSE(RunAt(0).bold);
  EXPECT_TRUE(RunAt(1).bold);
  EXPECT_TRUE(RunAt(4).bold);
  // The space after "cd" lies outside the selection and was plain in the RTF, so it shows that the
  // change stops at its range.
  EXPECT_FALSE(RunAt(5).bold);
  // Already bold: set again, still bold, still told.
  window_.RichEditSetSelectionBold(kBox, true);
  EXPECT_TRUE(window_.RichEditGetSelectionBold(kBox));
  EXPECT_EQ(Told(), kChanged);
  window_.RichEditSetSelectionBold(kBox, false);
  EXPECT_FALSE(RunAt(3).bold);
  EXPECT_EQ(Text(), "ab cd ef");
}

TEST_F(RichEditTest, ItalicTurnsLucidaGrandeIntoHelveticaAndBack) {
  window_.SetText(kBox, "Title words");
  Select(0, 11);
  window_.RichEditSetSelectionFont(kBox, "Lucida Grande");
  // The face is swapped by comparing names as text, so the test holds whether or not either font
  // is installed. The later replacement of missing families skips these two names; otherwise
  // turning italic off would not recognise Helvetica.
  window_.RichEditSetSelectionItalic(kBox, true);
  EXPECT_EQ(RunAt(0).family, "Helvetica");
  EXPECT_TRUE(RunAt(0).italic);
  EXPECT_TRUE(window_.RichEditGetSelectionItalic(kBox));
  window_.RichEditSetSelectionItalic(kBox, false);
  EXPECT_EQ(RunAt(0).family, "Lucida Grande");
  EXPECT_FALSE(RunAt(0).italic);
  // Other faces keep theirs.
  window_.RichEditSetSelectionFont(kBox, "DejaVu Serif");
  window_.RichEditSetSelectionItalic(kBox, true);
  EXPECT_EQ(RunAt(0).family, "DejaVu Serif");
  // The whole text has one style, so its runs must have merged into one.
  EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(RichEditTest, StylingGivesAFaceThatIsNotInstalledTheFamilyOfTheFaceOfThatName) {
  window_.SetText(kBox, "one two six");
  Select(0, 3);
  window_.RichEditSetSelectionFont(kBox, "Liberation Sans Bold");  // a face, not a family
  Select(4, 7);
  window_.RichEditSetSelectionFont(kBox, "No Such Face 7f3e");
  Select(8, 11);
  window_.RichEditSetSelectionFont(kBox, "Arial");  // drawn in another family
  EXPECT_EQ(RunAt(0).family, "Liberation Sans Bold");  // kept as given until styled
  // The selection spans all three words, yet each run is looked up by its own family and changed
  // over its own range. One family for the whole selection would wipe out the other two.
  Select(0, 11);
  window_.RichEditSetSelectionUnderline(kBox, true);
  EXPECT_EQ(RunAt(0).family, "Liberation Sans");
  EXPECT_EQ(RunAt(4).family, "No Such Face 7f3e");  // nothing found: it stays
  EXPECT_TRUE(RunAt(4).underline);
  EXPECT_EQ(RunAt(8).family, "Arial") << "the text keeps what the user chose";
}

// Read back, a name is the family that draws it: its own, or the one fontconfig puts in its
// place.
TEST_F(RichEditTest, TheSelectionsFontIsAnInstalledNameOrTheOneTheLookUpFinds) {
  window_.SetText(kBox, "one two");
  struct Case {
    std::string family;
    std::string read;
  } cases[] = {
      {"dejavu serif", "dejavu serif"},  // installed, in any case
      {"DejaVu Serif [PfEd]", "DejaVu Serif"},  // with the foundry Qt once added
      {"Helvetica", fonttest::FontconfigFamily("Helvetica")},
      {"No Such Face 7f3e", "No Such Face 7f3e"},
  };
  // Setting stores the name as given; the look-up happens on reading. An installed name comes back
  // unchanged, even in other letter case, and a name for which nothing is found comes back as it
  // is.
  for (const Case& c : cases) {
    Select(0, 7);
    window_.RichEditSetSelectionFont(kBox, c.family.c_str());
    EXPECT_EQ(Font(), c.read) << c.family;
  }
  Select(0, 3);
  window_.RichEditSetSelectionFont(kBox, "DejaVu Sans Mono");
  Select(0, 7);
  // The first word is now in another family than the rest, so there is no common name and the
  // buffer is left empty.
  EXPECT_EQ(Font(), "");
  char cut[4];
  Select(0, 3);
  // Four bytes hold three characters and the terminator, so the name is cut to "Dej".
  window_.RichEditGetSelectionFont(kBox, cut, sizeof cut);
  EXPECT_STREQ(cut, "Dej");
}

TEST_F(RichEditTest, ValuesThatDifferAcrossTheSelectionReadWhiteAndZero) {
  window_.RichEditSetRTF(kBox,
                         "{\\rtf1{\\colortbl;\\red200\\green10\\blue10;\\red10\\green10\\blue200;}"
                         "\\fs24\\cf1 red \\fs36\\cf2 blue}");
  Select(0, 3);
  // Channels are 8-bit values times 256: 200 gives 51200 and 10 gives 2560.
  EXPECT_EQ(Colour(), "51200 2560 2560");
  // RTF sizes are half-points: \fs24 is 12 points.
  EXPECT_EQ(window_.RichEditGetSelectionFontSize(kBox), 12);
  Select(0, 8);
  EXPECT_EQ(Colour(), "65280 65280 65280");  // white
  EXPECT_EQ(window_.RichEditGetSelectionFontSize(kBox), 0);
  window_.RichEditSetSelectionFontColor(kBox, LGuiColorRef(0, 128, 0));
  // 1000 is the largest size the setter accepts; 1001 is refused in the next test.
  window_.RichEditSetSelectionFontSize(kBox, 1000);
  EXPECT_EQ(Told(), (std::vector<int>{kEditCommand, kSelectionCommand, kEditCommand, kSelectionCommand}));
  EXPECT_EQ(Colour(), "0 32768 0");
  EXPECT_EQ(window_.RichEditGetSelectionFontSize(kBox), 1000);
}

TEST_F(RichEditTest, RefusedChangesLeaveTheViewAsItWasAndTellNobody) {
  window_.RichEditSetRTF(kBox, kBoldWord);
  // The RTF carries text and styles together, so comparing it later catches a change in either.
  const std::string before = Rtf();
  Select(0, 8);
  window_.RichEditSetSelectionFont(kBox, "");
  window_.RichEditSetSelectionFont(kBox, nullptr);
  for (int points : {0, -4, 1001, INT_MAX}) window_.RichEditSetSelectionFontSize(kBox, points);
  window_.RichEditSetRTF(kBox, "{\\rtf1 ab}}");  // a stray brace: the codec refuses it
  window_.RichEditSetRTF(kBox, "{\\rtf1 \\'zz}");
  EXPECT_EQ(Rtf(), before);
  EXPECT_TRUE(Told().empty());
  // Sizes from a file are held to 1,000 points.
  window_.RichEditSetRTF(kBox, "{\\rtf1\\fs999999999 big}");
  Select(0, 3);
  EXPECT_EQ(window_.RichEditGetSelectionFontSize(kBox), 1000);
  // A selection beyond the text is clamped to it.
  window_.RichEditSetTextSelection(kBox, 2, 500);
  int start = 0, end = 0;
  window_.RichEditGetTextSelection(kBox, start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 3);
  // The empty text clears the view.
  window_.RichEditSetRTF(kBox, "");
  EXPECT_EQ(Text(), "");
  // Other controls are no rich edits.
  window_.AddEdit(4101, 10, 220, 200, 40);
  window_.SetText(4101, "plain");
  // Filled beforehand to show that the getter empties its output even when the control is not a
  // rich edit.
  LStringLongTemplate<char> rtf("unchanged");
  window_.RichEditGetRTF(4101, rtf);
  EXPECT_STREQ(rtf.GetString(), "");
  window_.RichEditSetRTF(4101, kBoldWord);
  LStringLongTemplate<char> plain;
  window_.GetText(4101, plain);
  EXPECT_STREQ(plain.GetString(), "plain");
  EXPECT_FALSE(window_.RichEditGetSelectionBold(4101));
  EXPECT_EQ(window_.RichEditGetLineCount(4101), 0);
}

TEST_F(RichEditTest, AReadOnlyViewTakesTheProgramsChangesAndStaysReadOnly) {
  window_.RichEditSetRTF(kBox, kBoldWord);
  window_._RichEditSetReadOnly(Box(), true);
  Select(0, 2);
  // The setter lifts read-only for the length of its change and sets it again before it notifies.
  window_.RichEditSetSelectionFontColor(kBox, LGuiColorRef(255, 0, 0));
  EXPECT_EQ(Told(), kChanged);
  EXPECT_EQ(RunAt(0).red, 0xFF00);
  EXPECT_TRUE(window_._RichEditIsReadOnly(Box()));
  EXPECT_TRUE(window_.IsTextReadOnly(kBox));
  // The caret goes to the end of the text, where typing would append if the view took it.
  Select(8, 8);
  Type("typed");
  EXPECT_EQ(Text(), "ab cd ef");
}

TEST_F(RichEditTest, CtrlBIAndUToggleTheSelectionFromItsState) {
  window_.RichEditSetRTF(kBox, kBoldWord);
  Select(3, 5);  // "cd", bold
  struct Case {
    Qt::Key key;
    bool TextRun::*field;
    bool after;
  } cases[] = {
      {Qt::Key_B, &TextRun::bold, false}, {Qt::Key_B, &TextRun::bold, true},
      {Qt::Key_I, &TextRun::italic, true}, {Qt::Key_I, &TextRun::italic, false},
      {Qt::Key_U, &TextRun::underline, true}, {Qt::Key_U, &TextRun::underline, false},
  };
  // The cases build on each other: each key starts from the state the one before left, so every
  // style is switched twice and ends as it began.
  for (const Case& c : cases) {
    Key(c.key, Qt::ControlModifier);
    EXPECT_EQ(RunAt(3).*(c.field), c.after) << QTest::toString(c.key);
    // Every key of a text view tells of itself first; the change then tells once of each.
    std::vector<int> told = Told();
    // Checked with ASSERT because the next line steps back two elements from the end.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(std::vector<int>(told.end() - 2, told.end()), kChanged);
    EXPECT_EQ(std::count(told.begin(), told.end(), kSelectionCommand), 1);
  }
  EXPECT_EQ(Text(), "ab cd ef");  // Ctrl+U deletes no line
  EXPECT_FALSE(RunAt(0).bold);
  int start = 0, end = 0;
  window_.RichEditGetTextSelection(kBox, start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 5);
}

TEST_F(RichEditTest, OffsetsCountUTF16UnitsAndLinesFollowTheViewsWidth) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one. In UTF-16 units "a" is 0, the emoji 1 and 2, "b" 3, the break 4, "cd" 5 and 6, and the
  // end is 7.
  window_.SetText(kBox, "a\xF0\x9F\x98\x80" "b\ncd");
  // The caret steps over the emoji's two units.
  Select(1, 1);
  Key(Qt::Key_Right);
  int start = 0, end = 0;
  window_.RichEditGetTextSelection(kBox, start, end);
  EXPECT_EQ(start, 3);
  Select(1, 3);
  window_.RichEditSetSelectionBold(kBox, true);
  // Here 1 is a byte offset, after the one byte of "a". Bold over units 1 to 3 has made the
  // four-byte emoji a run of its own.
  EXPECT_EQ(RunAt(1).text, "\xF0\x9F\x98\x80");
  Select(1, 1);
  EXPECT_TRUE(window_.RichEditGetSelectionBold(kBox));  // the whole emoji after the caret
  // The paragraph break is one unit.
  window_.RichEditSetTextSelection(kBox, 5, 7);
  LStringLongTemplate<char> text, selected;
  window_._InputOrEditGetTextSelected(Box(), text, selected, start, end);
  EXPECT_STREQ(selected.GetString(), "cd");
  window_.RichEditDeselect(kBox);
  EXPECT_EQ(Told(), (std::vector<int>{kSelectionCommand, kSelectionCommand}));
  window_.RichEditGetTextSelection(kBox, start, end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 7);

  window_.SetText(kBox, "ab\ncd");
  struct Case {
    int start;
    int length;
  } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 2}, {5, 0}, {40, 0}};
  // The length runs from the start to the next break or the end of the text, not from the
  // beginning of the line: 1 leaves "b", 2 is the break itself and gives 0, and 40 lies past the
  // end.
  for (const Case& c : cases) EXPECT_EQ(window_.RichEditGetLineLength(kBox, c.start), c.length) << c.start;
  EXPECT_EQ(window_.RichEditGetLineCount(kBox), 2);
  window_.SetText(kBox, "");
  EXPECT_EQ(window_.RichEditGetLineLength(kBox, 0), 0);

  std::string paragraph;
  for (int i = 0; i < 30; ++i) paragraph += "word ";
  window_.SetText(kBox, paragraph.c_str());
  int wide = window_.RichEditGetLineCount(kBox);
  window_.MoveControlPixels(kBox, 10, 10, 120, 200);
  int narrow = window_.RichEditGetLineCount(kBox);
  EXPECT_GT(wide, 1);
  // Lines are counted as wrapped, not as paragraphs: this is one paragraph. At a third of the
  // width it must need more than twice the lines.
  EXPECT_GT(narrow, 2 * wide);
}

// A view styled through the setters, as a title editor styles it.
class RichEditRTFTest : public RichEditTest {
protected:
  static constexpr char kText[] = "Bold, italic and underlined words in a serif face, big and red.\nBlue below.";
  // The offsets are those of the words in kText, with the end exclusive: "Bold" is 0 to 4,
  // "italic" 6 to 12, "underlined" 17 to 27, "serif face" 39 to 49, "big and red" 51 to 62 and,
  // past the break at 63, "Blue below" 64 to 74. A change to the text moves them.
  void Style() {
    window_.SetText(kBox, kText);
    Select(0, 4);
    window_.RichEditSetSelectionBold(kBox, true);
    Select(6, 12);
    window_.RichEditSetSelectionItalic(kBox, true);
    Select(17, 27);
    window_.RichEditSetSelectionUnderline(kBox, true);
    Select(39, 49);
    window_.RichEditSetSelectionFont(kBox, "DejaVu Serif");
    Select(51, 62);
    window_.RichEditSetSelectionFontSize(kBox, 30);
    window_.RichEditSetSelectionFontColor(kBox, LGuiColorRef(220, 20, 20));
    Select(64, 74);
    window_.RichEditSetSelectionFontColor(kBox, LGuiColorRef(20, 20, 220));
    window_.RichEditSetSelectionFontSize(kBox, 14);
  }
  // Words and line breaks alone.
  static std::string Words(const std::string& text) {
    // Converters space and break paragraphs in their own way, so whitespace of any length becomes
    // one space and none is kept at either end: " big\n\nred\n" becomes "big red".
    std::string words;
    for (char c : text) {
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        if (!words.empty() && words.back() != ' ') words += ' ';
      } else {
        words += c;
      }
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
  }
};

TEST_F(RichEditRTFTest, TheRTFOfAStyledViewReadsAsItsTextInUnrtfAndPandoc) {
  for (const char* tool : {"unrtf", "pandoc"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  Style();
  ASSERT_EQ(Text(), kText);
  // Six styled stretches, each followed by unstyled text, make twelve; the lower bound makes sure
  // the styles were applied before the RTF is judged.
  ASSERT_GE(Runs().size(), 9u);
  const std::string rtf = Rtf();
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("styled.rtf"), rtf));
  qmtest::ToolResult unrtf = qmtest::RunTool({"unrtf", "--text", dir.file("styled.rtf")});
  ASSERT_EQ(unrtf.exitCode, 0) << unrtf.err;
  // unrtf opens with comment lines of its own.
  std::string body;
  for (size_t at = 0; at < unrtf.out.size();) {
    // The last line may lack a newline; then the rest of the output is taken and the loop ends.
    size_t next = unrtf.out.find('\n', at);
    std::string line = unrtf.out.substr(at, next == std::string::npos ? std::string::npos : next - at + 1);
    if (line.rfind("###", 0) != 0 && line.rfind("-----", 0) != 0) body += line;
    at = next == std::string::npos ? unrtf.out.size() : next + 1;
  }
  EXPECT_EQ(Words(body), Words(kText)) << unrtf.out;
  // Without --wrap=none pandoc would break long lines itself.
  qmtest::ToolResult pandoc = qmtest::RunTool({"pandoc", "-f", "rtf", "-t", "plain", "--wrap=none"}, rtf);
  ASSERT_EQ(pandoc.exitCode, 0) << pandoc.err;
  EXPECT_EQ(Words(pandoc.out), Words(kText)) << rtf;
  // Pandoc reads the styles too.
  qmtest::ToolResult markdown = qmtest::RunTool({"pandoc", "-f", "rtf", "-t", "markdown", "--wrap=none"}, rtf);
  EXPECT_NE(markdown.out.find("**Bold**"), std::string::npos) << markdown.out;
  EXPECT_NE(markdown.out.find("*italic*"), std::string::npos) << markdown.out;
}

TEST_F(RichEditRTFTest, GetSetGetGivesTheSameBytesAndTheSameRuns) {
  Style();
  // Drops the notifications of the styling, so that the last check of this test sees what loading
  // the RTF tells, which must be nothing.
  Told();
  const std::string first = Rtf();
  const std::vector<TextRun> runs = Runs();
  window_.RichEditSetRTF(kBox, first.c_str());
  // The font and colour tables list entries in the order the runs first use them, so equal runs
  // give equal bytes.
  EXPECT_EQ(Rtf(), first);
  const std::vector<TextRun> again = Runs();
  ASSERT_EQ(again.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(again[i].text, runs[i].text);
    EXPECT_TRUE(again[i].SameStyle(runs[i])) << i << " " << runs[i].text;
  }
  EXPECT_TRUE(Told().empty());
}

TEST_F(RichEditRTFTest, RTFThatPandocMakesReadsIntoRunsWithItsStyles) {
  ASSERT_TRUE(qmtest::RequireTool("pandoc"));
  qmtest::ToolResult made =
      qmtest::RunTool({"pandoc", "-f", "markdown", "-t", "rtf", "-s"}, "Plain **bold** and *italic* words.\n");
  ASSERT_EQ(made.exitCode, 0) << made.err;
  window_.RichEditSetRTF(kBox, made.out.c_str());
  // The sentence is 28 characters long; whatever paragraph ends follow it are left out of the
  // comparison.
  ASSERT_EQ(Text().substr(0, 28), "Plain bold and italic words.") << made.out;
  struct Case {
    int start;
    int end;
    bool bold;
    bool italic;
  } cases[] = {{0, 5, false, false}, {6, 10, true, false}, {15, 21, false, true}, {22, 27, false, false}};
  for (const Case& c : cases) {
    Select(c.start, c.end);
    EXPECT_EQ(window_.RichEditGetSelectionBold(kBox), c.bold) << c.start;
    EXPECT_EQ(window_.RichEditGetSelectionItalic(kBox), c.italic) << c.start;
  }
  Select(0, 27);
  EXPECT_EQ(Font(), fonttest::FontconfigFamily("Helvetica"));  // pandoc's font
  // The round trip starts from the view's own RTF, not from pandoc's, whose bytes need not match.
  const std::string first = Rtf();
  window_.RichEditSetRTF(kBox, first.c_str());
  EXPECT_EQ(Rtf(), first);
}

}  // namespace

/*
 * Checks the RTF writer and reader each alone, against each other and against outside tools. The
 * local Write and Read helpers use the writer and parser classes directly, so most tests need no
 * installed codec; the font tests install the codec and the font name hook and go through the
 * library's own functions. Exact strings pin down what is written, tables of input cover the
 * reader's limits and failures, and random texts check that writing and reading back loses
 * nothing. The tests with unrtf and pandoc end early when a tool is not there.
 */
#include "llib/gui/rtf_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/gui/rtf_reader.h"
#include "llib/gui/rtf_writer.h"
#include "testsupport/test_support.h"

namespace {

// A copy of a format command that can be compared and printed, so whole lists can be checked at
// once. The position counts bytes of the UTF-8 text, not characters.
struct Command {
  uint32_t position;
  int type;
  int value;
  bool operator==(const Command&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Command& c) {
  return out << "{" << c.position << ", " << c.type << ", " << c.value << "}";
}

std::vector<Command> Commands(const LFormattedText& text) {
  std::vector<Command> out;
  for (const LTextFormatCommand& c : text.GetFormats())
    out.push_back({c.position, c.type, c.value});
  return out;
}

std::string Write(const LFormattedText& text) {
  LStringLongTemplate<char> rtf;
  // A failure is recorded but does not stop the test, so the caller still gets whatever was
  // written.
  EXPECT_TRUE(LRtfControlStreamWriter(text, rtf).Write());
  return rtf.GetString();
}

bool Read(const std::string& rtf, LFormattedText& text) {
  return LRtfControlStreamParser(rtf.c_str(), text).Parse();
}

// The opening group stays open here: tables and body follow it directly, and each expected string
// brings the closing brace.
const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1348\\cocoasubrtf170\\cocoascreenfonts1";

// The comparison fixes the order too: font table, colour table, formats, then the text. The space
// after \cf0 ends the control word and is not part of the text.
TEST(RTFWriter, WritesTheHelloExampleByteForByte) {
  LFormattedText text;
  text.SetText("Hello");
  text.SetFont(0, "Helvetica");
  text.SetColor(0, LGuiColorRef(255, 255, 255));
  text.InsertFormat(0, kLTextFormatFont, 0);
  text.InsertFormat(0, kLTextFormatSize, 24);
  text.InsertFormat(0, kLTextFormatColor, 0);
  text.InsertFormat(5, kLTextFormatBold, 1);  // after the last character: not written
  EXPECT_EQ(Write(text), std::string(kHeader) +
                             "{\\fonttbl{\\f0 Helvetica;}}{\\colortbl \\red255\\green255\\blue255;}"
                             "\\f0\\fs24\\cf0 Hello}");
}

TEST(RTFWriter, WritesBreaksEscapesAndUnicodeWords) {
  struct Case {
    std::string text;
    std::string body;  // what follows the header
  };
  const Case cases[] = {
      {"2024 in review", " 2024 in review}"},
      {"a\n\nb", " a\\par \\par b}"},
      {"a\r\nb", " a\\par b}"},
      {"a\n\r\r\nb", " a\\par \\par b}"},  // LF CR is one break, CR LF another
      {"end\n", " end\\par }"},
      {"{\\}", "\\{\\\\\\}}"},
      {"é1", "\\uc0\\u233 1}"},
      {"é?é ", "\\uc0\\u233 ?\\u233  }"},
      {"😀", "\\uc0\\u55357 \\u56832 }"},
      {"\xC3 x", "\\uc0\\u65533  x}"},  // not UTF-8
  };
  for (const Case& c : cases) {
    LFormattedText text;
    text.SetText(c.text.c_str());
    EXPECT_EQ(Write(text), kHeader + c.body) << c.text;
  }
  LFormattedText named;
  // A semicolon ends a font table entry, so it is left out of the name, while braces are escaped
  // and kept.
  named.SetFont(0, "A;B{c}");
  EXPECT_EQ(Write(named), std::string(kHeader) + "{\\fonttbl{\\f0 AB\\{c\\};}}}");
}

// Each case gives the result of the parse, the text and the format commands. Text and commands are
// checked for failing input too, since what was read before the damage is kept.
TEST(RTFReader, ReadsTheSubsetAndFailsOnDamage) {
  struct Case {
    std::string rtf;
    bool ok;
    std::string text;
    std::vector<Command> commands;
  };
  // One word at the limit of 29 letters and one just over it: the first is skipped as unknown, the
  // second fails the parse.
  const std::string longWord(29, 'x'), longerWord(30, 'x');
  // Numbers have a limit as well: 19 digits are read and clamped to the largest int, 20 fail.
  // Groups may be 512 deep but not 513. A missing closing brace is accepted, one too many is not.
  const Case cases[] = {
      {"{\\rtf1 a\\par\\par b\\line c}", true, "a\n\nb\nc", {}},
      {"{\\rtf1 a\\\nb\\\rc}", true, "a\nbc", {}},
      {"{\\rtf1\\uc0 caf\\u233 x}",
       true,
       "café"
       "x",
       {}},
      {"{\\rtf1 caf\\'e9 \\'93q\\'94}", true, "café “q”", {}},
      {"{\\rtf1 \\u233?x{\\uc2\\u233??y}\\u8220\\'93z}", true, "éxéy“z", {}},
      {"{\\rtf1 \\u-255 \\u55357?\\u56832?\\uc0\\u55357 x}", true, "！😀\uFFFDx", {}},
      // As the old writer wrote it: no space after the number, so a digit joins it.
      {"{\\rtf1\\uc0\\u233abc \\u2331}", true, "éabc \xE0\xA4\x9B", {}},
      {"{\\rtf1 {\\b bold}plain}", true, "boldplain", {{0, 3, 1}, {4, 3, 0}}},
      {"{\\rtf1 \\ul u\\ulnone n\\fs s\\b0 b\\i\\cf3\\f2 }",
       true,
       "unsb",
       // The group's end restores what changed in it.
       {{0, 5, 1},
        {1, 5, 0},
        {2, 1, 10},
        {3, 3, 0},
        {4, 4, 1},
        {4, 2, 3},
        {4, 0, 2},
        {4, 0, 0},
        {4, 2, 0},
        {4, 4, 0}}},
      {"{\\rtf1\\pard\\qc\\sa180 x\\tab y\tz\\ldblquote\\rdblquote}", true, "xyz“”", {}},
      {"{\\rtf1 {\\*\\generator Writer;}{\\fs-5 n}}", true, "n", {{0, 1, -5}, {1, 1, 10}}},
      {"{\\rtf1 a}}b", false, "a", {}},
      {"{\\rtf1 a", true, "a", {}},
      {"{\\rtf1 a\\", false, "a", {}},
      {"{\\rtf1 a\\" + longWord + " b}", true, "ab", {}},
      {"{\\rtf1 a\\" + longerWord + " b}", false, "a", {}},
      {"{\\rtf1 a\\fs1234567890123456789 b}", true, "ab", {{1, 1, 2147483647}, {2, 1, 10}}},
      {"{\\rtf1 a\\fs12345678901234567890 b}", false, "a", {}},
      {"{\\rtf1 a\\'e b}", false, "a", {}},
      {"{\\rtf1 a\\'", false, "a", {}},
      {std::string(512, '{') + "deep", true, "deep", {}},
      {std::string(513, '{') + "deep", false, "", {}},
      {"{\\fonttbl{\\f99999 Far;}}", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf.substr(0, 80));
    LFormattedText text;
    EXPECT_EQ(Read(c.rtf, text), c.ok);
    EXPECT_EQ(std::string(text.GetText()), c.text);
    EXPECT_EQ(Commands(text), c.commands);
  }
}

TEST(RTFReader, ReadsColourTablesAndCharsets) {
  LFormattedText text;
  // The empty first entry is a colour of its own, black, so the first one spelled out has index 1.
  ASSERT_TRUE(Read("{\\colortbl;\\red255\\green0\\blue0;\\red257\\green18\\blue52;}x", text));
  ASSERT_EQ(text.GetColorCount(), 3u);
  EXPECT_EQ(text.GetColorInTable(0).red, 0);
  // A component's byte lands in the high half of a 16-bit value: 255 becomes 0xFF00.
  EXPECT_EQ(text.GetColorInTable(1).red, 0xFF00);
  EXPECT_EQ(text.GetColorInTable(1).green, 0);
  // 257 is 0x101, of which the byte 0x01 is kept.
  EXPECT_EQ(text.GetColorInTable(2).red, 0x0100);  // the low byte
  EXPECT_EQ(text.GetColorInTable(2).blue, 0x3400);
  EXPECT_EQ(LMapCharsetToCodePage(0), 1252);
  EXPECT_EQ(LMapCharsetToCodePage(128), 932);
  EXPECT_EQ(LMapCharsetToCodePage(255), 850);
  // Charset 1 is not in the table, and 0 stands for no code page.
  EXPECT_EQ(LMapCharsetToCodePage(1), 0);
}

// The codec and the hook are installed for the whole process, so TearDown takes them out again for
// the tests that follow.
class RTFFontsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fonttest::PinFonts());
    LInstallRTFCodec();
  }
  void TearDown() override {
    LSetFormattedTextRTFCodec(nullptr);
    LSetFormattedTextFontNameHook(nullptr);
  }
};

// Installed names become the face's PostScript name, also with the foundry that Qt once put
// in family names; a name that the desktop only draws in another family stays as the file
// gave it, on every machine.
TEST_F(RTFFontsTest, FontTablesKeepCanonicalNames) {
  LFormattedText text;
  ASSERT_TRUE(
      LRTFToFormattedText("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 dejavu sans;}{\\f1 ;}{\\f2 "
                          "Helvetica;}{\\f3 No Such Face;}{\\f4 DejaVu Sans [PfEd];}"
                          "{\\f5 DejaVuSans[PfEd]-Bold;}}"
                          "\\f1 x}",
                          text));
  ASSERT_EQ(text.GetFontCount(), 6u);
  EXPECT_STREQ(text.GetFontInTable(0), "DejaVuSans");
  EXPECT_STREQ(text.GetFontInTable(1), "Arial");  // an empty name is Arial
  EXPECT_STREQ(text.GetFontInTable(2), "Helvetica");
  EXPECT_STREQ(text.GetFontInTable(3), "No Such Face");
  EXPECT_STREQ(text.GetFontInTable(4), "DejaVuSans");
  EXPECT_STREQ(text.GetFontInTable(5), "DejaVuSans");  // read, a face names its family
  // Set directly, a face keeps its own PostScript name, because only the reader replaces a face by
  // its family.
  text.SetFont(6, "Liberation Sans Bold");
  EXPECT_STREQ(text.GetFontInTable(6), "LiberationSans-Bold");
  text.SetFont(7, "LiberationSans[1ASC]-Bold");
  EXPECT_STREQ(text.GetFontInTable(7), "LiberationSans-Bold");
  text.SetFont(8, "Arial");
  EXPECT_STREQ(text.GetFontInTable(8), "Arial");
  LStringLongTemplate<char> rtf;
  ASSERT_TRUE(LFormattedTextToRTF(text, rtf));
  LFormattedText again;
  ASSERT_TRUE(LRTFToFormattedText(rtf.GetString(), again));
  // The first six names are already what a read makes of them, so a second pass must leave them
  // alone.
  for (uint32_t i = 0; i < 6; ++i) EXPECT_STREQ(again.GetFontInTable(i), text.GetFontInTable(i));
  // Font tables name families: read back, a face names its family.
  EXPECT_STREQ(again.GetFontInTable(6), "LiberationSans");
  EXPECT_STREQ(again.GetFontInTable(8), "Arial");
}

// Texts in any script, with commands between their characters, written and read back.
TEST(RTFRoundTrip, RandomTextsSurviveWriteAndRead) {
  const std::vector<std::string> pieces = {
      "a",  "Z",  "0", "1", " ",    "  ",      "?", "\\",       "{",      "}", "\n", "é",  "é1",
      "é?", "é ", "ü", "€", "中文", "العربية", "😀", "👍🏽", "\u2028", "-", ";",  "\\u"};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    LFormattedText text;
    std::string body;
    std::vector<Command> commands;
    int n = int(random() % 12);
    for (int i = 0; i < n; ++i) {
      // The body only grows, so the commands come out in ascending order of position, and none is
      // at position 0.
      if (random() % 3 == 0 && !body.empty()) {
        int type = int(random() % 6);
        // Type 1 gets values from 0 to 39, the other types from -5 to 34, so negative numbers are
        // covered too.
        commands.push_back({uint32_t(body.size()), type, int(random() % 40) - (type == 1 ? 0 : 5)});
      }
      body += pieces[random() % pieces.size()];
    }
    // Plain text at the end keeps each command before the last character; the writer leaves out
    // commands that stand after it.
    body += "end";
    text.SetText(body.c_str());
    for (const Command& c : commands) text.InsertFormat(c.position, c.type, c.value);
    text.SetFont(0, "Some Face");
    text.SetColor(1, LGuiColorRef(uint8_t(random()), 7, 200));
    std::string rtf = Write(text);
    LFormattedText back;
    ASSERT_TRUE(Read(rtf, back)) << rtf;
    EXPECT_EQ(std::string(back.GetText()), body) << rtf;
    // The document's closing brace restores the formats at the end of the text, where they
    // change nothing.
    std::vector<Command> within;
    for (const Command& c : Commands(back))
      if (c.position < body.size()) within.push_back(c);
    EXPECT_EQ(within, commands) << rtf;
    EXPECT_STREQ(back.GetFontInTable(0), "Some Face");
    EXPECT_EQ(back.GetColorInTable(1).GetRed(), text.GetColorInTable(1).GetRed());
  }
}

// unrtf's text output leaves out the characters written as \u words; pandoc reads them all.
std::string WithoutNonASCII(const std::string& s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x80) out += c;
  return out;
}

std::string UnrtfText(const std::string& path) {
  qmtest::ToolResult result = qmtest::RunTool({"unrtf", "--text", path});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // After its banner: a line of "###" and a line of dashes.
  size_t dashes = result.out.find("-----------------\n");
  // Goes past the 17 dashes and the newline that were searched for. Without a banner the whole
  // output is returned.
  return dashes == std::string::npos ? result.out : result.out.substr(dashes + 18);
}

std::string PandocPlain(const std::string& path) {
  qmtest::ToolResult result =
      qmtest::RunTool({"pandoc", "-f", "rtf", "-t", "plain", "--wrap=none", path});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

TEST(RTFWriter, IndependentReadersReadWhatItWrites) {
  if (!qmtest::RequireTool("unrtf") || !qmtest::RequireTool("pandoc")) return;
  qmtest::TempDir dir;
  struct Case {
    std::string text;
    std::string pandoc;  // pandoc's plain text makes paragraphs of the lines
  };
  const Case cases[] = {
      {"Hello {world} back\\slash", "Hello {world} back\\slash\n"},
      {"First line\nSecond line", "First line\n\nSecond line\n"},
      {"Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xA9 1 \xC3\xA9? \xE4\xB8\xAD",
       "Café “quoted” é 1 é? 中\n"},
  };
  for (const Case& c : cases) {
    LFormattedText text;
    text.SetText(c.text.c_str());
    text.SetFont(0, "Liberation Sans");
    text.InsertFormat(0, kLTextFormatFont, 0);
    text.InsertFormat(0, kLTextFormatSize, 24);
    // Byte 6 lies inside each text and between two characters, in the third just before the
    // opening quotation mark, so the control word has text on both sides and must not change it.
    text.InsertFormat(6, kLTextFormatBold, 1);
    std::string path = dir.file("text.rtf");
    ASSERT_TRUE(qmtest::WriteFile(path, Write(text)));
    EXPECT_EQ(UnrtfText(path), WithoutNonASCII(c.text)) << c.text;
    EXPECT_EQ(PandocPlain(path), c.pandoc) << c.text;
  }
}

TEST(RTFReader, ReadsWhatPandocWrites) {
  if (!qmtest::RequireTool("pandoc")) return;
  qmtest::ToolResult rtf =
      qmtest::RunTool({"pandoc", "-s", "-f", "commonmark", "-t", "rtf"},
                      "Hello world\n\nSecond paragraph with \xC3\xA9, "
                      "\xE2\x80\x9Cquotes\xE2\x80\x9D and \xF0\x9F\x98\x80 emoji.\n");
  ASSERT_EQ(rtf.exitCode, 0) << rtf.err;
  LFormattedText text;
  ASSERT_TRUE(Read(rtf.out, text)) << rtf.out;
  // Each paragraph ends with one line break, the last one included.
  EXPECT_EQ(std::string(text.GetText()),
            "Hello world\nSecond paragraph with \xC3\xA9, \xE2\x80\x9Cquotes\xE2\x80\x9D and "
            "\xF0\x9F\x98\x80 "
            "emoji.\n");
  EXPECT_EQ(text.GetColorInTable(1).red, 0xFF00);
}

}  // namespace

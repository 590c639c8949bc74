/*
 * Checks the order of commands, the growth of the tables, deep copies, RTF conversion and the
 * character walk. Commands and walks are flattened into number pairs or strings, so one comparison
 * covers content and order together. The codec is process-wide state: the RTF test expects none at
 * its start and removes its own at the end.
 */
#include "llib/gen/formatted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<uint32_t, int>> Commands(const LFormattedText& text) {
  std::vector<std::pair<uint32_t, int>> out;
  // Packs type and value into one number, so bold on (3, 1) reads 301 and size 12 reads 112;
  // values must stay below 100 to remain distinct.
  for (const LTextFormatCommand& c : text.GetFormats()) out.emplace_back(c.position, c.type * 100 + c.value);
  return out;
}

TEST(FormattedText, CommandsKeepPositionOrderAndTheOrderTheyCameIn) {
  LFormattedText text;
  text.SetText("Hello world");
  text.InsertFormat(6, kLTextFormatBold, 1);
  text.InsertFormat(0, kLTextFormatFont, 0);
  text.InsertFormat(6, kLTextFormatBold, 0);
  // The last command is at 6 by now, so this one takes the walk and lands after the font command
  // at 0, ahead of both bold ones.
  text.InsertFormat(0, kLTextFormatSize, 12);
  text.AppendFormat(kLTextFormatItalic, 1);
  EXPECT_EQ(Commands(text), (std::vector<std::pair<uint32_t, int>>{{0, 0}, {0, 112}, {6, 301}, {6, 300}, {11, 401}}));
  // The text can change under its commands.
  text.SetText("Hi");
  // Commands at 6 and 11 now lie beyond the two-byte text, yet they are kept.
  EXPECT_EQ(text.GetFormats().GetCount(), 5u);
}

TEST(FormattedText, TablesGrowWithEmptyFontsAndBlackColours) {
  LFormattedText text;
  text.SetFont(2, "Times");
  EXPECT_EQ(text.GetFontCount(), 3u);
  EXPECT_STREQ(text.GetFontInTable(0), "");
  EXPECT_STREQ(text.GetFontInTable(2), "Times");
  EXPECT_STREQ(text.GetFontInTable(9), "");
  text.SetColor(1, LGuiColorRef(255, 0, 0));
  EXPECT_EQ(text.GetColorCount(), 2u);
  EXPECT_EQ(text.GetColorInTable(0).red, 0);
  // The 8-bit 255 given above reads back in the high byte of a wider channel.
  EXPECT_EQ(text.GetColorInTable(1).red, 0xFF00);
  EXPECT_EQ(text.GetColorInTable(7).blue, 0);
  // One byte per character here, so the cut falls at exactly 259.
  text.SetFont(0, std::string(400, 'f').c_str());
  EXPECT_EQ(std::string(text.GetFontInTable(0)).size(), 259u);
}

TEST(FormattedText, CopiesAreWholeAndClearEmptiesEverything) {
  LFormattedText text;
  text.SetText("abc");
  text.SetFont(0, "Arial");
  text.SetColor(0, LGuiColorRef(1, 2, 3));
  text.InsertFormat(1, kLTextFormatUnderline, 1);
  text.InsertFormat(2, kLTextFormatColor, 0);
  LFormattedText copy(text);
  text.Clear();
  EXPECT_STREQ(text.GetText(), "");
  EXPECT_TRUE(text.GetFormats().IsEmpty());
  EXPECT_EQ(text.GetFontCount(), 0u);
  EXPECT_EQ(text.GetColorCount(), 0u);
  EXPECT_STREQ(copy.GetText(), "abc");
  EXPECT_EQ(Commands(copy), (std::vector<std::pair<uint32_t, int>>{{1, 501}, {2, 200}}));
  EXPECT_STREQ(copy.GetFontInTable(0), "Arial");
  // Without the check for self-assignment, the commands would be cleared before they could be
  // copied.
  copy = copy;
  EXPECT_EQ(copy.GetFormats().GetCount(), 2u);
}

// Changes no letter case: reading takes the input as plain text, and writing wraps the text in a
// fixed RTF frame, enough to show which calls reached the codec.
class UpperCaseCodec : public LFormattedTextRTFCodec {
public:
  bool Read(const char* rtf, LFormattedText& target) const override {
    target.SetText(rtf);
    return true;
  }
  bool Write(const LFormattedText& text, LStringLongTemplate<char>& rtf) const override {
    rtf.Append("{\\rtf1 ");
    rtf.Append(text.GetText());
    rtf.Append("}");
    return true;
  }
};

TEST(FormattedText, RTFGoesThroughTheInstalledCodecOnly) {
  LFormattedText text;
  text.SetText("x");
  LStringLongTemplate<char> rtf;
  // With no codec the call fails and leaves rtf empty, which the exact comparison further down
  // relies on because Write appends.
  EXPECT_FALSE(LFormattedTextToRTF(text, rtf));
  EXPECT_FALSE(LRTFToFormattedText("{\\rtf1 y}", text));
  UpperCaseCodec codec;
  LSetFormattedTextRTFCodec(&codec);
  EXPECT_TRUE(LFormattedTextToRTF(text, rtf));
  EXPECT_STREQ(rtf.GetString(), "{\\rtf1 x}");
  // The codec is handed "" in place of null, so its SetText empties the text.
  EXPECT_TRUE(LRTFToFormattedText(nullptr, text));
  EXPECT_STREQ(text.GetText(), "");
  // The codec is a local object and the installed pointer outlasts this test, so it must be
  // removed before the object goes.
  LSetFormattedTextRTFCodec(nullptr);
  EXPECT_FALSE(LFormattedTextToRTF(text, rtf));
}

}  // namespace

namespace {

// The characters an iterator walks, each with the commands handed out there ("a:0.1|").
std::string Walk(const LFormattedText& text, uint32_t start, uint32_t end) {
  std::string out;
  // Update must follow the change of position, because length still describes the character just
  // passed and the advance needs it.
  for (LFormattedTextCharIterator it(text, start, end); !it.IsEnd(); it.position += it.length, it.Update()) {
    out += it.character;
    out += ':';
    while (const LTextFormatCommand* c = it.FetchNextFormat()) out += std::to_string(c->type) + "." + std::to_string(c->value) + ",";
    out += '|';
  }
  return out;
}

TEST(FormattedText, IteratorHandsOutCommandsAtTheirCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<uint32_t, int>> commands;  // position, kind * 10 + value
    uint32_t start, end;
    std::string walk;
  };
  const std::vector<Case> cases = {
      {"at the byte", "ab", {{0, 11}, {1, 31}}, 0, 2, "a:1.1,|b:3.1,|"},
      {"several at one byte, in order", "a", {{0, 11}, {0, 12}}, 0, 1, "a:1.1,1.2,|"},
      {"inside a character: at the next", "\xC3\xA9z", {{1, 31}}, 0, 3, "\xC3\xA9:|z:3.1,|"},
      {"beyond the text: none", "ab", {{5, 31}}, 0, 2, "a:|b:|"},
      {"before the start: passed over", "abc", {{0, 11}, {1, 31}, {2, 40}}, 1, 3, "b:3.1,|c:4.0,|"},
      {"none at all", "ab", {}, 0, 2, "a:|b:|"},
      {"a cut sequence stops at the end", "a\xE2\x82", {}, 0, 3, "a:|\xE2\x82:|"},
      {"a broken sequence keeps what follows", "\xE2(b", {}, 0, 3, "\xE2:|(:|b:|"},
      {"the end is held to the text", "ab", {}, 0, 99, "a:|b:|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LFormattedText text;
    text.SetText(c.text.c_str());
    // Splits the code again: 31 is type 3 with value 1, so values in the table stay below 10.
    for (auto [position, code] : c.commands) text.InsertFormat(position, code / 10, code % 10);
    EXPECT_EQ(Walk(text, c.start, c.end), c.walk);
  }
}

}  // namespace

#include "llib/gen/formatted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<uint32_t, int>> Commands(const LFormattedText& text) {
  std::vector<std::pair<uint32_t, int>> out;
  for (const LTextFormatCommand& c : text.GetFormats()) out.emplace_back(c.position, c.type * 100 + c.value);
  return out;
}

TEST(FormattedText, CommandsKeepPositionOrderAndTheOrderTheyCameIn) {
  LFormattedText text;
  text.SetText("Hello world");
  text.InsertFormat(6, kLTextFormatBold, 1);
  text.InsertFormat(0, kLTextFormatFont, 0);
  text.InsertFormat(6, kLTextFormatBold, 0);
  text.InsertFormat(0, kLTextFormatSize, 12);
  text.AppendFormat(kLTextFormatItalic, 1);
  EXPECT_EQ(Commands(text), (std::vector<std::pair<uint32_t, int>>{{0, 0}, {0, 112}, {6, 301}, {6, 300}, {11, 401}}));
  // The text can change under its commands.
  text.SetText("Hi");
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
  EXPECT_EQ(text.GetColorInTable(1).red, 0xFF00);
  EXPECT_EQ(text.GetColorInTable(7).blue, 0);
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
  copy = copy;
  EXPECT_EQ(copy.GetFormats().GetCount(), 2u);
}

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
  EXPECT_FALSE(LFormattedTextToRTF(text, rtf));
  EXPECT_FALSE(LRTFToFormattedText("{\\rtf1 y}", text));
  UpperCaseCodec codec;
  LSetFormattedTextRTFCodec(&codec);
  EXPECT_TRUE(LFormattedTextToRTF(text, rtf));
  EXPECT_STREQ(rtf.GetString(), "{\\rtf1 x}");
  EXPECT_TRUE(LRTFToFormattedText(nullptr, text));
  EXPECT_STREQ(text.GetText(), "");
  LSetFormattedTextRTFCodec(nullptr);
  EXPECT_FALSE(LFormattedTextToRTF(text, rtf));
}

}  // namespace

// Title layout against fixed metrics, so that origins and boxes are exact: a character
// is half its size wide, every text as high as its size, the ascent 0.8 of the size.
#include "engine/formatted_text_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rich_text_source.h"
#include "llib/gen/utf8_text.h"

namespace {

// Measures by arithmetic from the font last set; before SetFont the size is 0 and so is each
// result.
class FixedMetrics : public QMTextMeasurer {
public:
  void SetFont(const LFontAttributes& font) override {
    size = font.size;
    fonts.push_back(font);
  }
  float GetAscent() override { return 0.8f * size; }
  void Measure(const char* text, unsigned long length, float& width, float& height) override {
    // Counts characters of well-formed UTF-8 only, so a broken sequence reaching here shows.
    EXPECT_EQ(LUTF8ValidPrefixLength(std::string(text, length).c_str()), length);
    int characters = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "\xC3\xA9" is two bytes
    // but one character, 10 wide at size 20.
    for (unsigned long i = 0; i < length; ++i) characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    width = 0.5f * size * float(characters);
    height = size;
  }
  float size = 0;
  std::vector<LFontAttributes> fonts;
};

// One run as it should come out: line is the block's line index, which skips empty lines, and x
// and y are the text's origin, not the corner of its padded box.
struct Expected {
  std::string text;
  unsigned line;
  float size, x, y;
};

// Goes through QMRichTextSource::RenderBlocks rather than the renderer itself, so that alignment
// and the overall box are covered too. A null box means the caller does not want it.
QMRichTextBlocks Layout(const LFormattedText& text, float frameHeight, int alignH = 0,
                        LBoundingBox2T<float>* box = nullptr) {
  FixedMetrics metrics;
  QMRichTextBlocks blocks;
  LBoundingBox2T<float> b = QMRichTextSource::RenderBlocks(text, alignH, frameHeight, metrics, blocks);
  if (box) *box = b;
  return blocks;
}

void ExpectRuns(const QMRichTextBlocks& blocks, const std::vector<Expected>& runs) {
  // A wrong count leaves this helper at once, before the loop could index past the shorter list;
  // the calling test goes on with its next case.
  ASSERT_EQ(blocks.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(blocks[i].text.GetString(), runs[i].text);
    EXPECT_EQ(blocks[i].line, runs[i].line);
    EXPECT_FLOAT_EQ(blocks[i].size, runs[i].size);
    EXPECT_FLOAT_EQ(blocks[i].x, runs[i].x);
    EXPECT_FLOAT_EQ(blocks[i].y, runs[i].y);
  }
}

// Entry 0 of the font and colour tables is filled, and the commands go in after the text they
// point into. Their positions are byte offsets, so 1 in a text that starts with a two-byte
// character falls inside that character.
LFormattedText Text(const std::string& text, std::vector<LTextFormatCommand> commands = {}) {
  LFormattedText t;
  t.SetFont(0, "Liberation Sans");
  t.SetColor(0, LGuiColorRef(255, 255, 255));
  t.SetText(text.c_str());
  for (const LTextFormatCommand& c : commands) t.InsertFormat(c.position, c.type, c.value);
  return t;
}

TEST(FormattedTextRenderer, LinesBreaksAndSizes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<LTextFormatCommand> commands;
    float frameHeight;
    std::vector<Expected> runs;
  };
  const std::vector<Case> cases = {
      {"20 points on 480 lines", "A", {}, 480, {{"A", 0, 24, 0, 0}}},
      {"20 points on 1080 lines", "A", {}, 1080, {{"A", 0, 54, 0, 0}}},
      {"CR LF is one break", "A\r\nB", {}, 400, {{"A", 0, 20, 0, 0}, {"B", 1, 20, 0, 20}}},
      {"LF CR is one break", "A\n\rB", {}, 400, {{"A", 0, 20, 0, 0}, {"B", 1, 20, 0, 20}}},
      {"two LF make an empty line of the font's height",
       "A\n\nB", {{3, kLTextFormatSize, 40}}, 400,
       {{"A", 0, 20, 0, 0}, {"B", 1, 40, 0, 40}}},
      {"a leading break", "\nA", {}, 400, {{"A", 0, 20, 0, 20}}},
      {"runs of 20 and 40 points share one baseline", "ab", {{1, kLTextFormatSize, 40}}, 400,
       // the line's ascent is 32: the 20-point run's top lies 16 lower
       {{"a", 0, 20, 0, 16}, {"b", 0, 40, 10, 0}}},
      {"a size of 0 or below is 1 pixel", "A", {{0, kLTextFormatSize, -5}}, 400, {{"A", 0, 1, 0, 0}}},
      {"a size above twice the frame is held there", "A", {{0, kLTextFormatSize, 100000}}, 400,
       {{"A", 0, 800, 0, 0}}},
      {"a command inside a character applies at the next", "\xC3\xA9" "b", {{1, kLTextFormatSize, 40}}, 400,
       {{"\xC3\xA9", 0, 20, 0, 16}, {"b", 0, 40, 10, 0}}},
      {"broken UTF-8 draws U+FFFD and keeps what follows", "a\xE2(b\xC3", {}, 400,
       {{"a\xEF\xBF\xBD(b\xEF\xBF\xBD", 0, 20, 0, 0}}},
      {"an empty text has no runs", "", {}, 400, {}},
      {"breaks alone have no runs", "\r\n\n", {}, 400, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRuns(Layout(Text(c.text, c.commands), c.frameHeight), c.runs);
  }
}

// The commands at bytes 1 and 2 cut "abc" into three runs of one character. Font 7 and colour 9
// have no table entry, so the second run changes its font but keeps its white, and the third
// changes colour as well.
TEST(FormattedTextRenderer, TableMissesTakeArialAndBlack) {
  LFormattedText text = Text("abc", {{1, kLTextFormatFont, 7}, {2, kLTextFormatColor, 9},
                                     {2, kLTextFormatBold, 1}, {2, kLTextFormatItalic, 1},
                                     {2, kLTextFormatUnderline, 1}});
  const QMRichTextBlocks blocks = Layout(text, 400);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_STREQ(blocks[0].font->faceName, "Liberation Sans");
  EXPECT_EQ(blocks[0].colour.GetRed(), 255);
  EXPECT_STREQ(blocks[1].font->faceName, "Arial");
  EXPECT_EQ(blocks[1].colour.GetRed(), 255);
  EXPECT_STREQ(blocks[2].font->faceName, "Arial");
  EXPECT_EQ(blocks[2].colour.GetRed(), 0);
  EXPECT_EQ(blocks[2].font->flags, LFontAttributes::kBold | LFontAttributes::kItalic | LFontAttributes::kUnderline);
  // Styles set at byte 2 must not reach back to the first run.
  EXPECT_EQ(blocks[0].font->flags, 0u);

  // An entry never set is a miss too, not the desktop's general font.
  text.SetFont(7, "Liberation Mono");
  text.SetFont(3, "");
  // This joins the commands already at byte 2, so the third run takes font 3, while the second
  // finds its entry 7 filled by now.
  text.InsertFormat(2, kLTextFormatFont, 3);
  const QMRichTextBlocks again = Layout(text, 400);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_STREQ(again[1].font->faceName, "Liberation Mono");
  EXPECT_STREQ(again[2].font->faceName, "Arial");
}

TEST(FormattedTextRenderer, BoxesAndAlignment) {
  // Line 0: "abcd" at 20 (40 wide); line 1: "ab" at 20 (20 wide). Boxes pad by 4.
  const LFormattedText text = Text("abcd\nab");
  LBoundingBox2T<float> box;
  const QMRichTextBlocks left = Layout(text, 400, 0, &box);
  ASSERT_EQ(left.size(), 2u);
  // The wider line gives 40 plus 4 on each side, and two lines of 20 give the same downwards.
  EXPECT_EQ(box, LBoundingBox2T<float>(-4, -4, 44, 44));
  EXPECT_FLOAT_EQ(left[1].left, -4);
  EXPECT_FLOAT_EQ(left[1].right, 24);
  // The second line starts at 20, and the pad lifts the box's top to 16.
  EXPECT_FLOAT_EQ(left[1].top, 16);
  EXPECT_FLOAT_EQ(left[1].bottom, 44);

  struct Case {
    int alignH;
    float secondX;
  };
  // The second line is 20 narrower than the first: alignment 1 moves it by half of that, alignment
  // 2 by all of it.
  for (Case c : {Case{1, 10}, Case{2, 20}}) {
    SCOPED_TRACE(c.alignH);
    const QMRichTextBlocks aligned = Layout(text, 400, c.alignH, &box);
    // The widest line sets the box, so moving the shorter one leaves it unchanged.
    EXPECT_EQ(box, LBoundingBox2T<float>(-4, -4, 44, 44));
    EXPECT_FLOAT_EQ(aligned[0].x, 0);
    EXPECT_FLOAT_EQ(aligned[1].x, c.secondX);
    EXPECT_FLOAT_EQ(aligned[1].left, c.secondX - 4);
    // The box moves with its text: 20 of width and 4 of pad to the right of the origin.
    EXPECT_FLOAT_EQ(aligned[1].right, c.secondX + 24);
  }
  // The box reaches from 0 down to the text height even where no run is.
  const QMRichTextBlocks none = Layout(Text("\n\n"), 400, 0, &box);
  EXPECT_TRUE(none.empty());
  EXPECT_FLOAT_EQ(box.y1, 0);
  // Each break makes a line of 20, and a fifth of the largest size comes on top: 44. With no block
  // there is no pad above, so the box starts at 0.
  EXPECT_FLOAT_EQ(box.y2, 20 + 20 + 0.2f * 20);
}

}  // namespace

/*
 * Checks the line break helper, the packing of colours into an integer and the text of a position.
 */
#include "project/text_values.h"

#include <gtest/gtest.h>

#include "project/colour_int.h"

namespace {

TEST(TextValues, RecordLinesEndInOneLineBreak) {
  LStringLongTemplate<char> text;
  EXPECT_FALSE(QMEnsureStringHasNewline(text));
  EXPECT_STREQ(text.GetString(), "\n");
  EXPECT_TRUE(QMEnsureStringHasNewline(text));
  text = "h=1";
  EXPECT_FALSE(QMEnsureStringHasNewline(text));
  EXPECT_STREQ(text.GetString(), "h=1\n");
}

TEST(TextValues, ColoursPackTheHighBytesOfTheirChannels) {
  LGuiColorRef colour;
  colour.red = 0xFF12;
  colour.green = 0x8034;
  colour.blue = 0x0156;
  // Each 16-bit channel gives its high byte: FF12 to FF, 8034 to 80, 0156 to 01.
  EXPECT_EQ(QMColor2Int(colour), 0xFF8001);
  LGuiColorRef back = QMInt2Color(0xFF8001);
  EXPECT_EQ(back.red, 0xFF00);
  EXPECT_EQ(back.green, 0x8000);
  EXPECT_EQ(back.blue, 0x0100);
  // All bits are set in -1, but just the low 24 come back.
  EXPECT_EQ(QMColor2Int(QMInt2Color(-1)), 0xFFFFFF);
}

TEST(TextValues, PositionsAreShownRounded) {
  char text[260];
  // 3723500 ms is 3600000 + 120000 + 3500: one hour, two minutes, 3.5 seconds.
  EXPECT_STREQ(QMPositionToText(3723500, text), "1:02:03.500");
}

}  // namespace

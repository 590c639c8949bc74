/*
 * Tests the iterators on tiny images whose expected results can be read by eye. Numbered makes
 * pixels that hold their own picture position, and Walk turns a traversal into a string of those
 * digits, so an order is checked by comparing strings. The format tests work on a single pixel:
 * ReadOne loads raw bytes and reads a colour, while the writer test stores a colour and compares
 * the raw bytes.
 */
#include "llib/graphics/image_iterator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A 3 x 2 I8 image whose pixels are their own picture positions:
//   0 1 2
//   3 4 5
LImageBuffer Numbered(bool bottomUp) {
  LImageBuffer image(LImageFormat(LPF_I8, 3, 2, bottomUp));
  // Filled through picture rows, so both storage directions show the same picture and must give
  // the same walks.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.GetPictureRow(y)[x] = uint8_t(3 * y + x);
  return image;
}

// An iterator that refuses its rectangle yields an empty string. The digit comes from blue, where
// the I8 reader puts the index.
std::string Walk(const LImageBuffer& image, int code, int x = 0, int y = 0, int w = 3, int h = 2) {
  std::string order;
  for (LImageConstIterator it(image, x, y, w, h, code); it.IsValid(); ++it) order += char('0' + it.Read().blue);
  return order;
}

TEST(ImageIterator, TraversalOrdersAreInPictureTerms) {
  struct Case {
    int direction, corner;
    const char* order;
  } cases[] = {
      {kTraverse_lrtb, kTraverse_tltr, "012345"}, {kTraverse_lrbt, kTraverse_blbr, "345012"},
      {kTraverse_rltb, kTraverse_trtl, "210543"}, {kTraverse_rlbt, kTraverse_brbl, "543210"},
      {kTraverse_tblr, kTraverse_tlbl, "031425"}, {kTraverse_btlr, kTraverse_bltl, "304152"},
      {kTraverse_tbrl, kTraverse_trbr, "251403"}, {kTraverse_btrl, kTraverse_brtr, "524130"},
  };
  // Each order runs under its direction code and its corner code, on top-down and bottom-up
  // storage, against one expected string.
  for (bool bottomUp : {false, true}) {
    LImageBuffer image = Numbered(bottomUp);
    for (const Case& c : cases) {
      EXPECT_EQ(Walk(image, c.direction), c.order) << c.order << (bottomUp ? " bottom-up" : "");
      EXPECT_EQ(Walk(image, c.corner), c.order) << c.order << (bottomUp ? " bottom-up" : "");
    }
  }
  // Pins the packing: l, r, t and b are 6C, 72, 74 and 62, with the first letter in the top byte.
  EXPECT_EQ(kTraverse_lrtb, 0x6C727462);
}

TEST(ImageIterator, RectanglesInsideOnly) {
  // Bottom-up on purpose: a rectangle that is less than full height shows whether y was converted
  // to stored rows.
  LImageBuffer image = Numbered(true);
  EXPECT_EQ(Walk(image, kTraverse_lrtb, 1, 0, 2, 2), "1245");
  EXPECT_EQ(Walk(image, kTraverse_lrtb, 0, 0, 3, 1), "012");  // the picture's top row
  EXPECT_EQ(Walk(image, kTraverse_lrtb, 0, 1, 3, 1), "345");
  // In turn: no width, past the right edge, past the bottom edge, negative x, negative y, no
  // height.
  struct Case {
    int x, y, w, h;
  } outside[] = {{0, 0, 0, 2}, {1, 0, 3, 1}, {0, 1, 3, 2}, {-1, 0, 2, 1}, {0, -1, 1, 1}, {0, 0, 3, 0}};
  for (const Case& c : outside) EXPECT_EQ(Walk(image, kTraverse_lrtb, c.x, c.y, c.w, c.h), "") << c.x << c.y << c.w;
  EXPECT_EQ(Walk(LImageBuffer(), kTraverse_lrtb), "");
}

TEST(ImageIterator, GetReadsOnwardsUntilTheEnd) {
  LImageBuffer image = Numbered(false);
  LImageConstIterator it(image, kTraverse_lrtb);
  LPixelColour out[8];
  EXPECT_EQ(it.Get(out, 4), 4);
  EXPECT_EQ(out[3].blue, 3);
  // Only 2 of the 6 pixels are left, and they fill the array from its start again, so pixel 5
  // lands in out[1].
  EXPECT_EQ(it.Get(out, 8), 2);
  EXPECT_EQ(out[1].blue, 5);
  EXPECT_FALSE(it.IsValid());
}

// The bytes must fit the buffer of a 1 x 1 image, as they are copied without a length check.
LPixelColour ReadOne(int32_t pf, const std::vector<unsigned char>& bytes) {
  LImageBuffer image(LImageFormat(pf, 1, 1));
  std::memcpy(image.GetData(), bytes.data(), bytes.size());
  return LImageConstIterator(image, kTraverse_lrtb).Read();
}

TEST(ImageIterator, ReadersWidenToTheNearestValue) {
  // Expected colours are written as alpha, red, green, blue from the top byte down. Formats
  // without a reader give opaque magenta whatever their bytes are.
  struct Case {
    int32_t pf;
    std::vector<unsigned char> bytes;
    uint32_t colour;
  } cases[] = {
      {LPF_B5G6R5, {0xFF, 0xFF}, 0xFFFFFFFF},
      {LPF_B5G6R5, {0x00, 0x00}, 0xFF000000},
      {LPF_B5G6R5, {0x03, 0x00}, 0xFF000019},  // blue 3 -> 25
      {LPF_B5G6R5, {0x18, 0x00}, 0xFF0000C5},  // blue 24 -> 197
      {LPF_B5G6R5, {0x60, 0x01}, 0xFF002D00},  // green 11 -> 45
      {LPF_B5G5R5A1, {0xFF, 0x7F}, 0x00FFFFFF},
      {LPF_B5G5R5A1, {0x00, 0x80}, 0xFF000000},
      {LPF_B5G5R5X1, {0x1F, 0x00}, 0xFF0000FF},
      {LPF_B8G8R8, {1, 2, 3}, 0xFF030201},
      {LPF_R8G8B8A8, {1, 2, 3, 4}, 0x04010203},
      {LPF_B8G8R8A8, {1, 2, 3, 4}, 0x04030201},
      {LPF_I8, {7}, 0x00000007},
      {LPF_YUYV422, {1, 2, 3, 4}, 0xFFFF00FF},
      {LPF_YUV420P, {1}, 0xFFFF00FF},
      {LPF_YUVJ420P, {1}, 0xFFFF00FF},
      {LPF_I4, {1}, 0xFFFF00FF},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadOne(c.pf, c.bytes).GetValue(), c.colour) << "format " << c.pf;
  // Every 5- and 6-bit value widens to the nearest 8-bit one.
  LImageBuffer image(LImageFormat(LPF_B5G6R5, 64, 1));
  for (int v = 0; v < 64; ++v) {
    // Green takes all six bits of v and blue its low five; red stays 0. One row of 64 pixels thus
    // covers every green value, and every blue value twice.
    uint16_t w = uint16_t((v & 31) | v << 5);
    std::memcpy(image.GetData() + 2 * v, &w, 2);
  }
  int v = 0;
  for (LImageConstIterator it(image, kTraverse_lrtb); it.IsValid(); ++it, ++v) {
    // Rounds by adding half the divisor, a different formula from the table's; odd divisors leave
    // no ties, so the two must agree.
    EXPECT_EQ(it.Read().green, (v * 255 + 31) / 63);
    EXPECT_EQ(it.Read().blue, ((v & 31) * 255 + 15) / 31);
  }
}

TEST(ImageIterator, WritersNarrowByTruncation) {
  // Colours are given as blue, green, red, alpha. The bytes are compared as stored, so the 16-bit
  // cases list the low byte first.
  struct Case {
    int32_t pf;
    LPixelColour colour;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {LPF_B5G5R5A1, LPixelColour(255, 0, 0, 128), {0x1F, 0x80}},
      {LPF_B5G5R5A1, LPixelColour(255, 0, 0, 127), {0x1F, 0x00}},
      {LPF_B5G5R5X1, LPixelColour(255, 0, 0, 200), {0x1F, 0x80}},
      {LPF_B5G6R5, LPixelColour(7, 255, 8, 0), {0xE0, 0x0F}},
      {LPF_R8G8B8A8, LPixelColour(1, 2, 3, 4), {3, 2, 1, 4}},
      {LPF_B8G8R8, LPixelColour(1, 2, 3, 4), {1, 2, 3, 0xEE}},
      {LPF_I8, LPixelColour(9, 1, 1, 1), {9}},
      {LPF_YUYV422, LPixelColour(9, 9, 9, 9), {0xEE, 0xEE, 0xEE, 0xEE}},
      {LPF_YUV420P, LPixelColour(9, 9, 9, 9), {0xEE}},
  };
  for (const Case& c : cases) {
    LImageBuffer image(LImageFormat(c.pf, 1, 1));
    // The filler shows up stray writes: B8G8R8 must leave the fourth byte at 0xEE, and formats
    // without a writer must change nothing.
    std::memset(image.GetData(), 0xEE, image.GetFormat().CalculateBufferSize());
    LImageIterator(image, kTraverse_lrtb).Write(c.colour);
    EXPECT_EQ(std::vector<unsigned char>(image.GetData(), image.GetData() + c.bytes.size()), c.bytes)
        << "format " << c.pf;
  }
}

}  // namespace

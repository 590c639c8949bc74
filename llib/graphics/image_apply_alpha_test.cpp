/*
 * Runs the alpha flattening on images of one pixel and compares the stored result with values
 * worked out by hand. The first test goes through alphas and colours in BGRA, the second through
 * formats with one alpha bit or none.
 */
#include "llib/graphics/image_apply_alpha.h"

#include <gtest/gtest.h>

namespace {

// The blend shifts by 8 instead of dividing by 255, so mixed results come out slightly low: white
// at alpha 64 over red 255 gives (255 x 64 + 255 x 191) >> 8 = 254. Alphas 0 and 255 are exact.
TEST(ApplyAlpha, BlendsEachColourOverTheColourByItsAlpha) {
  struct Case {
    LGuiColorRef over;
    uint8_t b, g, r, a;
    uint8_t eb, eg, er;
  } cases[] = {
      {LGuiColorRef(0, 0, 0), 200, 100, 7, 128, (200 * 128) >> 8, (100 * 128) >> 8, (7 * 128) >> 8},
      {LGuiColorRef(0, 0, 0), 200, 100, 7, 0, 0, 0, 0},
      {LGuiColorRef(0, 0, 0), 200, 100, 7, 255, 200, 100, 7},
      {LGuiColorRef(10, 20, 30), 1, 2, 3, 0, 30, 20, 10},
      {LGuiColorRef(255, 255, 255), 0, 0, 0, 1, 253, 253, 253},  // (0 + 255 x 254) >> 8
      {LGuiColorRef(255, 0, 0), 255, 255, 255, 64, 63, 63, 254},
  };
  for (const Case& c : cases) {
    LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 1, 1));
    // Refers into the image's own row, so the checks below see the pixel as processed in place.
    LPFB8G8R8A8& p = image.GetPictureRowAs<LPFB8G8R8A8>(0)[0];
    p.b = c.b, p.g = c.g, p.r = c.r, p.a = c.a;
    LApplyImageProcess(image, LImgProApplyAlpha(c.over));
    EXPECT_EQ(p.b, c.eb) << int(c.a);
    EXPECT_EQ(p.g, c.eg) << int(c.a);
    EXPECT_EQ(p.r, c.er) << int(c.a);
    EXPECT_EQ(p.a, c.a);
  }
}

TEST(ApplyAlpha, OtherFormatsChangeOnlyWhereTheyCarryAClearAlphaBit) {
  const LImgProApplyAlpha black(LGuiColorRef(0, 0, 0));
  struct Case {
    int32_t pf;
    uint16_t word, expected;
  } cases[] = {
      {LPF_B5G5R5A1, 0x7FFF, 0x0000},  // transparent white: black, bit still clear
      {LPF_B5G5R5A1, 0xFFFF, 0xFFFF},
      {LPF_B5G5R5X1, 0x7FFF, 0x7FFF},
      {LPF_B5G6R5, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    LImageBuffer image(LImageFormat(c.pf, 1, 1));
    // The raw word is set and read, so the alpha bit and unused bit are compared too.
    auto& p = *reinterpret_cast<pixel_detail::Word16*>(image.GetPictureRow(0));
    p.SetWord(c.word);
    LApplyImageProcess(image, black);
    EXPECT_EQ(p.GetWord(), c.expected) << c.pf;
  }
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 1, 1));
  bgr.GetPictureRow(0)[0] = 9;
  LApplyImageProcess(bgr, black);
  EXPECT_EQ(bgr.GetPictureRow(0)[0], 9);
}

}  // namespace

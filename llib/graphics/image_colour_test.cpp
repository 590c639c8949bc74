/*
 * Checks the colour effects at three levels: the single channel functions, the pixel functions
 * called directly, and whole images run through the processing calls. For brightness, contrast and
 * gamma, the channel functions are first pinned to known numbers and then serve as the reference
 * for the other two levels. The last test uses an effect that changes nothing, to watch the row
 * loop's progress reports and its stopping.
 */
#include <gtest/gtest.h>

#include "llib/graphics/image_bcg.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"

namespace {

TEST(BrightnessContrastGamma, ChannelValues) {
  // Contrast -100 makes the factor 0, so 10 and 250 both end at the middle value 128. Gamma 2
  // takes 64 to 128, as 255 x (64 / 255)^0.5 is about 127.7.
  struct Case {
    int value, brightness, contrast;
    double gamma;
    int expected;
  } cases[] = {
      {0, 255, 0, 1.0, 255},     {200, -255, 0, 1.0, 0},   {10, 0, -100, 1.0, 128}, {250, 0, -100, 1.0, 128},
      {160, 0, 100, 1.0, 255},   {64, 0, 0, 2.0, 128},     {100, 20, 0, 1.0, 120},  {255, 0, 0, 0.5, 255},
      {128, 0, 0, 1.0, 128},     {30, 0, 100, 1.0, 0},
  };
  for (const Case& c : cases) {
    // The function takes the squared contrast factor and the reciprocal of gamma, not the user's
    // values: contrast -100, 0 and 100 become 0, 1 and 4.
    const double factor = ((c.contrast + 100) / 100.0) * ((c.contrast + 100) / 100.0);
    EXPECT_EQ(LBCGCalcEffect(uint8_t(c.value), c.brightness, factor, 1 / c.gamma), c.expected)
        << c.value << " " << c.brightness << " " << c.contrast << " " << c.gamma;
  }
  // Through the 5-6-5 widening: white stays white, brightness -255 gives black.
  EXPECT_EQ(LBCGCalcEffectRGB(0xFFFF, 0, 1, 1), 0xFFFF);
  EXPECT_EQ(LBCGCalcEffectRGB(0x1234, -255, 1, 1), 0);
}

TEST(BrightnessContrastGamma, Images) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 7, 9));
  qmtest::FillPattern(image, 4);
  // Images are processed in place, so the expected values further down have to come from this
  // copy.
  const auto before = qmtest::PictureBytes(image);
  LImgProBCG identity(0, 0, 1.0);
  LProcessInterfaceVoid process;
  EXPECT_EQ(identity.ProcessImage(process, image), kLProcessCompleted);
  EXPECT_EQ(qmtest::PictureBytes(image), before);
  EXPECT_FALSE(identity.HasTables()) << "nothing to do, no table";

  LImgProBCG brighter(40, 10, 1.4);
  ASSERT_EQ(brighter.ProcessImage(process, image), kLProcessCompleted);
  const double factor = 1.1 * 1.1;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 7; ++x) {
      // The copy holds the rows in picture order without padding, 4 bytes a pixel: x = 2, y = 1
      // starts at (7 + 2) x 4 = 36, with blue at +0, red at +2 and alpha at +3.
      const size_t at = (size_t(y) * 7 + size_t(x)) * 4;
      const LPixelColour p = image.GetPictureRowAs<LPixelColour>(y)[x];
      EXPECT_EQ(p.blue, LBCGCalcEffect(before[at], 40, factor, 1 / 1.4));
      EXPECT_EQ(p.red, LBCGCalcEffect(before[at + 2], 40, factor, 1 / 1.4));
      EXPECT_EQ(p.alpha, before[at + 3]) << "alpha untouched";
    }
  }
  LImageBuffer wide(LImageFormat(LPF_B5G6R5, 4, 4));
  qmtest::FillPattern(wide, 2);
  // Read now, since the processing overwrites the pixel.
  const uint16_t first = wide.GetPictureRowAs<LPFB5G6R5>(0)[0].GetWord();
  LImgProBCG darker(-30, 0, 1.0);
  ASSERT_EQ(darker.ProcessImage(process, wide), kLProcessCompleted);
  EXPECT_EQ(wide.GetPictureRowAs<LPFB5G6R5>(0)[0].GetWord(), LBCGCalcEffectRGB(first, -30, 1, 1));
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 4, 4));
  EXPECT_EQ(darker.ProcessImage(process, yuv), kLProcessFailed);
}

TEST(BrightnessContrastGamma, ThePixelFunctionsWorkWithoutATableBuilt) {
  // As a per-pixel effect would call them, before any ProcessImage built a table.
  const LImgProBCG fresh(25, -20, 0.8);
  // This 0.8 comes from contrast -20, as 80 / 100; the 0.8 in the calls below is the gamma, which
  // only happens to be equal.
  const double factor = 0.8 * 0.8;
  for (int v : {0, 1, 100, 200, 255}) {
    LPFB8G8R8A8 in, out;
    in.b = uint8_t(v);
    // Different values in the channels let a swap show: v = 100 gives blue 100, green 155 and red
    // 50.
    in.g = uint8_t(255 - v);
    in.r = uint8_t(v / 2);
    in.a = 77;
    fresh.LPixApplyEffect(in, out);
    EXPECT_EQ(out.b, LBCGCalcEffect(in.b, 25, factor, 1 / 0.8)) << v;
    EXPECT_EQ(out.g, LBCGCalcEffect(in.g, 25, factor, 1 / 0.8)) << v;
    EXPECT_EQ(out.r, LBCGCalcEffect(in.r, 25, factor, 1 / 0.8)) << v;
    EXPECT_EQ(out.a, 77);
    LPFB5G6R5 wide, result;
    // Times 257 repeats the byte in both halves of the word: 100 gives 0x6464, and 255 gives
    // 0xFFFF, the largest that fits.
    wide.SetWord(uint16_t(v * 257));
    fresh.LPixApplyEffect(wide, result);
    EXPECT_EQ(result.GetWord(), LBCGCalcEffectRGB(uint16_t(v * 257), 25, factor, 1 / 0.8)) << v;
  }
  EXPECT_FALSE(fresh.HasTables());
}

TEST(BlackAndWhite, GreyWeights) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 4, 1));
  LPixelColour* p = image.GetPictureRowAs<LPixelColour>(0);
  // White must stay exactly 255 although the greys of the three pure colours below add up to only
  // 253 (154 + 24 + 75). Its alpha of 7 must survive as well.
  p[0] = LPixelColour(255, 255, 255, 7);
  p[1] = LPixelColour(0, 255, 0, 255);
  p[2] = LPixelColour(255, 0, 0, 255);
  p[3] = LPixelColour(0, 0, 255, 255);
  LApplyImageProcess(image, LImageProcessBlackAndWhite());
  EXPECT_EQ(p[0], LPixelColour(255, 255, 255, 7));
  EXPECT_EQ(p[1], LPixelColour(154, 154, 154, 255));
  EXPECT_EQ(p[2], LPixelColour(24, 24, 24, 255));
  EXPECT_EQ(p[3], LPixelColour(75, 75, 75, 255));

  // 16-bit pixels are greyed through 8-bit channels; a clear alpha bit stays clear.
  LImageBuffer a1(LImageFormat(LPF_B5G5R5A1, 1, 1));
  a1.GetPictureRowAs<LPFB5G5R5A1>(0)[0].SetWord(0x03E0);  // green, transparent
  LApplyImageProcess(a1, LImageProcessBlackAndWhite());
  const uint16_t grey = a1.GetPictureRowAs<LPFB5G5R5A1>(0)[0].GetWord();
  EXPECT_EQ(grey & 0x8000, 0);
  EXPECT_EQ((grey >> 10) & 31, (grey >> 5) & 31);
  // Full 5-bit green widens to 255 and so gets the 154 of the pure green pixel above; back in 5
  // bits that is 19.
  EXPECT_EQ((grey >> 10) & 31, 154 >> 3);

  LImageBuffer source(LImageFormat(LPF_B8G8R8, 3, 2)), destination(LImageFormat(LPF_B8G8R8, 3, 2, true));
  qmtest::FillPattern(source, 9);
  LProcessInterfaceVoid process;
  ASSERT_EQ(LApplyImageProcess(destination, source, LImageProcessBlackAndWhite(), process), kLProcessCompleted);
  const uint8_t* in = source.GetPictureRow(1);
  const uint8_t* out = destination.GetPictureRow(1);
  // The bytes are passed in reverse because the format stores blue first.
  EXPECT_EQ(out[0], LImageProcessBlackAndWhite::Grey(in[2], in[1], in[0])) << "rows stay in picture order";
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 4, 4)), yuv2(LImageFormat(LPF_YUV420P, 4, 4));
  EXPECT_EQ(LApplyImageProcess(yuv2, yuv, LImageProcessBlackAndWhite(), process), kLProcessFailed);
}

// Leaves every pixel as it is, so that only the row loop's own behaviour is tested.
struct Nothing {
  void LPixApplyEffect(const LPFB8G8R8& s, LPFB8G8R8& d) const { d = s; }
};

TEST(PixelEffect, ProgressAboutEveryTenthOfTheRows) {
  // Only the first reports are listed. 9 rows report at each row and 100 rows at every 11th, which
  // fits a step of rows / 10 + 1 in whole numbers.
  for (auto [rows, expected] : {std::pair{9, std::vector<double>{0, 1 / 9.0, 2 / 9.0}},
                                std::pair{100, std::vector<double>{0, 0.11, 0.22, 0.33}}}) {
    LImageBuffer image(LImageFormat(LPF_B8G8R8, 2, rows));
    qmtest::RecordingProcess process;
    ASSERT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(Nothing(), image, process), kLProcessCompleted);
    // Keeps the loop below from reading past the recorded reports.
    ASSERT_GE(process.progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(process.progress[i], expected[i]) << rows;
    EXPECT_EQ(process.progress.size(), rows == 9 ? 10u : 10u);
  }
  LImageBuffer image(LImageFormat(LPF_B8G8R8, 2, 5));
  qmtest::StopAtOnce stop;
  EXPECT_EQ(ProcessImagePixelEffect<LPFB8G8R8>(Nothing(), image, stop), kLProcessStopped);
}

}  // namespace

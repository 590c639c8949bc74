/*
 * Compares the cross fade's output with results worked out separately, byte by byte or field by
 * field. Filled makes patterned source pictures, each test blends two of them into an output
 * image, and PictureBytes turns the images into byte lists that can be compared. The tests go from
 * the two end weights through the general blend and the packed 16-bit format to inputs that must
 * be refused. The general test switches a processor flag shared by the whole program, so it has to
 * put the old value back.
 */
#include "llib/media/image_cross_fade.h"

#include <gtest/gtest.h>

#include "llib/gen/cpu_features.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"

namespace {

using qmtest::PictureBytes;

LImageBuffer Filled(int32_t pf, int w, int h, uint32_t seed, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, seed);
  return image;
}

TEST(CrossFade, WeightsZeroAndOneGiveEitherPicture) {
  LProcessInterfaceVoid process;
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_YUV420P}) {
    // The second picture is stored bottom-up, and so is the output except for YUV, while the first
    // is top-down. A blend that walked memory rows without regard to their direction would fail
    // the comparisons.
    LImageBuffer a = Filled(pf, 37, 5, 1), b = Filled(pf, 37, 5, 2, true);
    LImageBuffer out(LImageFormat(pf, 37, 5, pf != LPF_YUV420P));
    ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, 0), kLProcessCompleted)
        << pf;
    EXPECT_EQ(PictureBytes(out), PictureBytes(a)) << pf;
    ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, 1), kLProcessCompleted)
        << pf;
    EXPECT_EQ(PictureBytes(out), PictureBytes(b)) << pf;
    // Beyond the ends the weight is held.
    ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, 7), kLProcessCompleted)
        << pf;
    EXPECT_EQ(PictureBytes(out), PictureBytes(b)) << pf;
  }
}

TEST(CrossFade, EveryByteIsTheSinglePrecisionBlend) {
  LProcessInterfaceVoid process;
  // The flag is global, so its value is kept here and put back after the loops. Using it as the
  // second loop value also means the wider path is never forced on a processor without it; there
  // the narrow path just runs twice.
  const bool avx2 = gbOptCPUSupportAVX2;
  // Both vector paths, where the processor has the wider one.
  for (bool wide : {false, avx2}) {
    gbOptCPUSupportAVX2 = wide;
    for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_YUV420P}) {
      // 0.5 is exact in binary while 0.3 and 0.99 are not, so the last two also show up
      // differences in rounding.
      for (float w : {0.5f, 0.3f, 0.99f}) {
        // An odd size, so the chroma rows and the ends of rows are partial vectors.
        LImageBuffer a = Filled(pf, 21, 3, 3), b = Filled(pf, 21, 3, 4);
        LImageBuffer out(LImageFormat(pf, 21, 3));
        ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, w), kLProcessCompleted);
        const std::vector<uint8_t> x = PictureBytes(a), y = PictureBytes(b),
                                   got = PictureBytes(out);
        ASSERT_EQ(got.size(), x.size());
        // The expected value is computed in float and cut, not rounded; doing it in double could
        // move a sum across a whole number and change the byte.
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(got[i], uint8_t(int(float(x[i]) * (1 - w) + float(y[i]) * w)))
              << wide << " " << pf << " " << w << " " << i;
      }
    }
  }
  gbOptCPUSupportAVX2 = avx2;
  LImageBuffer a(LImageFormat(LPF_B8G8R8A8, 1, 1)), b(LImageFormat(LPF_B8G8R8A8, 1, 1));
  // One pixel worked by hand at weight 0.5: 200 and 100 give 150, 0 and 255 give 127.5 and so 127
  // in either order, and 16 and 17 give 16. The fourth byte, alpha, is blended like the colours.
  std::memcpy(a.GetData(), "\xC8\x00\xFF\x10", 4);
  std::memcpy(b.GetData(), "\x64\xFF\x00\x11", 4);
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, 1, 1));
  ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, 0.5f), kLProcessCompleted);
  EXPECT_EQ(std::vector<uint8_t>(out.GetData(), out.GetData() + 4),
            (std::vector<uint8_t>{150, 127, 127, 16}));
}

// Red and blue have 5 bits and green 6. In the first case red 31 and blue 31 are each halved to
// 15, which packs to 0x7800 + 0x000F. In the third, weight 0.25 leaves three quarters of white:
// 23, 47 and 23, packed as 0xBDF7.
TEST(CrossFade, The565FieldsBlendEachOnItsOwn) {
  struct Case {
    uint16_t a, b;
    float weight;
    uint16_t expected;
  } cases[] = {
      {0xF800, 0x001F, 0.5f, 0x780F},  // a whole-word blend would give 0x7C0F
      {0x07E0, 0x0000, 0.5f, 0x03E0},
      {0xFFFF, 0x0000, 0.25f, 0xBDF7},
      {0x1234, 0x1234, 0.5f, 0x1214},  // each term is cut on its own: green 17 gives 16
  };
  LProcessInterfaceVoid process;
  for (const Case& c : cases) {
    LImageBuffer a(LImageFormat(LPF_B5G6R5, 1, 1)), b(LImageFormat(LPF_B5G6R5, 1, 1)),
        out(LImageFormat(LPF_B5G6R5, 1, 1));
    a.GetPictureRowAs<LPFB5G6R5>(0)->SetWord(c.a);
    b.GetPictureRowAs<LPFB5G6R5>(0)->SetWord(c.b);
    ASSERT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, b, c.weight),
              kLProcessCompleted);
    EXPECT_EQ(out.GetPictureRowAs<LPFB5G6R5>(0)->GetWord(), c.expected)
        << std::hex << c.a << " " << c.b;
  }
}

TEST(CrossFade, OtherFormatsAndMismatchesFail) {
  LProcessInterfaceVoid process;
  LImageBuffer rgba = Filled(LPF_R8G8B8A8, 4, 4, 1), rgba2 = Filled(LPF_R8G8B8A8, 4, 4, 2);
  // All three images agree in format and size here, so the pixel format alone is the reason for
  // the refusal.
  EXPECT_EQ(LImageProcessCrossFade::ProcessImage(process, rgba, rgba, rgba2, 0.5f),
            kLProcessFailed);
  LImageBuffer a = Filled(LPF_B8G8R8A8, 4, 4, 1), small = Filled(LPF_B8G8R8A8, 4, 3, 2), empty;
  LImageBuffer bgr = Filled(LPF_B8G8R8, 4, 4, 3);
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, 4, 4));
  EXPECT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, small, 0.5f), kLProcessFailed);
  EXPECT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, bgr, 0.5f), kLProcessFailed);
  EXPECT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, empty, 0.5f), kLProcessFailed);
  // The same output and first picture succeed once the second one matches, so the three failures
  // above come from the second picture: its height, its format, or its being empty.
  EXPECT_EQ(LImageProcessCrossFade::ProcessImage(process, out, a, a, 0.5f), kLProcessCompleted);
}

}  // namespace

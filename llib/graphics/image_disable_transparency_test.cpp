/*
 * Runs the effect from one image to another and in place, and compares whole pictures byte by
 * byte. Only 32-bit BGRA may change, and only in its alpha.
 */
#include "llib/graphics/image_disable_transparency.h"

#include <gtest/gtest.h>

#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

TEST(DisableTransparency, MakesBGRAOpaqueAndCopiesTheOtherFormats) {
  LProcessInterfaceVoid process;
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, 3, 2)),
      opaque(LImageFormat(LPF_B8G8R8A8, 3, 2, true));
  qmtest::FillPattern(bgra, 5);
  ASSERT_EQ(LApplyImageProcess(opaque, bgra, LImgProDisableTransparency(), process),
            kLProcessCompleted);
  std::vector<uint8_t> expected = PictureBytes(bgra);
  // Alpha is the last of each pixel's 4 bytes, hence the start at 3.
  for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  EXPECT_EQ(PictureBytes(opaque), expected);
  LApplyImageProcess(bgra, LImgProDisableTransparency());
  EXPECT_EQ(PictureBytes(bgra), expected) << "in place";

  // The second format has an alpha bit, which must come through as it was.
  for (int32_t pf : {LPF_B8G8R8, LPF_B5G5R5A1}) {
    LImageBuffer in(LImageFormat(pf, 3, 2)), out(LImageFormat(pf, 3, 2, true));
    qmtest::FillPattern(in, 6);
    ASSERT_EQ(LApplyImageProcess(out, in, LImgProDisableTransparency(), process),
              kLProcessCompleted);
    EXPECT_EQ(PictureBytes(out), PictureBytes(in)) << pf;
    // 2 pixels wide against the source's 3: a copy needs equal sizes, so this has to fail.
    LImageBuffer other(LImageFormat(pf, 2, 2));
    EXPECT_EQ(LApplyImageProcess(other, in, LImgProDisableTransparency(), process), kLProcessFailed)
        << pf;
  }
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 2, 2)), yuv2(LImageFormat(LPF_YUV420P, 2, 2));
  EXPECT_EQ(LApplyImageProcess(yuv2, yuv, LImgProDisableTransparency(), process), kLProcessFailed);
}

}  // namespace

/*
 * Checks the exact bytes that a blank fill leaves in small two-row images, over planar, packed and
 * palette-index formats. Each case runs on a buffer filled beforehand with a marker byte, so a
 * byte the fill misses shows up in the comparison.
 */
#include "llib/graphics/blank_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

// The 0xEE filling makes untouched bytes visible: the LPF_I8 case expects it back unchanged, and
// the YUYV case of width 3 would show it in the fourth pixel if the last group were left out.
std::vector<uint8_t> Blank(int32_t pf, int w, int h, LGuiColorAlpha colour) {
  LImageBuffer image(LImageFormat(pf, w, h));
  std::memset(image.GetData(), 0xEE, image.GetFormat().CalculateBufferSize());
  LCreateBlankImage(image, colour);
  return PictureBytes(image);
}

TEST(BlankImage, EveryFormatGetsItsOwnFormOfTheColour) {
  const LGuiColorAlpha white(255, 255, 255, 255), black(0, 0, 0, 255), clear(0, 0, 0, 0), red(255, 0, 0, 128);
  struct Case {
    int32_t pf;
    int w;
    LGuiColorAlpha colour;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {LPF_YUV420P, 2, white, {235, 235, 235, 235, 128, 128}},
      {LPF_YUVJ420P, 2, white, {255, 255, 255, 255, 128, 128}},
      {LPF_YUV420P, 2, black, {16, 16, 16, 16, 128, 128}},
      {LPF_YUVJ420P, 2, black, {0, 0, 0, 0, 128, 128}},
      {LPF_B8G8R8A8, 1, black, {0, 0, 0, 255, 0, 0, 0, 255}},
      {LPF_B8G8R8A8, 1, clear, {0, 0, 0, 0, 0, 0, 0, 0}},
      {LPF_B8G8R8A8, 1, red, {0, 0, 255, 128, 0, 0, 255, 128}},
      {LPF_B8G8R8, 1, black, {0, 0, 0, 0, 0, 0}},
      {LPF_R8G8B8A8, 1, red, {255, 0, 0, 128, 255, 0, 0, 128}},
      {LPF_B5G5R5A1, 1, black, {0x00, 0x80, 0x00, 0x80}},
      {LPF_YUYV422, 3, white, {235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128}},
      {LPF_I8, 2, white, {0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) EXPECT_EQ(Blank(c.pf, c.w, 2, c.colour), c.bytes) << "format " << c.pf;
  // An image without a buffer must be passed over without a write.
  LImageBuffer empty;
  LCreateBlankImage(empty, white);
}

}  // namespace

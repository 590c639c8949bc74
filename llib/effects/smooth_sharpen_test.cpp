#include "llib/effects/smooth_sharpen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using effecttest::Bytes;
using effecttest::FirstDifference;
using qmtest::RandomBytes;

LImageBuffer Filled(int w, int h, uint8_t value) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  for (int y = 0; y < h; ++y) std::memset(image.GetPictureRow(y), value, size_t(w) * 4);
  return image;
}

LImageBuffer Random(int w, int h, unsigned seed) {
  return effecttest::FromBytes(RandomBytes(size_t(w) * h * 4, seed), w, h);
}

// A mask's kind of picture, 400 pixels wide: areas of 0 and of 255 side by side, wider than the
// widest window, stripes with a band of noise across them, then noise; so that whole windows
// of 0, of 255 and of both lie beside others.
LImageBuffer Areas(int h, unsigned seed) {
  constexpr int w = 400;
  LImageBuffer image = Random(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 330; ++x) {
      const bool band = y >= h / 2 && y < h / 2 + 6;
      if (x >= 260 && band) continue;
      const bool white = x >= 260 ? (x / 12 + y / 9) % 2 : (x >= 130) != (x < 65 && y >= 100);
      std::memset(image.GetPictureRow(y) + 4 * x, white ? 255 : 0, 4);
    }
  return image;
}

std::string Filtered(const LImageBuffer& source, double radius) {
  LImgProSS ss;
  ss.SetRadius(radius, true);
  LImageBuffer out(source.GetFormat());
  LProcessInterfaceVoid process;
  EXPECT_EQ(ss.ProcessImage(process, out, source), kLProcessCompleted);
  return Bytes(out);
}

TEST(SmoothSharpen, EdgeCases) {
  const LImageBuffer noise = Random(37, 23, 5);
  EXPECT_EQ(Filtered(noise, 0), Bytes(noise));

  // One box of radius 1 whose weight makes a 3-pixel average.
  LImgProSS one;
  one.SetRadius(-1, true);
  ASSERT_EQ(one.GetBoxCount(), 1);
  EXPECT_EQ(one.GetBoxRadius(0), 1);
  EXPECT_EQ(one.GetBoxWeight(0), 65535 / 3);
  const uint8_t line[5 * 4] = {0,  0, 0, 0, 30, 60, 90,  120, 90,  60,
                               30, 0, 0, 0, 0,  0,  255, 255, 255, 255};
  uint8_t blurred[5 * 4];
  one.BlurRow(line, blurred, 5, 4);
  // Inside: (30 + 90 + 0) x 21845, rounded >> 16; at the ends the average of two pixels.
  EXPECT_EQ(blurred[2 * 4 + 0], (120 * 21845 + 32768) >> 16);
  EXPECT_EQ(blurred[0 * 4 + 1], 30);

  // A flat picture stays as it is through every pass, whatever its value.
  for (double radius : {-1.0, -3.0, -12.5, -50.0, 4.0}) {
    for (int value : {0, 1, 128, 254, 255}) {
      LImageBuffer twice = Filled(40, 30, uint8_t(value));
      for (int pass = 0; pass < 2; ++pass)
        twice = effecttest::FromBytes(Filtered(twice, radius), 40, 30);
      const std::string out = Bytes(twice);
      EXPECT_EQ(out, std::string(out.size(), char(value))) << radius << " on " << value;
    }
  }

  // Three channels filter as the first three of four.
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 37, 23)), bgrOut(LImageFormat(LPF_B8G8R8, 37, 23));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      std::memcpy(bgr.GetPictureRow(y) + 3 * x, noise.GetPictureRow(y) + 4 * x, 3);
  for (double radius : {-2.5, -12.5, 7.0}) {
    LImgProSS ss;
    ss.SetRadius(radius, true);
    LProcessInterfaceVoid quiet;
    ASSERT_EQ(ss.ProcessImage(quiet, bgrOut, bgr), kLProcessCompleted);
    const std::string four = Filtered(noise, radius);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(std::memcmp(bgrOut.GetPictureRow(y) + 3 * x, four.data() + (y * 37 + x) * 4, 3),
                  0)
            << radius << " at " << x << ", " << y;
  }

  // One channel filters as any one of four, flat areas and all; also in sizes that the
  // blocks it is turned over its diagonal in leave ragged.
  for (const LImageBuffer& four : {Areas(131, 3), Random(37, 23, 8), Random(83, 150, 2)}) {
    const int w = four.GetWidth(), h = four.GetHeight();
    LImageBuffer grey(LImageFormat(LPF_I8, w, h)), greyOut(LImageFormat(LPF_I8, w, h));
    for (int channel : {0, 3}) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          grey.GetPictureRow(y)[x] = four.GetPictureRow(y)[4 * x + channel];
      for (double radius : {-2.5, -12.5, -50.0, 7.0}) {
        LImgProSS ss;
        ss.SetRadius(radius, true);
        LProcessInterfaceVoid quiet;
        ASSERT_EQ(ss.ProcessImage(quiet, greyOut, grey), kLProcessCompleted);
        const std::string filtered = Filtered(four, radius);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(greyOut.GetPictureRow(y)[x], uint8_t(filtered[(y * w + x) * 4 + channel]))
                << radius << " at " << x << ", " << y << " in channel " << channel << " of " << w
                << " x " << h;
      }
    }
  }

  // A stop request before the first row.
  struct Stop : LProcessInterfaceVoid {
    bool IsToStop() override { return true; }
  } stop;
  LImgProSS ss;
  ss.SetRadius(-4, true);
  LImageBuffer stopped(noise.GetFormat());
  EXPECT_EQ(ss.ProcessImage(stop, stopped, noise), kLProcessStopped);
  LImageBuffer other(LImageFormat(LPF_B8G8R8A8, 36, 23));
  LProcessInterfaceVoid process;
  EXPECT_EQ(ss.ProcessImage(process, other, noise), kLProcessFailed);
}

TEST(SmoothSharpen, EqualsANumpyReferenceOfTheBoxCascade) {
  // 67 rows: shorter than the widest box of radius 50 in the columns.
  // A taller picture of flat areas: windows of radius 50 fit in its columns too.
  const LImageBuffer noise = Random(211, 67, 9), areas = Areas(131, 4);
  for (const LImageBuffer* picture : {&noise, &areas})
    for (double radius : {-1.0, -3.0, -12.5, -50.0, 3.0, 12.5}) {
      const std::string ours = Filtered(*picture, radius);
      const std::string theirs = effecttest::PythonReference(
          std::string(effecttest::kCascade) + "out = cascade(" + std::to_string(radius) + ")",
          *picture);
      EXPECT_TRUE(ours == theirs) << radius << ": "
                                  << FirstDifference(ours, theirs, picture->GetWidth());
    }
}

}  // namespace

namespace {

// One channel's bytes of a picture: its blue ones.
LImageBuffer Grey(const LImageBuffer& picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  LImageBuffer grey(LImageFormat(LPF_I8, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grey.GetPictureRow(y)[x] = picture.GetPictureRow(y)[4 * x];
  return grey;
}

std::string GreyBytes(const LImageBuffer& grey) {
  std::string bytes;
  for (int y = 0; y < grey.GetHeight(); ++y)
    bytes.append(reinterpret_cast<const char*>(grey.GetPictureRow(y)), size_t(grey.GetWidth()));
  return bytes;
}

TEST(SmoothSharpen, AOneChannelPictureSplitOverThreadsHasTheBytesOfOneThread) {
  LWorkPool pool(3, 1);  // bands of single units
  LProcessInterfaceVoid process;
  // Sizes that split into many bands and into one, edges of whole strips and not; radii
  // below 6 (mixed), at the widest the narrow sums take and past it; blur and sharpen.
  const struct {
    int w, h;
    double radius;
  } cases[] = {{400, 300, -12.5}, {400, 300, 12.5}, {400, 300, -3}, {400, 300, -70},
               {130, 700, -25},   {1000, 65, -5.5}, {64, 64, -50},  {37, 41, 8}};
  for (const auto& c : cases) {
    LImageBuffer picture = Areas(c.h, unsigned(c.w + c.h));
    if (c.w != 400) picture = Random(c.w, c.h, unsigned(c.w * c.h));
    const LImageBuffer grey = Grey(picture);
    LImgProSS alone, split;
    alone.SetRadius(c.radius, true);
    split.SetRadius(c.radius, true);
    split.SetPool(&pool);
    LImageBuffer one(grey.GetFormat()), many(grey.GetFormat());
    ASSERT_EQ(alone.ProcessImage(process, one, grey), kLProcessCompleted);
    // Twice through the split filter: its scratch kept from the first run.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(split.ProcessImage(process, many, grey), kLProcessCompleted);
      EXPECT_TRUE(GreyBytes(one) == GreyBytes(many)) << c.w << "x" << c.h << " " << c.radius;
    }
    // A part of a plane, in place of a copy of it: the same bytes, and none outside it.
    const int x0 = c.w / 5, y0 = c.h / 7, w = c.w - c.w / 3, h = c.h - c.h / 4;
    LImageBuffer part(LImageFormat(LPF_I8, w, h)), partOut(part.GetFormat());
    for (int y = 0; y < h; ++y)
      std::memcpy(part.GetPictureRow(y), grey.GetPictureRow(y0 + y) + x0, size_t(w));
    ASSERT_EQ(alone.ProcessImage(process, partOut, part), kLProcessCompleted);
    LImageBuffer plane(grey.GetFormat());
    LImageBufferCopy(plane, grey);
    ASSERT_EQ(split.ProcessPlane(process, plane.GetPictureRow(y0) + x0, plane.GetPictureStride(),
                                 grey.GetPictureRow(y0) + x0, grey.GetPictureStride(), w, h),
              kLProcessCompleted);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        const uint8_t expected =
            inside ? partOut.GetPictureRow(y - y0)[x - x0] : grey.GetPictureRow(y)[x];
        ASSERT_EQ(plane.GetPictureRow(y)[x], expected) << x << ", " << y << " " << c.radius;
      }
  }
}

}  // namespace

/*
 * Checks the typed pixels one conversion at a time, then whole images through the converter table.
 * The pixel tests compare exact words and channel values for widening, narrowing and the top bit
 * of the 5-5-5 types. The image tests cover which table cells are filled, round trips in both row
 * orders, calls that must leave the destination alone, and two-step routes compared with the same
 * steps made by hand.
 */
#include "llib/graphics/pixel_format_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

template <class P>
P Word(uint16_t w) {
  P p;
  p.SetWord(w);
  return p;
}

// Takes alpha as given, unlike SetBGR, which forces 255, so tests can pass partly transparent
// pixels.
LPFB8G8R8A8 BGRA(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  LPFB8G8R8A8 p;
  p.b = b, p.g = g, p.r = r, p.a = a;
  return p;
}

// Assembles 0xAARRGGBB by shifts, so the expected constants do not depend on the machine's byte
// order.
uint32_t Value(const LPFB8G8R8A8& p) { return uint32_t(p.b) | p.g << 8 | p.r << 16 | uint32_t(p.a) << 24; }

TEST(PixelClasses, SixteenBitPixelsWidenByBitReplication) {
  struct Case {
    uint16_t word;
    bool alphaBit;  // B5G5R5A1 rather than B5G6R5
    uint32_t bgra;
  } cases[] = {
      {0xF800, false, 0xFFFF0000}, {0x07E0, false, 0xFF00FF00}, {0x001F, false, 0xFF0000FF},
      {0x0800, false, 0xFF080000}, {0x8000, true, 0xFF000000},  {0x7FFF, true, 0x00FFFFFF},
  };
  // 0x0800 holds red 1, which widens to 1 << 3 | 1 >> 2 = 8, hence 0xFF080000. In the B5G5R5A1
  // cases only bit 15 sets alpha: 0x8000 is opaque black, 0x7FFF is white with alpha 0.
  for (const Case& c : cases) {
    LPFB8G8R8A8 p;
    if (c.alphaBit)
      p.Set(Word<LPFB5G5R5A1>(c.word));
    else
      p.Set(Word<LPFB5G6R5>(c.word));
    EXPECT_EQ(Value(p), c.bgra) << std::hex << c.word;
  }
}

TEST(PixelClasses, NarrowingTruncatesAndKeepsOrSetsTheTopBit) {
  LPFB5G5R5A1 a1;
  // Blue 255 gives 31, green 128 gives 16 << 5 = 0x200 and red 1 truncates to 0, together 0x021F.
  // Alpha 127 >> 7 is 0; the next call's 128 is the smallest alpha that sets bit 15.
  a1.Set(BGRA(255, 128, 1, 127));
  EXPECT_EQ(a1.GetWord(), 0x021F);
  a1.Set(BGRA(255, 128, 1, 128));
  EXPECT_EQ(a1.GetWord(), 0x821F);

  LPFB8G8R8 bgr;
  bgr.b = bgr.g = bgr.r = 0;
  a1.Set(bgr);
  EXPECT_EQ(a1.GetWord(), 0x8000);  // 24-bit pixels are opaque
  // Runs with bit 15 clear and set in the destination, since a B5G5R5X1 pixel must keep its own
  // bit when the source is another kind of pixel.
  for (uint16_t top : {uint16_t(0x0000), uint16_t(0x8000)}) {
    LPFB5G5R5X1 x1 = Word<LPFB5G5R5X1>(top);
    x1.Set(bgr);
    EXPECT_EQ(x1.GetWord(), top);
    x1.Set(Word<LPFB5G6R5>(0xFFFF));
    EXPECT_EQ(x1.GetWord(), top | 0x7FFF);
  }
  // X1 to A1 copies the word: a clear bit reads as transparent.
  a1.Set(Word<LPFB5G5R5X1>(0x7FFF));
  EXPECT_EQ(a1.GetWord(), 0x7FFF);
  LPFB5G5R5X1 x1 = Word<LPFB5G5R5X1>(0);
  // Here the destination's clear bit 15 is replaced, because a B5G5R5A1 source is copied as a
  // whole word.
  x1.Set(Word<LPFB5G5R5A1>(0x8001));
  EXPECT_EQ(x1.GetWord(), 0x8001);
}

TEST(PixelClasses, GreenBetweenFiveAndSixBits) {
  struct Case {
    int from565, to555;
  } down[] = {{63, 31}, {1, 0}, {32, 16}};
  // Green passes through 8 bits on the way down: 32 widens to 32 << 2 | 32 >> 4 = 130, and 130 >>
  // 3 = 16. A 1 widens to 4 and is lost. Bit 15 ends up set because B5G6R5 reports alpha 255.
  for (const Case& c : down) {
    LPFB5G5R5A1 p;
    p.Set(Word<LPFB5G6R5>(uint16_t(c.from565 << 5)));
    EXPECT_EQ((p.GetWord() >> 5) & 31, c.to555) << c.from565;
    EXPECT_EQ(p.GetWord() & 0x8000, 0x8000);
  }
  struct Up {
    int from555, to565;
  } up[] = {{31, 63}, {16, 33}, {15, 30}};
  // On the way up 16 widens to 16 << 3 | 16 >> 2 = 132, and 132 >> 2 = 33, not the 32 that a bare
  // shift would give.
  for (const Up& c : up) {
    LPFB5G6R5 p;
    p.Set(Word<LPFB5G5R5X1>(uint16_t(c.from555 << 5 | 0x8000)));
    EXPECT_EQ((p.GetWord() >> 5) & 63, c.to565) << c.from555;
  }
}

TEST(PixelClasses, RGBToRGBAReadsNothingPastTheLastPixel) {
  // The counts sit around the rounds of eight: 1, 7 and 8 use the tail loop alone, 9 makes one
  // round and leaves 1, 17 makes two and leaves 1, and 64 makes seven and leaves 8.
  for (unsigned long count : {1ul, 7ul, 8ul, 9ul, 17ul, 64ul}) {
    // Exactly count pixels on the heap, so a read beyond them is caught.
    std::vector<LPFB8G8R8> source(count);
    for (unsigned long i = 0; i < count; ++i) source[i].b = uint8_t(i), source[i].g = uint8_t(2 * i), source[i].r = 3;
    std::vector<LPFB8G8R8A8> destination(count);
    ConvertPixelsRGB_To_RGBA(destination.data(), source.data(), count);
    for (unsigned long i = 0; i < count; ++i)
      EXPECT_EQ(Value(destination[i]), 0xFF030000u | uint32_t(2 * i & 255) << 8 | uint32_t(i)) << count;
  }
}

TEST(PixelClasses, TwentyFourBitPixelsFromEveryClass) {
  struct Case {
    const char* from;
    LPFB8G8R8 got;
    uint8_t b, g, r;
  };
  auto from = [](const auto& pixel) {
    LPFB8G8R8 p;
    p.Set(pixel);
    return p;
  };
  LPFB8G8R8 bgr;
  bgr.b = 1, bgr.g = 2, bgr.r = 3;
  LPFR8G8B8A8 rgba;
  rgba.r = 10, rgba.g = 20, rgba.b = 30, rgba.a = 0;
  // Alpha 0 in two of the sources must not affect their colours. The mixed word 0x0821 has 1 in
  // each channel, which widens to 8 in the 5-bit red and blue but to 4 in the 6-bit green.
  const Case cases[] = {
      {"bgr", from(bgr), 1, 2, 3},
      {"bgra", from(BGRA(4, 5, 6, 0)), 4, 5, 6},
      {"rgba", from(rgba), 30, 20, 10},
      {"565 white", from(Word<LPFB5G6R5>(0xFFFF)), 255, 255, 255},
      {"565 red", from(Word<LPFB5G6R5>(0xF800)), 0, 0, 255},
      {"565 mixed", from(Word<LPFB5G6R5>(0x0821)), 8, 4, 8},
      {"555 a1 top bit ignored", from(Word<LPFB5G5R5A1>(0x7C00)), 0, 0, 255},
      {"555 x1", from(Word<LPFB5G5R5X1>(0x83E0)), 0, 255, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.b, c.b) << c.from;
    EXPECT_EQ(c.got.g, c.g) << c.from;
    EXPECT_EQ(c.got.r, c.r) << c.from;
  }
}

TEST(ConvertPixelFormat, TableCellsAndTwoStepRoutes) {
  EXPECT_EQ(LPFConvertFunc[LPF_B8G8R8A8][LPF_B8G8R8A8], &LImageBufferCopy);
  EXPECT_EQ(LPFConvertFunc[LPF_YUVJ420P][LPF_YUVJ420P], &LImageBufferCopy);
  for (int i = 0; i < kLPixelFormatCount; ++i) {
    for (int index : {LPF_I4, LPF_I8}) {
      EXPECT_EQ(LPFConvertFunc[index][i], nullptr);
      EXPECT_EQ(LPFConvertFunc[i][index], nullptr);
    }
  }
  EXPECT_EQ(LPFConvertFunc[LPF_YUYV422][LPF_R8G8B8A8], nullptr);
  EXPECT_EQ(LPFConvertFunc[LPF_B8G8R8][LPF_YUV420P], nullptr);
  int direct = 0;
  for (auto& row : LPFConvertFunc)
    for (auto cell : row) direct += cell != nullptr;
  // The terms add up to 61 and must change along with MakeTable whenever a converter is added or
  // removed.
  EXPECT_EQ(direct, 36 + 3 + 7 + 8 + 7);  // RGB block, BGRA to YUV, YUYV, I420, J420
}

// An opaque image through every packed RGB format and back keeps its colours
// when they survive both 5 and 6 bits.
TEST(ConvertPixelFormat, PackedRoundTripsAndUprightAcrossFlags) {
  const int32_t packed[] = {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_B5G5R5A1, LPF_B5G5R5X1, LPF_R8G8B8A8};
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 9, 3));
  // Each value comes back unchanged from both widths: 231 >> 3 = 28 widens to 224 | 7 = 231, and
  // 231 >> 2 = 57 widens to 228 | 3 = 231.
  const uint8_t survivors[] = {0, 8, 16, 24, 231, 239, 247, 255};
  std::vector<uint8_t> bytes(9 * 3 * 4);
  // Alpha has to be 255 throughout, because formats without an alpha channel read back as opaque.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i % 4 == 3) ? 255 : survivors[(i * 5) % 8];
  qmtest::SetPictureBytes(source, bytes);
  for (int32_t pf : packed) {
    for (bool bottomUp : {false, true}) {
      LImageBuffer middle(LImageFormat(pf, 9, 3, bottomUp));
      LConvertPixelFormat(middle, source);
      // The way back uses the opposite row order, so rows paired by memory position instead of
      // picture order would fail the comparison. Width 9 also sends the 24-bit case through one
      // round of eight plus one tail pixel.
      LImageBuffer back(LImageFormat(LPF_B8G8R8A8, 9, 3, !bottomUp));
      LConvertPixelFormat(back, middle);
      EXPECT_EQ(PictureBytes(back), bytes) << "format " << pf << (bottomUp ? " bottom-up" : "");
    }
  }
}

TEST(ConvertPixelFormat, NothingHappensForMismatchesAndPaletteFormats) {
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 4, 4));
  qmtest::FillPattern(source, 5);
  // The first two destinations have no converter; the others differ from the source in height (5)
  // and in width (3).
  for (LImageFormat f : {LImageFormat(LPF_I8, 4, 4), LImageFormat(LPF_I4, 4, 4), LImageFormat(LPF_B8G8R8, 4, 5),
                         LImageFormat(LPF_YUV420P, 3, 4)}) {
    LImageBuffer destination(f);
    // Filling with 0xAB first makes a stray write show up as a changed byte.
    std::memset(destination.GetData(), 0xAB, destination.GetFormat().CalculateBufferSize());
    LConvertPixelFormat(destination, source);
    LConvertPixelFormatRGB<LPFB8G8R8, LPFB8G8R8A8>(destination, source);
    for (uint8_t b : PictureBytes(destination)) ASSERT_EQ(b, 0xAB) << "format " << f.pf;
  }
  LImageBuffer index(LImageFormat(LPF_I8, 4, 4));
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, 4, 4));
  std::memset(out.GetData(), 0xAB, 64);
  LConvertPixelFormat(out, index);
  EXPECT_EQ(out.GetData()[0], 0xAB);
}

TEST(ConvertPixelFormat, TwoStepRoutesGoThroughBGRA) {
  // YUYV to R8G8B8A8 equals YUYV to BGRA with red and blue exchanged.
  LImageBuffer yuyv(LImageFormat(LPF_YUYV422, 6, 2));
  qmtest::FillPattern(yuyv, 9);
  LImageBuffer viaTable(LImageFormat(LPF_R8G8B8A8, 6, 2));
  LConvertPixelFormat(viaTable, yuyv);
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, 6, 2));
  LConvertPixelFormat(bgra, yuyv);
  std::vector<uint8_t> a = PictureBytes(viaTable), b = PictureBytes(bgra);
  // Exchanges bytes 0 and 2 of each pixel; green and alpha have the same place in both formats.
  for (size_t i = 0; i < a.size(); i += 4) std::swap(b[i], b[i + 2]);
  EXPECT_EQ(a, b);

  // B8G8R8 to YUV420P equals B8G8R8 to BGRA, then BGRA to YUV420P.
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 6, 4, true));
  qmtest::FillPattern(bgr, 11);
  LImageBuffer direct(LImageFormat(LPF_YUV420P, 6, 4));
  // This B8G8R8 to YUV420P call itself takes the two-step route, as that cell is null. Its source
  // is bottom-up while step is not, so the comparison also covers the change of row order.
  LConvertPixelFormat(direct, bgr);
  LImageBuffer step(LImageFormat(LPF_B8G8R8A8, 6, 4));
  LConvertPixelFormat(step, bgr);
  LImageBuffer twice(LImageFormat(LPF_YUV420P, 6, 4));
  LConvertPixelFormat(twice, step);
  EXPECT_EQ(PictureBytes(direct), PictureBytes(twice));
}

}  // namespace

/*
 * Holds the fades to exact bytes: both ends, the midpoint, a quarter of the way, the combinations
 * that are refused, and the vector path against the scalar formula. Three of the tests build a
 * Pictures set, whose images carry different patterns, run Process into out and compare what Bytes
 * reads back. As out starts with a pattern of its own, bytes left unwritten tend to show up as a
 * mismatch.
 */
#include "llib/effects/transition_fade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_scanline_iterator.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Every byte of every plane, in picture order.
std::vector<uint8_t> Bytes(const LImageBuffer& image) {
  std::vector<uint8_t> out;
  const size_t row = size_t(image.GetFormat().GetRowBytes());
  for (LImageScanlineConstIterator it(image); it; ++it) out.insert(out.end(), it.Get(), it.Get() + row);
  if (image.GetPixelFormat() == LPF_YUV420P) {
    const size_t chroma = size_t(image.GetFormat().GetChromaWidth());
    for (LImageScanlineConstIteratorU it(image); it; ++it) out.insert(out.end(), it.Get(), it.Get() + chroma);
    for (LImageScanlineConstIteratorV it(image); it; ++it) out.insert(out.end(), it.Get(), it.Get() + chroma);
  }
  return out;
}

void Fill(LImageBuffer& image, uint8_t seed) {
  // The value runs on across rows and planes and wraps at 256; the steps are odd, so within a
  // plane all 256 values come up before one repeats.
  uint8_t v = seed;
  const size_t row = size_t(image.GetFormat().GetRowBytes());
  for (LImageScanlineIterator it(image); it; ++it)
    for (size_t i = 0; i < row; ++i) it.Get()[i] = v += 37;
  if (image.GetPixelFormat() != LPF_YUV420P) return;
  const size_t chroma = size_t(image.GetFormat().GetChromaWidth());
  for (LImageScanlineIteratorU it(image); it; ++it)
    for (size_t i = 0; i < chroma; ++i) it.Get()[i] = v += 11;
  for (LImageScanlineIteratorV it(image); it; ++it)
    for (size_t i = 0; i < chroma; ++i) it.Get()[i] = v += 13;
}

struct Pictures {
  // 37 BGRA pixels make 148 bytes, nine vector steps of 16 and a tail of 4, so both paths run
  // where AVX2 is present.
  explicit Pictures(int pf, int w = 37, int h = 5, bool bottomUp = false)
      : a(LImageFormat(pf, w, h, bottomUp)), b(LImageFormat(pf, w, h, bottomUp)), out(LImageFormat(pf, w, h, bottomUp)) {
    Fill(a, 1);
    Fill(b, 99);
    Fill(out, 7);
  }
  LImageBuffer a, b, out;
};

}  // namespace

TEST(TransitionFade, EndsReproduceTheirPicturesExactly) {
  for (int type : {1, 2, 3})
    for (int pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_YUV420P}) {
      if (type == 3 && pf == LPF_B5G6R5) continue;
      Pictures p(pf, 37, 5, pf == LPF_B8G8R8);
      LVideoTransitionFade fade(type);
      // For types 1 and 3, progress 0 gives f = 1 and k = 0, so truncation loses nothing; progress
      // 1 gives the same factors with B.
      ASSERT_TRUE(fade.Process(p.out, p.a, p.b, 0)) << type << " " << pf;
      EXPECT_EQ(Bytes(p.out), Bytes(p.a)) << type << " " << pf;
      ASSERT_TRUE(fade.Process(p.out, p.a, p.b, 1));
      EXPECT_EQ(Bytes(p.out), Bytes(p.b)) << type << " " << pf;
    }
}

TEST(TransitionFade, MidpointIsTheFullColourAlphaIncluded) {
  struct Case {
    int type, pf;
    uint8_t luma, chroma;
  } cases[] = {{1, LPF_B8G8R8A8, 0, 0},   {3, LPF_B8G8R8A8, 255, 255}, {1, LPF_B8G8R8, 0, 0},
               {3, LPF_B8G8R8, 255, 255}, {1, LPF_YUV420P, 0, 128},    {3, LPF_YUV420P, 255, 128},
               {1, LPF_B5G6R5, 0, 0}};
  for (const Case& c : cases) {
    Pictures p(c.pf, 33, 7);
    // Progress 0.5 still takes A, with f = 0, so each sample is k alone.
    ASSERT_TRUE(LVideoTransitionFade(c.type).Process(p.out, p.a, p.b, 0.5)) << c.type << " " << c.pf;
    const std::vector<uint8_t> bytes = Bytes(p.out);
    // Packed formats end at this count, so their chroma value is not reached; for YUV the bytes
    // after it are the U and V planes.
    const size_t luma = size_t(p.out.GetFormat().GetRowBytes()) * 7;
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], i < luma ? c.luma : c.chroma) << c.type << " " << c.pf << " " << i;
  }
}

TEST(TransitionFade, QuarterThroughBlackHalvesPictureA) {
  LImageBuffer a(LImageFormat(LPF_B8G8R8A8, 20, 3)), b(LImageFormat(LPF_B8G8R8A8, 20, 3)), out(LImageFormat(LPF_B8G8R8A8, 20, 3));
  a.Clear(LPixelColour(201, 201, 201, 201));
  b.Clear(LPixelColour(9, 9, 9, 9));
  // Amount is 0.5, so 201 becomes 100.5 and is cut to 100; B's 9 would give 4 if the wrong picture
  // were taken.
  ASSERT_TRUE(LVideoTransitionFade(1).Process(out, a, b, 0.25));
  for (uint8_t v : Bytes(out)) ASSERT_EQ(v, 100);
  ASSERT_TRUE(LVideoTransitionFade(3).Process(out, a, b, 0.25));
  // 201 x 0.5 + 0.5 x 255, truncated.
  for (uint8_t v : Bytes(out)) ASSERT_EQ(v, 228);
}

TEST(TransitionFade, FormatsWithoutAFadeDeclineAndLeaveTheDestination) {
  struct Case {
    int type, pf;
  } cases[] = {{3, LPF_B5G6R5}, {1, LPF_B5G5R5A1}, {2, LPF_B5G5R5X1}, {1, LPF_R8G8B8A8}, {3, LPF_R8G8B8A8}, {4, LPF_B8G8R8A8}};
  for (const Case& c : cases) {
    Pictures p(c.pf);
    const std::vector<uint8_t> before = Bytes(p.out);
    // Type 4 matches no case in Process; the other rows fail on their format.
    EXPECT_FALSE(LVideoTransitionFade(c.type).Process(p.out, p.a, p.b, 0.3)) << c.type << " " << c.pf;
    EXPECT_EQ(Bytes(p.out), before);
  }
  LVideoTransitionFade fade(1);
  for (int pf : {0, 1, 2, 3, 4, 5, 7}) EXPECT_TRUE(fade.IsPixelFormatSupported(pf)) << pf;
  for (int pf : {6, 8, 9, 10, -1}) EXPECT_FALSE(fade.IsPixelFormatSupported(pf)) << pf;
}

TEST(TransitionFade, WideRowsMatchTheOneByOneFade) {
  // Rows long enough for the vector path, with an odd tail, against the scalar formula.
  LImageBuffer a(LImageFormat(LPF_B8G8R8A8, 67, 3)), out(LImageFormat(LPF_B8G8R8A8, 67, 3));
  Fill(a, 5);
  LProcessInterfaceVoid process;
  for (float amount : {0.1f, 0.37f, 0.5f, 0.93f}) {
    ASSERT_EQ(LImageProcessFadeToWhite::ProcessImage(process, out, a, amount), kLProcessCompleted);
    const std::vector<uint8_t> in = Bytes(a), got = Bytes(out);
    // k is worked out from 1 - f, as the fade does it; amount x 255 can differ in the last bit and
    // move a truncated result by one.
    const float f = 1 - amount, k = (1 - f) * 255;
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(got[i], uint8_t(int(float(in[i]) * f + k))) << amount << " " << i;
  }
}

/*
 * Checks the YUV conversions from outside: each test fills small images, converts them through
 * LConvertPixelFormat and compares the bytes. The first tests use samples worked out by hand for
 * colour ranges, pair chroma, odd sizes and dropped chroma rows. Later ones compare images of
 * opposite row order with each other, and a 64 x 48 test picture with what the ffmpeg tool makes
 * of it. The ffmpeg helpers pass raw frames through standard input and output, so that last test
 * needs the tool at hand.
 */
#include "llib/graphics/yuv_convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_format_convert.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::PictureBytes;

// One planar pixel (a 2 x 2 image of one colour) to B8G8R8 and B8G8R8A8.
std::vector<uint8_t> PlanarToRGB(int32_t planar, int32_t rgb, uint8_t y, uint8_t u, uint8_t v) {
  LImageBuffer source(LImageFormat(planar, 2, 2));
  // A 2 x 2 image has four luma bytes and one sample each of U and V, so these three writes set
  // the whole picture to one colour.
  std::memset(source.GetData(), y, 4);
  *source.GetFirstScanLineU() = u;
  *source.GetFirstScanLineV() = v;
  LImageBuffer destination(LImageFormat(rgb, 2, 2));
  LConvertPixelFormat(destination, source);
  std::vector<uint8_t> bytes = PictureBytes(destination);
  // All four pixels are alike, so the first one stands for the picture: three bytes for B8G8R8,
  // four with alpha.
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + (rgb == LPF_B8G8R8 ? 3 : 4));
}

// Red shows which arithmetic ran. In full range, Y 76 and V 255 give 260708 >> 10 = 254 by the
// 1/1024 rule for B8G8R8, but 8163 >> 5 = 255 by the 1/32 code for B8G8R8A8. Video red, 81, 90,
// 240, gives 261000 >> 10 = 254.
TEST(YUVConvert, BT601RangesGiveTheirBlackWhiteAndRed) {
  struct Case {
    int32_t planar, rgb;
    uint8_t y, u, v;
    std::vector<uint8_t> bgr;
  } cases[] = {
      {LPF_YUV420P, LPF_B8G8R8, 16, 128, 128, {0, 0, 0}},
      {LPF_YUV420P, LPF_B8G8R8, 235, 128, 128, {255, 255, 255}},
      {LPF_YUV420P, LPF_B8G8R8, 81, 90, 240, {0, 0, 254}},
      {LPF_YUVJ420P, LPF_B8G8R8, 0, 128, 128, {0, 0, 0}},
      {LPF_YUVJ420P, LPF_B8G8R8, 255, 128, 128, {255, 255, 255}},
      {LPF_YUVJ420P, LPF_B8G8R8, 76, 85, 255, {0, 0, 254}},
      {LPF_YUVJ420P, LPF_B8G8R8A8, 76, 85, 255, {0, 0, 255, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanarToRGB(c.planar, c.rgb, c.y, c.u, c.v), c.bgr) << int(c.y) << " " << int(c.u) << " " << int(c.v);
}

// Alpha differs between the white and the black case and must not matter. The red pair and the
// lone red pixel have to give the same group, though their chroma takes different shifts: -76497
// >> 11 and -38249 >> 10 are both -38, so U is 90.
TEST(YUVConvert, BGRAToYUYVAveragesEachPair) {
  struct Case {
    std::vector<uint8_t> bgra;  // two pixels, or one
    std::vector<uint8_t> yuyv;
  } cases[] = {
      {{255, 255, 255, 0, 255, 255, 255, 0}, {235, 128, 235, 128}},
      {{0, 0, 0, 255, 0, 0, 0, 255}, {16, 128, 16, 128}},
      {{0, 0, 255, 255, 0, 0, 255, 255}, {81, 90, 81, 240}},
      {{0, 0, 255, 255}, {81, 90, 81, 240}},  // odd width: the lone pixel fills its group
  };
  for (const Case& c : cases) {
    const int width = int(c.bgra.size() / 4);
    LImageBuffer source(LImageFormat(LPF_B8G8R8A8, width, 1));
    std::memcpy(source.GetData(), c.bgra.data(), c.bgra.size());
    LImageBuffer destination(LImageFormat(LPF_YUYV422, width, 1));
    LConvertPixelFormat(destination, source);
    // Even a width of 1 owns a full group of four bytes, so all four are compared.
    EXPECT_EQ(std::vector<uint8_t>(destination.GetData(), destination.GetData() + 4), c.yuyv) << width;
  }
}

// Planar range conversion of single samples: luma, then chroma (U and V alike).
TEST(YUVConvert, RangeConversionOfSamples) {
  // The inputs include the ends where rounding or clamping matters: full range chroma 0 must come
  // out as 16 and not 15, and video luma 0 and 255 lie outside 16 to 235 and must saturate.
  struct Case {
    int32_t from, to;
    std::vector<uint8_t> luma, lumaOut, chroma, chromaOut;
  } cases[] = {
      {LPF_YUVJ420P, LPF_YUV420P, {0, 128, 255}, {16, 126, 235}, {0, 1, 128, 255}, {16, 16, 128, 240}},
      {LPF_YUV420P,
       LPF_YUVJ420P,
       {0, 16, 128, 235, 255},
       {0, 0, 130, 255, 255},
       {0, 16, 128, 240, 255},
       {0, 1, 128, 255, 255}},
  };
  for (const Case& c : cases) {
    const int n = int(c.luma.size());
    LImageBuffer source(LImageFormat(c.from, n, 1));
    std::memcpy(source.GetData(), c.luma.data(), size_t(n));
    LImageBuffer destination(LImageFormat(c.to, n, 1));
    LConvertPixelFormat(destination, source);
    EXPECT_EQ(std::vector<uint8_t>(destination.GetData(), destination.GetData() + n), c.lumaOut);

    const int m = int(c.chroma.size());
    // Chroma has one sample for two columns, so m samples need a picture 2 * m wide. Only its
    // chroma is set and compared; luma was covered by the image above.
    LImageBuffer wide(LImageFormat(c.from, 2 * m, 1));
    std::memcpy(wide.GetFirstScanLineU(), c.chroma.data(), size_t(m));
    std::memcpy(wide.GetFirstScanLineV(), c.chroma.data(), size_t(m));
    LImageBuffer out(LImageFormat(c.to, 2 * m, 1));
    LConvertPixelFormat(out, wide);
    EXPECT_EQ(std::vector<uint8_t>(out.GetFirstScanLineU(), out.GetFirstScanLineU() + m), c.chromaOut);
    EXPECT_EQ(std::vector<uint8_t>(out.GetFirstScanLineV(), out.GetFirstScanLineV() + m), c.chromaOut);
  }
}

// Which chroma sample each pixel of a 3 x 3 picture takes: the one of its
// 2 x 2 block, so the corner pixel alone uses sample (1, 1). (B8G8R8A8 interpolates
// between the samples: yuv420_filtered_test.)
TEST(YUVConvert, OddSizesTakeTheChromaOfTheirBlock) {
  for (int32_t rgb : {LPF_B8G8R8, LPF_B5G6R5}) {
    // The source is stored bottom-up, so the chroma rows below are reached by stride from the
    // first scan line and not by a fixed offset.
    LImageBuffer source(LImageFormat(LPF_YUV420P, 3, 3, true));
    // Luma is the same everywhere and V stays neutral, so any difference in blue comes from U
    // alone.
    std::memset(source.GetData(), 128, 9);
    const uint8_t u[4] = {60, 100, 160, 200};  // sample (column, row): (0,0) (1,0) (0,1) (1,1)
    for (int row = 0; row < 2; ++row) {
      std::memcpy(source.GetFirstScanLineU() + row * source.GetStrideU(), u + 2 * row, 2);
      std::memset(source.GetFirstScanLineV() + row * source.GetStrideV(), 128, 2);
    }
    LImageBuffer destination(LImageFormat(rgb, 3, 3));
    LConvertPixelFormat(destination, source);
    // Going on to B8G8R8A8 lets one lambda read blue from either format. By the video rule the
    // four U samples give blue 0, 74, 195 and 255, far enough apart to stay distinct in the five
    // bits of B5G6R5.
    LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, 3, 3));
    LConvertPixelFormat(bgra, destination);
    auto blue = [&](int x, int y) { return int(bgra.GetPictureRow(y)[4 * x]); };
    EXPECT_EQ(blue(0, 0), blue(1, 1)) << rgb;
    EXPECT_EQ(blue(0, 0), blue(0, 1)) << rgb;
    EXPECT_NE(blue(0, 0), blue(2, 0)) << rgb;
    EXPECT_EQ(blue(2, 0), blue(2, 1)) << rgb;
    EXPECT_NE(blue(0, 2), blue(0, 0)) << rgb;
    EXPECT_EQ(blue(0, 2), blue(1, 2)) << rgb;
    EXPECT_GT(blue(2, 2), blue(0, 2)) << rgb;  // only the corner has sample (1, 1)
    EXPECT_GT(blue(2, 2), blue(2, 0)) << rgb;
  }
}

TEST(YUVConvert, YUYVOfWidthOneAndChromaRowsKept) {
  LImageBuffer yuyv(LImageFormat(LPF_YUYV422, 1, 1));
  // The second luma, 200, belongs to no pixel at width 1; the expected colour comes from the
  // first, 81.
  const uint8_t group[4] = {81, 90, 200, 240};
  std::memcpy(yuyv.GetData(), group, 4);
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 1, 1));
  LConvertPixelFormat(bgr, yuyv);
  EXPECT_EQ(std::vector<uint8_t>(bgr.GetData(), bgr.GetData() + 3), (std::vector<uint8_t>{0, 0, 254}));

  // Rows 0 and 2 give the chroma of a 2 x 3 picture; row 1's is dropped.
  LImageBuffer rows(LImageFormat(LPF_YUYV422, 2, 3));
  for (int y = 0; y < 3; ++y) {
    // The last digit of each value is its row, so the expected bytes show where every sample came
    // from.
    const uint8_t g[4] = {uint8_t(10 + y), uint8_t(100 + y), uint8_t(20 + y), uint8_t(200 + y)};
    std::memcpy(rows.GetPictureRow(y), g, 4);
  }
  LImageBuffer planar(LImageFormat(LPF_YUV420P, 2, 3));
  LConvertPixelFormat(planar, rows);
  // Six luma bytes, then two U and two V: 101 and 201 from row 1 are gone.
  EXPECT_EQ(PictureBytes(planar), (std::vector<uint8_t>{10, 20, 11, 21, 12, 22, 100, 102, 200, 202}));

  // And back: both rows of a pair share their chroma row.
  LImageBuffer again(LImageFormat(LPF_YUYV422, 2, 3));
  LConvertPixelFormat(again, planar);
  // Row 1 gets back its own luma, 11 and 21, but the chroma of row 0, 100 and 200.
  EXPECT_EQ(PictureBytes(again), (std::vector<uint8_t>{10, 100, 20, 200, 11, 100, 21, 200, 12, 102, 22, 202}));
}

// The library paths take bottom-up images through negative strides, so the
// picture never arrives upside down.
TEST(YUVConvert, BottomUpImagesThroughTheLibraryStayUpright) {
  LImageBuffer top(LImageFormat(LPF_B8G8R8A8, 16, 8));
  qmtest::FillPattern(top, 21);
  // Holds the same picture as top in the opposite row order, so only row handling can make the
  // results differ.
  LImageBuffer bottom(LImageFormat(LPF_B8G8R8A8, 16, 8, true));
  LImageBufferCopy(bottom, top);
  // For each range the flipped image is tried as source, as destination and, on the way back to
  // B8G8R8A8, as both at once.
  for (int32_t planar : {LPF_YUV420P, LPF_YUVJ420P}) {
    LImageBuffer fromTop(LImageFormat(planar, 16, 8)), fromBottom(LImageFormat(planar, 16, 8));
    LImageBuffer intoBottom(LImageFormat(planar, 16, 8, true));
    LConvertPixelFormat(fromTop, top);
    LConvertPixelFormat(fromBottom, bottom);
    LConvertPixelFormat(intoBottom, top);
    EXPECT_EQ(PictureBytes(fromBottom), PictureBytes(fromTop)) << planar;
    EXPECT_EQ(PictureBytes(intoBottom), PictureBytes(fromTop)) << planar;

    LImageBuffer back(LImageFormat(LPF_B8G8R8A8, 16, 8)), backBottom(LImageFormat(LPF_B8G8R8A8, 16, 8, true));
    LConvertPixelFormat(back, fromTop);
    LConvertPixelFormat(backBottom, intoBottom);
    EXPECT_EQ(PictureBytes(backBottom), PictureBytes(back)) << planar;
  }
}

// --- Against FFmpeg's own conversions -------------------------------------

constexpr int kWidth = 64, kHeight = 48;

std::string Ffmpeg(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-nostdin"};
  // Removes the last element, so "-nostdin" has to stay at the end of the initial list.
  if (!input.empty()) argv.pop_back();  // the frame comes on standard input
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  qmtest::ToolResult result = qmtest::RunTool(argv, input);
  // A failed run is reported but does not stop the test; the output is still returned and the size
  // checks further on see it.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

std::string Testsrc(const char* pixelFormat) {
  // Writes one raw frame to standard output. The size in the text must equal kWidth and kHeight,
  // as must the one in FfmpegConvert.
  return Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=1", "-frames:v", "1", "-pix_fmt", pixelFormat, "-f",
                 "rawvideo", "-"});
}

// FFmpeg's conversion of a raw frame, its chroma resampled as the flags say.
std::string FfmpegConvert(const std::string& frame, const char* from, const char* to, const char* flags) {
  return Ffmpeg({"-f", "rawvideo", "-pix_fmt", from, "-s", "64x48", "-i", "-", "-vf",
                 std::string("scale=flags=") + flags + ",format=" + to, "-f", "rawvideo", "-"},
                frame);
}

LImageBuffer FromRaw(int32_t pf, const std::string& raw) {
  LImageBuffer image(LImageFormat(pf, kWidth, kHeight));
  // A raw frame has no row padding, so its length must equal the picture bytes of the image; a
  // wrong pixel format name would usually show here.
  EXPECT_EQ(raw.size(), PictureBytes(image).size());
  qmtest::SetPictureBytes(image, std::vector<uint8_t>(raw.begin(), raw.end()));
  return image;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  int worst = 0;
  // char may be signed, so b is cast first: byte 255 read as -1 would differ from 255 by 256. The
  // loop stops at the shorter input, and the size check above reports the mismatch.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - uint8_t(b[i])));
  return worst;
}

// The video range filters its chroma (bicubic both ways, as FFmpeg's default scaler given
// the whole chroma plane); the full range takes the 2 x 2 block's sample going up
// ("neighbor") and its average going down ("area").
TEST(YUVConvert, AgreesWithFfmpegBothWaysInBothRanges) {
  // Ends the test at once when the tool cannot be had, before any frame is asked for.
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  struct Case {
    int32_t planar;
    // upDifference is the largest gap allowed in any single byte on the way to BGRA, alpha
    // included, not an average. The way down allows 2 for both ranges.
    const char* name;
    const char* up;
    const char* down;
    int upDifference;
  } cases[] = {
      {LPF_YUV420P, "yuv420p", "bicubic+accurate_rnd+full_chroma_int", "bicubic+accurate_rnd+full_chroma_inp", 12},
      {LPF_YUVJ420P, "yuvj420p", "neighbor+accurate_rnd+full_chroma_int", "area+accurate_rnd", 2},
  };
  const std::string bgraFrame = Testsrc("bgra");
  for (const Case& c : cases) {
    // Planar to BGRA.
    const std::string planarFrame = Testsrc(c.name);
    LImageBuffer planar = FromRaw(c.planar, planarFrame);
    // Both row orders are held to the same reference, so an upside-down result would fail the
    // limit.
    for (bool bottomUp : {false, true}) {
      LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight, bottomUp));
      LConvertPixelFormat(bgra, planar);
      EXPECT_LE(MaxDifference(PictureBytes(bgra), FfmpegConvert(planarFrame, c.name, "bgra", c.up)), c.upDifference)
          << c.name << " to bgra";
    }
    // BGRA to planar.
    LImageBuffer bgra = FromRaw(LPF_B8G8R8A8, bgraFrame);
    LImageBuffer out(LImageFormat(c.planar, kWidth, kHeight));
    LConvertPixelFormat(out, bgra);
    // The picture bytes hold Y, U and V in turn, so this one limit covers all three planes.
    EXPECT_LE(MaxDifference(PictureBytes(out), FfmpegConvert(bgraFrame, "bgra", c.name, c.down)), 2)
        << "bgra to " << c.name;
  }
}

}  // namespace

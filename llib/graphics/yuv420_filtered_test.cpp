/*
 * Tests the chroma conversions from three sides. FFmpeg's own bicubic scaler gives a reference
 * picture in both directions, flat colour at small and odd sizes exercises the repeated edges, and
 * the AVX2 row steps are held to the scalar ones byte for byte. The first compares within
 * tolerances because the two filters are not identical; the last demands equality. Frames travel
 * to and from the ffmpeg tool as raw bytes over its standard streams.
 */
#include "llib/graphics/yuv420_filtered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Runs ffmpeg and returns its standard output, here a raw frame. With no input, -nostdin keeps it
// from reading the test's own stdin; otherwise that stream carries the frame. The error level
// leaves only real problems in the text shown on failure.
std::string Ffmpeg(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::vector<std::string> argv = {"ffmpeg", "-v", "error"};
  if (input.empty()) argv.push_back("-nostdin");
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const qmtest::ToolResult result = qmtest::RunTool(argv, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Looks at bytes from up to but not including to, so one plane can be judged alone. Equal ranges
// would divide by zero and return 99 instead. A mean squared error of 1 gives about 48.1 dB.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(int(a[i]) - int(b[i])) * (int(a[i]) - int(b[i]));
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(to - from) / sum);
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// FFmpeg's scaler with its default bicubic filter, given the whole chroma plane to
// interpolate from or to average down: the render that a filtered pipeline matches.
TEST(YUV420Filtered, MatchesFfmpegsBicubicChromaBothWays) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  // Not a multiple of the vector steps. (At odd sizes FFmpeg spreads the chroma over the
  // picture by the ratio of the sizes rather than two pixels a sample.)
  const int w = 70, h = 46, cw = 35, ch = 23;
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  // FFmpeg draws the source in either format itself, so neither input has passed through the code
  // under test.
  auto testsrc = [&](const char* pf) {
    return Bytes(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=1", "-frames:v", "1", "-pix_fmt", pf, "-f",
                         "rawvideo", "-"}));
  };
  auto convert = [&](const std::vector<uint8_t>& frame, const char* from, const char* to, const char* flags) {
    return Bytes(Ffmpeg({"-f", "rawvideo", "-pix_fmt", from, "-s", size, "-i", "-", "-vf",
                         std::string("scale=flags=") + flags + ",format=" + to, "-f", "rawvideo", "-"},
                        std::string(frame.begin(), frame.end())));
  };

  const std::vector<uint8_t> planar = testsrc("yuv420p");
  // 70 x 46 = 3220 luma bytes and two planes of 35 x 23 = 805, 4830 in all; U starts at 3220 and V
  // at 4025.
  ASSERT_EQ(planar.size(), size_t(w * h + 2 * cw * ch));
  std::vector<uint8_t> bgra(size_t(w) * h * 4);
  ASSERT_TRUE(LConvertYUV420PToARGBFiltered(planar.data(), w, planar.data() + w * h, cw, planar.data() + w * h + cw * ch,
                                            cw, bgra.data(), w * 4, w, h));
  // Repeated samples stay more than 20 dB away from it on this picture's colour edges.
  EXPECT_GT(Psnr(bgra, convert(planar, "yuv420p", "bgra", "bicubic+accurate_rnd+full_chroma_int"), 0, bgra.size()), 45);

  const std::vector<uint8_t> picture = testsrc("bgra");
  std::vector<uint8_t> out(planar.size());
  ASSERT_TRUE(LConvertARGBToYUV420PFiltered(picture.data(), w * 4, out.data(), w, out.data() + w * h, cw,
                                            out.data() + w * h + cw * ch, cw, w, h));
  // A 2 x 2 block's plain average is up to 28 away; the filters differ in a few units
  // where the kernel's lobes overshoot beside saturated colours.
  const std::vector<uint8_t> theirs = convert(picture, "bgra", "yuv420p", "bicubic+accurate_rnd+full_chroma_inp");
  EXPECT_LE(MaxDifference(out, theirs), 8);
  // Starts after the luma, whose many bytes would otherwise hide a chroma error. 48 dB allows a
  // mean squared error of about 1.03.
  EXPECT_GT(Psnr(out, theirs, size_t(w * h), out.size()), 48);
}

TEST(YUV420Filtered, FlatPicturesStayFlatAtEverySize) {
  // At 1 x 1 every tap lands on the same sample. 40 x 7 has 20 chroma columns, enough for one
  // vector step of 16 and a remainder of 4 where AVX2 is used.
  for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 2}, {3, 3}, {5, 2}, {40, 7}}) {
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::vector<uint8_t> planar(size_t(w * h), 81);
    planar.resize(planar.size() + size_t(cw * ch), 90);
    planar.resize(planar.size() + size_t(cw * ch), 240);
    std::vector<uint8_t> bgra(size_t(w * h * 4));
    ASSERT_TRUE(LConvertYUV420PToARGBFiltered(planar.data(), w, planar.data() + w * h, cw,
                                              planar.data() + w * h + cw * ch, cw, bgra.data(), w * 4, w, h));
    // Taps adding up to 64 must leave a constant plane constant, so every pixel, edges included,
    // has to be the same saturated red in B, G, R, A order.
    for (int i = 0; i < w * h; ++i)
      ASSERT_EQ(std::vector<uint8_t>(bgra.begin() + 4 * i, bgra.begin() + 4 * i + 4),
                (std::vector<uint8_t>{0, 0, 254, 255}))
          << w << " x " << h << " pixel " << i;
    std::vector<uint8_t> back(planar.size());
    ASSERT_TRUE(LConvertARGBToYUV420PFiltered(bgra.data(), w * 4, back.data(), w, back.data() + w * h, cw,
                                              back.data() + w * h + cw * ch, cw, w, h));
    // One unit is left for rounding in the two colour conversions; the filters themselves add
    // nothing on a flat picture.
    EXPECT_LE(MaxDifference(back, planar), 1) << w << " x " << h;
  }
  uint8_t one[4] = {};
  // Sizes are rejected before any buffer is touched, so four bytes serve for all planes.
  EXPECT_FALSE(LConvertYUV420PToARGBFiltered(one, 1, one, 1, one, 1, one, 4, 0, 1));
  EXPECT_FALSE(LConvertARGBToYUV420PFiltered(one, 4, one, 1, one, 1, one, 1, 1, 0));
}

// The vector rows against the plain ones on random samples, at lengths that leave every
// remainder of their steps.
TEST(YUV420Filtered, VectorRowsGiveThePlainRowsBytes) {
  const LChromaFilterRows* plain = LChromaFilterRowsFor(kLChromaFilterScalar);
  const LChromaFilterRows* simd = LChromaFilterRowsFor(kLChromaFilterAVX2);
  ASSERT_NE(plain, nullptr);
  if (!simd) GTEST_SKIP() << "no AVX2";
  const std::string noise = qmtest::RandomBytes(4096, 3);
  const auto* bytes = reinterpret_cast<const uint8_t*>(noise.data());
  // The odd-pixel weights written out again, since the implementation keeps its tables to itself.
  const int8_t weights[4] = {-5, 56, 15, -2};
  // upColumns steps by 32 and the others by 16, so the lengths fall below, on and just past both;
  // 100 leaves 4 in either case.
  for (int n : {1, 15, 16, 17, 31, 32, 33, 64, 100}) {
    SCOPED_TRACE(n);
    const uint8_t* rows[4] = {bytes, bytes + 200, bytes + 400, bytes + 600};
    std::vector<int16_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    plain->upColumns(a.data(), rows, weights, n);
    simd->upColumns(b.data(), rows, weights, n);
    EXPECT_EQ(a, b);

    // Sums as the columns give them, from -7 x 255 to 71 x 255.
    std::vector<int16_t> t(size_t(n) + 4);
    // 19890 is 78 x 255, the width of that range, so remainders 0 to 19889 become -1785 to 18104.
    // Two bytes per value are needed to reach that far.
    for (size_t i = 0; i < t.size(); ++i) t[i] = int16_t(int(bytes[1000 + i] + 256 * bytes[2000 + i]) % 19890 - 1785);
    std::vector<uint8_t> up1(static_cast<size_t>(2 * n)), up2(static_cast<size_t>(2 * n));
    // Passing t + 2 gives the step its two values on each side. They are random rather than
    // repeated, so a wrong offset at the ends shows up.
    plain->upRow(up1.data(), t.data() + 2, n);
    simd->upRow(up2.data(), t.data() + 2, n);
    EXPECT_EQ(up1, up2);

    std::vector<int16_t> d1(static_cast<size_t>(n)), d2(static_cast<size_t>(n));
    // The 3 bytes skipped are those the first sum reads before in[0].
    plain->downRow(d1.data(), bytes + 3000 + 3, n);
    simd->downRow(d2.data(), bytes + 3000 + 3, n);
    EXPECT_EQ(d1, d2);

    std::vector<std::vector<int16_t>> sums(8, std::vector<int16_t>(static_cast<size_t>(n)));
    const int16_t* columns[8];
    for (int j = 0; j < 8; ++j) {
      // The plain step prepares the rows for both versions, so a difference below can come only
      // from downColumns.
      plain->downRow(sums[size_t(j)].data(), bytes + 100 * j + 3, n);
      columns[j] = sums[size_t(j)].data();
    }
    std::vector<uint8_t> o1(static_cast<size_t>(n)), o2(static_cast<size_t>(n));
    plain->downColumns(o1.data(), columns, n);
    simd->downColumns(o2.data(), columns, n);
    EXPECT_EQ(o1, o2);
  }
}

}  // namespace

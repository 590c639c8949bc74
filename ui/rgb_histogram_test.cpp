// The histogram walk over frames ffmpeg makes, checked against numpy's bincount over the
// same bytes; pictures of other sizes, strides and formats; a stop request.
#include "ui/rgb_histogram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "llib/graphics/image_iterator.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kW = 512, kH = 288;

// One frame of the lavfi source, scaled to 512 x 288, as BGRA bytes.
std::string Frame(const std::string& source) {
  // Raw video on the standard output has no header, so a good run gives exactly 512 * 288 * 4 =
  // 589824 bytes, the size that Image asks for.
  const qmtest::ToolResult r =
      qmtest::RunTool({"ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i", source, "-vf", "scale=512:288",
                       "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// Copies tightly packed bytes row by row, because the rows of the image may lie further apart than
// width * bpp. Bytes of any other length give an invalid image, which the tests on ffmpeg frames
// catch with IsValid.
LImageBuffer Image(const std::string& bytes, int width, int height, int32_t pf = LPF_B8G8R8A8) {
  LImageBuffer image(LImageFormat(pf, width, height));
  const int bpp = pf == LPF_B8G8R8A8 ? 4 : 3;
  if (bytes.size() != size_t(width) * height * bpp) return LImageBuffer();
  for (int y = 0; y < height; ++y)
    std::memcpy(image.GetPictureRow(y), bytes.data() + size_t(y) * width * bpp, size_t(width) * bpp);
  return image;
}

std::vector<int> Vec(const std::array<int, 256>& a) { return {a.begin(), a.end()}; }

// Answers no to the first "after" questions and yes from then on: with after at 3, calls one to
// three return false and the fourth returns true.
class Stopper : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return ++asked > after; }
  int after = 0;
  int asked = 0;
};

TEST(RGBHistograms, PlainColoursCountAtTheirLevels) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  struct Case {
    const char* colour;
    int composite, red, green, blue;
  };
  // The composite is the whole-number average, so pure red gives (255 + 0 + 0) / 3 = 85. Red is
  // also the case that would show red and blue being swapped, which the two greys cannot.
  const Case cases[] = {{"0x939393", 147, 147, 147, 147}, {"0xFF0000", 85, 255, 0, 0}, {"0xFFFFFF", 255, 255, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const LImageBuffer image = Image(Frame(std::string("color=c=") + c.colour + ":s=1280x720,format=bgra"), kW, kH);
    ASSERT_TRUE(image.IsValid());
    QMRGBHistograms h;
    LProcessInterfaceVoid process;
    ASSERT_TRUE(h.Count(image, process));
    const std::pair<const std::array<int, 256>*, int> tables[] = {
        {&h.composite, c.composite}, {&h.red, c.red}, {&h.green, c.green}, {&h.blue, c.blue}};
    for (auto [table, level] : tables) {
      EXPECT_EQ((*table)[size_t(level)], kW * kH);
      int total = 0;
      for (int n : *table) total += n;
      EXPECT_EQ(total, kW * kH) << "nothing anywhere else";
    }
  }
}

TEST(RGBHistograms, ATestPatternFrameMatchesNumpy) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  const std::string bytes = Frame("testsrc2=size=1280x720:rate=25");
  const LImageBuffer image = Image(bytes, kW, kH);
  ASSERT_TRUE(image.IsValid());
  QMRGBHistograms h;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(h.Count(image, process));
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy as np
px = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(-1, 4).astype(np.int32)
b, g, r = px[:, 0], px[:, 1], px[:, 2]
for t in ((r + g + b) // 3, r, g, b):
    print(' '.join(str(n) for n in np.bincount(t, minlength=256)))
)",
                                                             bytes);
  ASSERT_EQ(lines.size(), 4u);
  // Must keep the order in which the script prints its tables: average, red, green, blue.
  const std::array<int, 256>* ours[] = {&h.composite, &h.red, &h.green, &h.blue};
  for (int i = 0; i < 4; ++i) {
    std::istringstream in(lines[size_t(i)]);
    std::vector<int> theirs;
    for (int n; in >> n;) theirs.push_back(n);
    EXPECT_EQ(Vec(*ours[i]), theirs) << "table " << i;
  }
}

// A source that ignored the asked size: the picture is walked by its own size, its padded
// rows and bottom-up storage included, and a format without the quick path counts the same.
TEST(RGBHistograms, AnyPictureIsWalkedByItsOwnSize) {
  // 37 does not divide 100, so the quick path has to split a row: two rows make 74 pixels, and the
  // next stop check falls 26 pixels into the third.
  const int width = 37, height = 5;
  LImageFormat format(LPF_B8G8R8A8, width, height, true);
  // 37 * 4 + 12 = 160 bytes a row, so a walk that took the rows as adjoining would count padding.
  format.stride = width * 4 + 12;
  LImageBuffer image(format);
  ASSERT_TRUE(image.IsValid());
  for (int y = 0; y < height; ++y) {
    uint8_t* row = const_cast<uint8_t*>(image.GetPictureRow(y));
    for (int x = 0; x < width; ++x) {
      // Blue follows the column (0 to 36), green the row (0 to 40 in tens) and red is constant, so
      // each table has a count known beforehand: 37 pixels for a green level, 5 for a blue one.
      const uint8_t px[4] = {uint8_t(x), uint8_t(y * 10), uint8_t(200), 255};
      std::memcpy(row + 4 * x, px, 4);
    }
  }
  QMRGBHistograms quick, walked;
  LProcessInterfaceVoid process;
  ASSERT_TRUE(quick.Count(image, process));
  EXPECT_EQ(quick.red[200], width * height);
  EXPECT_EQ(quick.green[40], width);
  EXPECT_EQ(quick.blue[36], height);
  // Level 66 needs a sum of 198 to 200, and only the pixel at column 0, row 0 has a sum as low as
  // 200.
  EXPECT_EQ(quick.composite[(200 + 0 + 0) / 3], 1);

  LImageBuffer packed(LImageFormat(LPF_B8G8R8, width, height));
  LImageIterator to(packed, kTraverse_lrtb);
  // Both iterators advance together in the same order, so each pixel keeps its place although the
  // two images store their rows differently.
  for (LImageConstIterator from(image, kTraverse_lrtb); from.IsValid(); from.Advance(), to.Advance())
    to.Write(from.Read());
  ASSERT_TRUE(walked.Count(packed, process));
  EXPECT_EQ(Vec(walked.composite), Vec(quick.composite));
  EXPECT_EQ(Vec(walked.green), Vec(quick.green));
  EXPECT_EQ(Vec(walked.blue), Vec(quick.blue));

  EXPECT_FALSE(walked.Count(LImageBuffer(), process));
}

TEST(RGBHistograms, AStopIsSeenWithinAHundredPixels) {
  const LImageBuffer image = Image(std::string(size_t(kW) * kH * 4, '\x10'), kW, kH);
  QMRGBHistograms h;
  Stopper stop;
  // The checks at pixels 0, 100 and 200 pass and the one at pixel 300 stops the count.
  stop.after = 3;
  EXPECT_FALSE(h.Count(image, stop));
  int counted = 0;
  // Every counted pixel adds one to the red table, so its sum is the number of pixels reached.
  for (int n : h.red) counted += n;
  EXPECT_EQ(counted, 300) << "three checks passed, a hundred pixels each";
}

}  // namespace

// Plain text over frames: placement as a table, then pixels with the pinned faces.
#include "engine/text_overlay_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255), kBlack(0, 0, 0), kBlue(0, 0, 255);

LVideoFormat Format(int w, int h, int pf = LPF_B8G8R8A8) { return LVideoFormat(LImageFormat(pf, w, h), 25); }

// Calls PlaceText directly, so no font or pixels are involved. The margins are percentages of the
// frame: 10 % of 480 lines is 48, so a bottom box of 40 lines starts at 480 - 48 - 40 = 392. The
// middle without a margin is (480 - 40) / 2 = 220.
TEST(TextOverlaySource, Placement) {
  struct Case {
    const char* name;
    int alignV, alignH, scrolling, marginH, marginV, p, L;
    int x, y;
  };
  // A 100 x 40 text box (tw 97) on 640 x 480.
  const int H = 480, th = 40, bw = 100;
  // At the sides the box keeps 5 pixels on top of the margin: 10 % of 640 is 64, so the left edge
  // is 69 and the right-aligned box starts at 640 - 100 - 69 = 471. A scroll travels the frame
  // plus the box: upwards it covers 480 + 40 = 520 lines, so halfway it has moved 260 and stands
  // at 480 - 260 = 220.
  const Case cases[] = {
      {"bottom with a margin of 10 %", 2, 1, 0, 0, 10, 0, 1000, 320 - 50, 392},
      {"top left keeps 5 pixels besides the margin", 0, 0, 0, 10, 5, 0, 1000, 64 + 5, 24},
      {"right", 1, 2, 0, 10, 0, 0, 1000, 640 - bw - 69, 220},
      {"an unknown vertical alignment is the top", 7, 1, 0, 0, 10, 0, 1000, 270, 0},
      {"upwards at the start stands below the frame", 1, 1, 2, 0, 0, 0, 10000, 270, H},
      {"upwards halfway", 1, 1, 2, 0, 0, 5000, 10000, 270, (th + H) / 2 - th},
      {"upwards at the end is just above", 1, 1, 2, 0, 0, 10000, 10000, 270, -th},
      {"downwards halfway", 1, 1, 1, 0, 0, 5000, 10000, 270, (th + H) / 2 - th},
      {"left to right at the start", 1, 1, 3, 0, 0, 0, 10000, -bw, 220},
      {"right to left at the end", 1, 1, 4, 0, 0, 10000, 10000, -bw, 220},
      {"a scroll over no length stays at its start", 1, 1, 2, 0, 0, 500, 0, 270, H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wrapped source only satisfies the constructor. The position and length come from the
    // table, which is why p can reach 10000 here.
    LTextOverlaySource overlay(LOpenTransparentSource(Format(640, 480), 1000, true));
    overlay.SetAlignment(c.alignV, c.alignH);
    overlay.SetScrolling(c.scrolling);
    overlay.SetMargin(c.marginH, c.marginV);
    // PlaceText takes the text width without the 3 pixels the box adds, so 97 is passed for a box
    // 100 wide.
    const LPointTemplate<int> at = overlay.PlaceText(640, H, bw - 3, th, c.p, c.L);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
  }
}

class TextOverlayPixels : public testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no pixels are compared against
  // glyphs from other fonts.
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }

  // The defaults give white 48-size text with a black outline, centred at the bottom above a
  // margin of 10 %, as a single still frame. The blue background colour shows only when the mode
  // asks for a background.
  static LVideoSource Open(const LVideoSource& under, const char* text, int alignH = 1, unsigned char mode = 1,
                           bool still = true) {
    return LTextOverlaySource::OpenSource(under, text, 2, alignH, 48, kWhite, kBlue, kBlack, mode,
                                          LPointTemplate<int>(0, 10), nullptr, false, still, 0, 0, 0);
  }
  // An empty result means that the read failed, which the still mode test relies on. Rows are
  // copied one by one at 4 bytes per pixel, so padding between rows stays out of the comparison
  // and the frame has to be in a 4-byte format.
  static std::vector<uint8_t> Read(const LVideoSource& source, int* position = nullptr) {
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    if (!source.ReadFrame(process, frame, kLWaitForever)) return {};
    if (position) *position = frame.position;
    std::vector<uint8_t> bytes;
    const LImageBuffer& image = frame.image;
    for (int row = 0; row < image.GetHeight(); ++row) {
      const uint8_t* r = image.GetPictureRow(row);
      bytes.insert(bytes.end(), r, r + image.GetWidth() * 4);
    }
    return bytes;
  }
  // A row counts as ink when at least one of its pixels has an alpha other than 0, so this works
  // only over a transparent frame. Blank rows between lines of text are not counted, and top stays
  // -1 when nothing was drawn.
  static int InkRows(const std::vector<uint8_t>& pixels, int width, int& top) {
    int rows = 0;
    top = -1;
    for (size_t y = 0; y < pixels.size() / 4 / width; ++y) {
      for (int x = 0; x < width; ++x) {
        if (pixels[(y * width + x) * 4 + 3] == 0) continue;
        if (top < 0) top = int(y);
        ++rows;
        break;
      }
    }
    return rows;
  }
};

TEST_F(TextOverlayPixels, NothingIsDrawnForAnEmptyTextOrAnUnknownAlignment) {
  // All 320 x 240 x 4 bytes are zero. A failed read gives an empty vector, which differs from this
  // one, so it can't pass for an undrawn frame.
  const std::vector<uint8_t> clear(320 * 240 * 4, 0);
  EXPECT_EQ(Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "")), clear);
  EXPECT_EQ(Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "", 1, 4)), clear)
      << "not even the full background";
  EXPECT_EQ(Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "Hello", 3)), clear);
  // The full background still fills the frame when the alignment draws no text.
  const std::vector<uint8_t> filled = Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "Hi", 3, 4));
  ASSERT_EQ(filled.size(), clear.size());
  // Byte 0 of a BGRA pixel is blue and byte 3 is alpha: the first pixel has to be the opaque blue
  // background.
  EXPECT_EQ(filled[0], 255);
  EXPECT_EQ(filled[3], 255);
}

TEST_F(TextOverlayPixels, TextIsDrawnAboveTheBottomMarginAndLineBreaksMakeLines) {
  int top1 = 0, top2 = 0;
  const int one = InkRows(Read(Open(LOpenTransparentSource(Format(640, 480), 1000, true), "Hxg")), 640, top1);
  // The text stands on the bottom margin, so a second line pushes the block upwards: more rows
  // have ink and the first of them lies higher.
  const int two = InkRows(Read(Open(LOpenTransparentSource(Format(640, 480), 1000, true), "Hxg\nHxg")), 640, top2);
  ASSERT_GT(one, 20);
  EXPECT_GT(two, one + 30);
  EXPECT_LT(top2, top1);
  EXPECT_LE(top1 + one, 480 - 48) << "the bottom margin is 10 % of 480 lines";
  // Bytes that are no UTF-8 still draw (as replacement characters), never fail.
  EXPECT_GT(InkRows(Read(Open(LOpenTransparentSource(Format(640, 480), 1000, true), "\xFF\xFE")), 640, top1), 0);
}

TEST_F(TextOverlayPixels, StillModeDeliversOneFrameAtZeroPerSeek) {
  LVideoSource source = Open(LOpenTransparentSource(Format(160, 120), 5000, false), "A");
  int position = -1;
  // The seek goes to 3000, yet the frame has to report position 0. The next read then fails and
  // the source is at its end until another seek makes the frame available again.
  ASSERT_TRUE(source.Seek(3000));
  EXPECT_FALSE(Read(source, &position).empty());
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(Read(source).empty());
  EXPECT_TRUE(source.IsEnd());
  ASSERT_TRUE(source.Seek(0));
  EXPECT_FALSE(Read(source).empty());
}

TEST_F(TextOverlayPixels, AYuvFrameComesBackInItsOwnFormatWithTheText) {
  LVideoSource yuv = LOpenTransparentSource(Format(320, 240, LPF_YUV420P), 1000, true);
  LVideoSource source = Open(yuv, "Hello");
  LProcessInterfaceVoid process;
  LVideoFrame plain, drawn;
  ASSERT_TRUE(yuv.ReadFrame(process, plain, kLWaitForever));
  // The plain frame was read through the source that the overlay wraps, so the overlay is sent
  // back to the start before its own read.
  ASSERT_TRUE(source.Seek(0));
  ASSERT_TRUE(source.ReadFrame(process, drawn, kLWaitForever));
  EXPECT_EQ(drawn.image.GetPixelFormat(), LPF_YUV420P);
  int changed = 0;
  for (int row = 0; row < 240; ++row) {
    // The first 240 rows of a YUV420P picture are its brightness plane at one byte per pixel,
    // hence 320 bytes a row. White text with a black outline has to change more than 10 of them.
    changed += std::memcmp(plain.image.GetPictureRow(row), drawn.image.GetPictureRow(row), 320) != 0;
  }
  EXPECT_GT(changed, 10);
}

TEST_F(TextOverlayPixels, TwoOverlaysDrawOnTwoThreads) {
  const std::vector<uint8_t> alone = Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "Same"));
  std::vector<uint8_t> results[2];
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    // Each thread writes only its own slot, and the slots are read after both joins, so no lock is
    // needed.
    threads[i] = std::thread([&, i] {
      for (int n = 0; n < 5; ++n) results[i] = Read(Open(LOpenTransparentSource(Format(320, 240), 1000, true), "Same"));
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(alone.empty());
  EXPECT_EQ(results[0], alone);
  EXPECT_EQ(results[1], alone);
}

TEST_F(TextOverlayPixels, ArialAtEighteenPercentOf1080LinesIsLiberationSansAsImageMagickDrawsIt) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  // 18 % of 1080 is 194.4, hence the size 194. Render mode 0 draws neither an outline nor a
  // background, so the pixels with alpha are those of the glyphs alone.
  LVideoSource source = LTextOverlaySource::OpenSource(LOpenTransparentSource(Format(1920, 1080), 1000, true),
                                                       "Qumara", 1, 1, 194, kWhite, kBlack, kBlack, 0,
                                                       LPointTemplate<int>(0, 0), nullptr, false, true, 0, 0, 0);
  // The cast holds because the overlay is the outermost source that OpenSource returns. The font
  // has to be set before the read, which draws the text.
  static_cast<LTextOverlaySource*>(source.Get())->SetFont(194, 400, 32, false, false, "Arial", false);
  const std::vector<uint8_t> pixels = Read(source);
  ASSERT_EQ(pixels.size(), 1920u * 1080 * 4);
  // The box starts inside out, so the first inked pixel sets all four sides. If none is found x2
  // stays -1, which the assertion after the loops catches.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1920; ++x) {
      if (pixels[(size_t(y) * 1920 + x) * 4 + 3] == 0) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y);
    }
  }
  ASSERT_GE(x2, 0);
  // At a density of 72 one point is one pixel, so both sides draw at 194 pixels. The trim cuts the
  // label down to its ink, which makes its size comparable with the box measured above.
  const qmtest::ToolResult theirs =
      qmtest::RunTool({"convert", "-font", fonttest::kLiberationSansFile, "-pointsize", "194", "-density", "72",
                       "label:Qumara", "-trim", "-format", "%w %h", "info:"});
  ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
  std::istringstream size(theirs.out);
  int w = 0, h = 0;
  size >> w >> h;
  // Both ends of the measured box are inclusive, hence the + 1. Two pixels of difference are
  // allowed for the edges.
  EXPECT_NEAR(x2 - x1 + 1, w, 2);
  EXPECT_NEAR(y2 - y1 + 1, h, 2);
}

}  // namespace

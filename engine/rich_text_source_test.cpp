// Titles placed, scrolled and drawn: placement as a table of settings; pixels with the
// pinned Liberation Sans, checked against ImageMagick's rendering of the same face.
#include "engine/rich_text_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_source_services.h"
#include "llib/gui/font_test_support.h"
#include "llib/gui/rtf_codec.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_text.h"
#include "project/project_file_test_support.h"
#include "project/project_load_job.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255);

TEST(RichTextSource, PlacementAndScrolling) {
  // The corner lies off the origin on purpose: a placement that ignored box.x1 or box.y1 would
  // miss the expected values by 10 and 5.
  const LBoundingBox2T<float> box(-10, -5, 90, 45);  // 100 x 50
  struct Case {
    const char* name;
    QMRichTextSourceSettings settings;
    int position, length;
    double rate;
    float x, y;  // where the box's top left lands
  };
  // Each row names just the settings it is about. The others keep their defaults, which the first
  // row pins down as no offset, no margin, top left and no scrolling.
  auto with = [](auto change) {
    QMRichTextSourceSettings s;
    change(s);
    return s;
  };
  // The scrolling rows use 25 frames a second, so a frame lasts 40 and the last frame of a length
  // of 2000 is at 1960. Halfway, at 980, a right-to-left scroll has covered half of 1280 + 100,
  // which puts the left edge at 1280 - 690 = 590. Rows whose length or frame rate gives no usable
  // span expect the start of the scroll, 720, at any position.
  const std::vector<Case> cases = {
      {"top left", {}, 0, 1000, 25, 0, 0},
      {"offsets are fractions of the frame", with([](auto& s) { s.offsetX = 0.5f; s.offsetY = 0.25f; }), 0, 1000, 25, 640, 180},
      {"left margin in percent of the width", with([](auto& s) { s.marginH = 10; s.marginV = 10; }), 0, 1000, 25, 128, 72},
      {"right and bottom with margins", with([](auto& s) { s.alignH = 2; s.alignV = 2; s.marginH = 10; s.marginV = 10; }), 0, 1000, 25, 1280 - 100 - 128, 720 - 50 - 72},
      {"centred takes no margin", with([](auto& s) { s.alignH = 1; s.alignV = 1; s.marginH = 10; s.marginV = 10; }), 0, 1000, 25, 590, 335},
      {"upwards starts below the frame", with([](auto& s) { s.scrollingMode = 2; s.alignV = 1; }), 0, 2000, 25, 0, 720},
      {"upwards ends above it at the last frame", with([](auto& s) { s.scrollingMode = 2; s.alignV = 1; }), 1960, 2000, 25, 0, -50},
      {"downwards", with([](auto& s) { s.scrollingMode = 1; }), 0, 2000, 25, 0, -50},
      {"downwards at the end", with([](auto& s) { s.scrollingMode = 1; }), 1960, 2000, 25, 0, 720},
      {"left to right keeps the vertical alignment", with([](auto& s) { s.scrollingMode = 3; s.alignH = 1; s.alignV = 2; }), 0, 2000, 25, -100, 670},
      {"right to left halfway", with([](auto& s) { s.scrollingMode = 4; }), 980, 2000, 25, 1280 - 0.5f * 1380, 0},
      {"a one-frame scroll stands at its start", with([](auto& s) { s.scrollingMode = 2; }), 0, 40, 25, 0, 720},
      {"a scroll shorter than a frame", with([](auto& s) { s.scrollingMode = 2; }), 20, 10, 25, 0, 720},
      {"no frame rate", with([](auto& s) { s.scrollingMode = 2; }), 500, 2000, 0, 0, 720},
      {"a frame rate that is no number", with([](auto& s) { s.scrollingMode = 2; }), 500, 2000, std::nan(""), 0, 720},
      {"an infinite frame rate", with([](auto& s) { s.scrollingMode = 2; }), 500, 2000, std::numeric_limits<double>::infinity(), 0, 720},
      {"a frame rate too small for the length", with([](auto& s) { s.scrollingMode = 2; }), 500, 2000, 1e-300, 0, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LPointTemplate<float> at =
        QMRichTextSource::GetTextOrigin(c.settings, box, 1280, 720, c.position, c.length, c.rate);
    // GetTextOrigin returns where the text's origin goes; adding the box's corner turns that into
    // the corner's place on the frame, which is what the table lists.
    EXPECT_NEAR(at.x + box.x1, c.x, 1e-3);
    EXPECT_NEAR(at.y + box.y1, c.y, 1e-3);
  }
}

// The pixels of a title drawn over a transparent W x H frame.
struct Title {
  LFormattedText text;
  QMRichTextSourceSettings settings;

  explicit Title(const char* words, const char* face = "Arial", int size = 20) {
    // Font 0 and colour 0 are the indices a QMRichTextFormat starts with, so text without a font
    // or colour command takes this face and white.
    text.SetFont(0, face);
    text.SetColor(0, kWhite);
    text.InsertFormat(0, kLTextFormatSize, size);
    text.SetText(words);
  }
};

// Opens a new source for each call, so layout and layer are made afresh and two results can be
// compared byte for byte. Returns an empty vector when no frame comes. In these tests a size comes
// out as size times height / 400 pixels: 20 is 54 pixels on 1080 lines and 12 on 240.
std::vector<uint8_t> Render(const Title& title, int width = 1920, int height = 1080) {
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, width, height), 25);
  LVideoSource source =
      QMRichTextSource::OpenSource(LOpenTransparentSource(format, 1000, true), title.text, title.settings);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  if (!source.ReadFrame(process, frame, kLWaitForever)) return {};
  std::vector<uint8_t> pixels;
  // Copying row by row packs the pixels at width x 4 bytes, the spacing InkBox and Pam count on.
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = frame.image.GetPictureRow(y);
    pixels.insert(pixels.end(), row, row + size_t(width) * 4);
  }
  return pixels;
}

struct Ink {
  // The limits start inverted, so the first inked pixel sets all four. Without ink y1 stays 1 <<
  // 30, which the scrolling test uses as its mark for an empty frame; Width and Height mean
  // nothing then.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // inclusive
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Empty() const { return x2 < 0; }
};

// Pixels whose alpha is at least the threshold, in columns [from, to).
Ink InkBox(const std::vector<uint8_t>& pixels, int width, int threshold = 1, int from = 0, int to = -1) {
  Ink ink;
  if (to < 0) to = width;
  // The height follows from the byte count, so the width passed in has to be the one the pixels
  // were rendered with.
  const int height = int(pixels.size() / 4 / size_t(width));
  for (int y = 0; y < height; ++y) {
    for (int x = from; x < to; ++x) {
      // Byte 3 of a pixel is its alpha. A threshold of 1 takes in the faintest antialiased edge,
      // while 128 puts the edge where a pixel is about half covered.
      if (pixels[(size_t(y) * width + x) * 4 + 3] < threshold) continue;
      ink.x1 = std::min(ink.x1, x);
      ink.y1 = std::min(ink.y1, y);
      ink.x2 = std::max(ink.x2, x);
      ink.y2 = std::max(ink.y2, y);
    }
  }
  return ink;
}

// The pixels as a PAM picture (RGB_ALPHA), which ImageMagick and Python read.
std::string Pam(const std::vector<uint8_t>& bgra, int width, int height) {
  std::string out = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (size_t i = 0; i < bgra.size(); i += 4) {
    // The frame holds blue, green, red, alpha and the file wants red, green, blue, alpha, so the
    // first and third bytes change places.
    out += char(bgra[i + 2]);
    out += char(bgra[i + 1]);
    out += char(bgra[i]);
    out += char(bgra[i + 3]);
  }
  return out;
}

// The largest difference of two pictures' bytes; 256 for pictures of different sizes.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // The size check also keeps an empty result of a failed Render from passing as close to a real
  // picture.
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

// The first column after the ink's left edge with no ink: where a run of one glyph ends.
int FirstGap(const std::vector<uint8_t>& pixels, int width) {
  const Ink whole = InkBox(pixels, width);
  // Looks at one column at a time. For a picture without ink x1 is already far beyond the width,
  // so the loop does not run and the width is returned.
  for (int x = whole.x1 + 1; x < width; ++x) {
    if (InkBox(pixels, width, 1, x, x + 1).Empty()) return x;
  }
  return width;
}

class RichTextPixels : public ::testing::Test {
protected:
  // A failed assertion here keeps the test body from running, so no pixels are compared with
  // whatever fonts the machine happens to have. The placement test needs no fixture because it
  // draws nothing.
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }
};

TEST_F(RichTextPixels, AStillTitleGivesOneFramePerSeek) {
  Title title("Qumara");
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 320, 240), 25);
  LVideoSource source =
      QMRichTextSource::OpenSource(LOpenTransparentSource(format, 1000, true), title.text, title.settings);
  ASSERT_FALSE(source.Error());
  EXPECT_EQ(source.GetLength(), 1000);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  // The first read set delivered_; this one therefore never asks the input, sets ended_ and so
  // makes IsEnd true, although the position is still 0 and the length 1000.
  EXPECT_FALSE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(source.IsEnd());
  // Seek clears both flags, so the title can be read again. The target of 600 shows that a still
  // title goes back to 0 wherever the seek points.
  ASSERT_TRUE(source.Seek(600));
  EXPECT_FALSE(source.IsEnd());
  EXPECT_EQ(source.GetPosition(), 0);
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);

  // A failed underlying source fails the title.
  EXPECT_TRUE(QMRichTextSource::OpenSource(LVideoSource(), title.text, title.settings).Error());
}

TEST_F(RichTextPixels, AScrollingTitleMovesWithEveryFrame) {
  Title title("Qumara");
  title.settings.scrollingMode = 2;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 320, 240), 25);
  LVideoSource source =
      QMRichTextSource::OpenSource(LOpenTransparentSource(format, 400, false), title.text, title.settings);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> tops;
  // IsEnd holds once the position reaches the length, so the loop reads positions 0 to 400 in
  // steps of 40, which makes 11 frames. The scroll spans 400 - 40 = 360: frame 9, at 360, stands
  // at its end and frame 10, at 400, lies beyond it.
  while (!source.IsEnd() && source.ReadFrame(process, frame, kLWaitForever)) {
    EXPECT_EQ(frame.position, int(tops.size()) * 40);
    std::vector<uint8_t> pixels(frame.image.GetData(), frame.image.GetData() + 320 * 240 * 4);
    tops.push_back(InkBox(pixels, 320).y1);
  }
  // The text enters at the bottom edge and has left at the top by the last frame.
  ASSERT_EQ(tops.size(), 11u);
  EXPECT_TRUE(source.IsEnd());
  // 1 << 30 is the y1 of an empty Ink: at position 0 the box only touches the bottom edge, and at
  // 360 it has just passed the top.
  EXPECT_EQ(tops.front(), 1 << 30);
  EXPECT_EQ(tops[9], 1 << 30);
  // Compares frames 1 to 8, where the text is in view; each top must lie strictly higher than the
  // one before.
  for (size_t i = 1; i < 8; ++i) EXPECT_LT(tops[i + 1], tops[i]) << i;
  ASSERT_TRUE(source.Seek(200));
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 200);
}

TEST_F(RichTextPixels, AnEmptyTextLeavesTheFrameAsDelivered) {
  // The second text holds breaks alone: it has lines and thus a height, but nothing to draw.
  for (const char* words : {"", "\r\n\n"}) {
    const std::vector<uint8_t> pixels = Render(Title(words), 320, 240);
    // Checked first because a failed Render returns an empty vector, which would equal the empty
    // vector built in the next check.
    ASSERT_EQ(pixels.size(), 320u * 240 * 4);
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0)) << words;
  }
}

TEST_F(RichTextPixels, ArialIsLiberationSansAtFullSizeAsImageMagickDrawsIt) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  const std::vector<uint8_t> ours = Render(Title("Qumara"));
  const Ink ink = InkBox(ours, 1920);
  ASSERT_FALSE(ink.Empty());
  // At a density of 72 a point is a pixel, so 54 points match size 20 on 1080 lines. The trim cuts
  // the label down to its ink, which makes its width and height comparable with the ink box.
  const qmtest::ToolResult theirs =
      qmtest::RunTool({"convert", "-font", fonttest::kLiberationSansFile, "-pointsize", "54", "-density", "72",
                       "label:Qumara", "-trim", "-format", "%w %h", "info:"});
  ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
  std::istringstream size(theirs.out);
  int w = 0, h = 0;
  size >> w >> h;
  EXPECT_NEAR(ink.Width(), w, 2);
  EXPECT_NEAR(ink.Height(), h, 2);

  // The face the table names and the one a miss takes draw the same.
  Title named("Qumara", "Liberation Sans");
  EXPECT_EQ(Render(named), ours);
  Title miss("Qumara", "Liberation Sans");
  // The table holds one font, so index 5 lies beyond it and GetFontAttributes falls back to Arial.
  // Equal pixels show that the fallback, and not the table's entry, gives the same face.
  miss.text.InsertFormat(0, kLTextFormatFont, 5);
  EXPECT_EQ(Render(miss), ours);
}

// The frame carries straight alpha: a half-covered edge of white text must still read 255 in all
// three colours. Were the layer's premultiplied values left in the frame, such an edge would read
// about 128.
TEST_F(RichTextPixels, EdgesKeepTheTextColourAtPartialAlpha) {
  const std::vector<uint8_t> pixels = Render(Title("Qumara"), 640, 360);
  int partial = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i + 3] == 0) continue;
    ASSERT_EQ(pixels[i], 255) << i;
    ASSERT_EQ(pixels[i + 1], 255) << i;
    ASSERT_EQ(pixels[i + 2], 255) << i;
    partial += pixels[i + 3] < 255;
  }
  // Makes sure the loop above met real antialiased edges; with hard edges its colour checks would
  // say little.
  EXPECT_GT(partial, 20);
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("title.pam"), Pam(pixels, 640, 360)));
  // Counts the edge pixels a second time from the written file, independently of the loop above.
  // The 7 skips ENDHDR and its line break, where the pixels begin. The output is the number of
  // partly covered pixels and how many of them are not white, so the expected text ends in 0.
  const qmtest::ToolResult python = qmtest::RunTool(
      {qmtest::PythonProgram(), "-c",
       "import sys, numpy\n"
       "data = open(sys.argv[1], 'rb').read()\n"
       "body = data[data.index(b'ENDHDR\\n') + 7:]\n"
       "px = numpy.frombuffer(body, numpy.uint8).reshape(360, 640, 4)\n"
       "edge = px[(px[:, :, 3] > 0) & (px[:, :, 3] < 255)]\n"
       "print(len(edge), int((edge[:, :3] != 255).any(axis=1).sum()))\n",
       dir.file("title.pam")});
  ASSERT_EQ(python.exitCode, 0) << python.err;
  EXPECT_EQ(python.out, std::to_string(partial) + " 0\n");

  // A colour beyond the table is black.
  Title black("Qumara");
  black.text.InsertFormat(0, kLTextFormatColor, 3);
  const std::vector<uint8_t> dark = Render(black, 640, 360);
  for (size_t i = 0; i < dark.size(); i += 4) {
    if (dark[i + 3] == 0) continue;
    ASSERT_EQ(dark[i] + dark[i + 1] + dark[i + 2], 0) << i;
  }
  // Equal widths show that the missing colour changes only the colour, and that the dark title was
  // drawn at all: the loop above passes over pixels without alpha.
  EXPECT_EQ(InkBox(dark, 640).Width(), InkBox(pixels, 640).Width());
}

TEST_F(RichTextPixels, OverAPictureTheTitleBlendsAsOverTransparency) {
  // The title over transparent black, laid over a colour with straight alpha, gives what
  // the title draws straight over frames of that colour, within rounding.
  Title title("Qumara");
  title.text.SetColor(1, LGuiColorRef(255, 200, 0));
  // From the fourth character on the text is yellow, so each colour channel is tested with more
  // than one value.
  title.text.InsertFormat(3, kLTextFormatColor, 1);
  const std::vector<uint8_t> alone = Render(title, 640, 360);
  struct Under {
    LGuiColorAlpha colour;
  };
  // One opaque and one half-transparent colour: with the first the resulting alpha stays 255
  // everywhere, so only the second tests how the alphas combine.
  for (Under under : {Under{{10, 100, 200, 255}}, Under{{200, 50, 0, 128}}}) {
    SCOPED_TRACE(int(under.colour.alpha));
    const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 640, 360), 25);
    LVideoSource source = QMRichTextSource::OpenSource(
        LVideoSource(new LBlankFrameAlphaSource(format, under.colour, 1000, true)), title.text, title.settings);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    const double ua = under.colour.alpha / 255.0;
    const double u[3] = {double(under.colour.GetBlue()), double(under.colour.GetGreen()), double(under.colour.GetRed())};
    int worst = 0;
    for (int y = 0; y < 360; ++y) {
      const uint8_t* p = frame.image.GetPictureRow(y);
      for (int x = 0; x < 640; ++x, p += 4) {
        const uint8_t* t = &alone[(size_t(y) * 640 + x) * 4];
        // The usual over rule for straight alpha: the colour below counts only as far as the title
        // leaves it uncovered, and the sum is divided by the resulting alpha. White at half cover
        // over an opaque 200 gives 127.5 + 100 = 227.5. Neither colour below has alpha 0, so the
        // divisor is never 0.
        const double ta = t[3] / 255.0, a = ta + ua * (1 - ta);
        worst = std::max(worst, std::abs(int(p[3]) - int(std::lround(a * 255))));
        for (int i = 0; i < 3; ++i) {
          const double c = (t[i] * ta + u[i] * ua * (1 - ta)) / a;
          worst = std::max(worst, std::abs(int(p[i]) - int(std::lround(c))));
        }
      }
    }
    // The title alone was already rounded to bytes, so working from it can differ by one step from
    // blending it directly.
    EXPECT_LE(worst, 1);
  }
}

TEST_F(RichTextPixels, ACentredTitleSitsInTheMiddle) {
  Title title("Qumara");
  title.settings.alignH = 1;
  title.settings.alignV = 1;
  const Ink ink = InkBox(Render(title), 1920);
  // Both ends of the ink are inclusive, hence the + 1: columns 950 to 969 have their middle at
  // 960.
  EXPECT_NEAR((ink.x1 + ink.x2 + 1) / 2.0, 960, 1);
  // Vertically the line's box is centred, not the glyphs' ink: halfway between the top
  // and the bottom placement.
  title.settings.alignV = 0;
  const Ink top = InkBox(Render(title), 1920);
  title.settings.alignV = 2;
  const Ink bottom = InkBox(Render(title), 1920);
  EXPECT_NEAR(ink.y1, (top.y1 + bottom.y1) / 2.0, 1);
  EXPECT_EQ(ink.Height(), top.Height());
  // The ink must reach down to the baseline of a line resting on the frame's bottom: 1080 less the
  // padding of 10.8 and the descent of about 11.4, with 2 pixels to spare, is about 1056.
  EXPECT_GT(bottom.y2, 1080 - 54 * 0.2 - 54 * 0.212 - 2);
}

TEST_F(RichTextPixels, RunsOfTwoSizesShareOneBaseline) {
  Title title("x x");
  // The command sits before the space, so the first x has size 20 and the space and second x have
  // size 40. The space leaves the empty columns at which FirstGap separates the two.
  title.text.InsertFormat(1, kLTextFormatSize, 40);
  const std::vector<uint8_t> pixels = Render(title, 640, 360);
  const int gap = FirstGap(pixels, 640);
  const Ink small = InkBox(pixels, 640, 1, 0, gap);
  const Ink large = InkBox(pixels, 640, 1, gap, 640);
  ASSERT_FALSE(small.Empty());
  ASSERT_FALSE(large.Empty());
  EXPECT_GT(large.Height(), small.Height() * 3 / 2);
  // An x has no part below the baseline, so the bottoms of the ink show where each baseline lies.
  EXPECT_NEAR(small.y2, large.y2, 1);
}

TEST_F(RichTextPixels, ARunEndingInASpaceKeepsItsWidth) {
  // The same words as one run and as runs cut after each space draw the same.
  const std::vector<uint8_t> whole = Render(Title("A bold cut"), 640, 360);
  Title cut("A bold cut");
  // Bold and italic are off already, so these commands alter nothing visible and only cut the
  // text, after "A " and after "bold ".
  cut.text.InsertFormat(2, kLTextFormatBold, 0);
  cut.text.InsertFormat(7, kLTextFormatItalic, 0);
  EXPECT_LE(MaxDifference(Render(cut, 640, 360), whole), 8);
  // If a run lost the width of its closing space, the following words would move left and the last
  // inked column with them.
  EXPECT_EQ(InkBox(Render(cut, 640, 360), 640).x2, InkBox(whole, 640).x2);
}

TEST_F(RichTextPixels, BreaksMakeLinesAndAreNotDrawn) {
  // One "H" per line; the pixels of each line are those of a lone "H" moved down.
  const std::vector<uint8_t> one = Render(Title("H"), 320, 240);
  const Ink h = InkBox(one, 320);
  struct Case {
    const char* text;
    std::vector<int> lines;  // in line heights
  };
  // A pair of different break characters counts as one break in either order, while two equal ones
  // count as two, which puts the second H two lines down.
  for (const Case& c : {Case{"H\r\nH", {0, 1}}, Case{"H\n\rH", {0, 1}}, Case{"H\n\nH", {0, 2}}}) {
    SCOPED_TRACE(c.text);
    const std::vector<uint8_t> pixels = Render(Title(c.text), 320, 240);
    const Ink all = InkBox(pixels, 320);
    // The ink is as wide as that of a lone H, so no break character has left a mark beside it.
    EXPECT_EQ(all.x1, h.x1);
    EXPECT_EQ(all.x2, h.x2);
    EXPECT_EQ(all.y1, h.y1);
    // 20 points on 240 lines is 12 pixels; a line of Liberation Sans is about 1.15 of that.
    const double lineHeight = double(all.y2 - h.y2) / c.lines.back();
    EXPECT_NEAR(lineHeight, 12 * 1.15, 1.5);
  }
}

TEST_F(RichTextPixels, OutlineBoxAndFullFrame) {
  Title plain("Qumara");
  // The half-cover threshold measures the shape's edge rather than its faint antialiased rim, so
  // that the growth by the outline can be compared with its width.
  const Ink text = InkBox(Render(plain), 1920, 128);

  Title outlined("Qumara");
  outlined.settings.useBorder = true;
  outlined.settings.outlineScale = 0.1f;  // 5.4 pixels at 54
  outlined.settings.borderColor = LGuiColorRef(255, 0, 0);
  const std::vector<uint8_t> red = Render(outlined);
  const Ink wide = InkBox(red, 1920, 128);
  // The outline is stroked along the letter's edge, half of it outwards: 2.7 pixels on each side
  // make 5.4 in all.
  EXPECT_NEAR(wide.Width() - text.Width(), 5.4, 1);
  EXPECT_NEAR(wide.Height() - text.Height(), 5.4, 1);

  Title negative = outlined;
  negative.settings.outlineScale = -0.5f;
  // useBorder is still set; DrawLayer takes a scale of 0 or less as no outline, so the pixels are
  // exactly those of the plain title.
  EXPECT_EQ(Render(negative), Render(plain));

  Title boxed("Qumara");
  boxed.settings.backgroundMode = QMRichTextSourceSettings::kBackgroundBehindText;
  boxed.settings.backgroundColor = LGuiColorRef(0, 0, 255);
  const std::vector<uint8_t> blue = Render(boxed);
  const Ink box = InkBox(blue, 1920);
  // At the top left; padded by 0.2 x 54 on every side around the run's advance and line.
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 0);
  // Padding of 10.8 above and below plus a line of 54 x 1.117, about 60.3, makes some 82 pixels.
  EXPECT_NEAR(box.Height(), 2 * 10.8 + 54 * (0.905 + 0.212), 2);
  EXPECT_NEAR(box.Width(), text.Width() + 2 * 10.8, 6);
  EXPECT_EQ(blue[(size_t(box.y2) * 1920 + box.x2) * 4 + 0], 255);

  Title full("Qumara");
  full.settings.backgroundMode = QMRichTextSourceSettings::kBackgroundFullFrame;
  full.settings.backgroundColor = LGuiColorRef(0, 128, 0);
  const std::vector<uint8_t> green = Render(full, 320, 240);
  for (size_t i = 0; i < green.size(); i += 4) {
    ASSERT_EQ(green[i + 3], 255);
    // White letters over a green without red or blue raise both channels equally, so a difference
    // would mean a wrong channel order or a tinted edge.
    ASSERT_EQ(green[i] , green[i + 2]) << "red and blue stay equal: green under white";
  }
  // The first pixel lies in the padding at the top left, clear of the letters, and shows the
  // background's own green.
  EXPECT_EQ(green[1], 128);
}

TEST_F(RichTextPixels, AStyledTitleMatchesItsReference) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  Title title("Qumara Video Editor\nA bold new cut\nThe summer trip");
  title.text.SetFont(1, "Liberation Serif");
  title.text.SetColor(1, LGuiColorRef(255, 200, 0));
  // A command holds until another replaces it. The second line starts at 20 and the third at 35:
  // bold covers "A bold", the yellow runs from "bold" to the end, the third line is italic serif,
  // and from "summer" at 39 on the text is also underlined and of size 28.
  title.text.InsertFormat(20, kLTextFormatBold, 1);
  title.text.InsertFormat(22, kLTextFormatColor, 1);
  title.text.InsertFormat(26, kLTextFormatBold, 0);
  title.text.InsertFormat(35, kLTextFormatFont, 1);
  title.text.InsertFormat(35, kLTextFormatItalic, 1);
  title.text.InsertFormat(39, kLTextFormatUnderline, 1);
  title.text.InsertFormat(39, kLTextFormatSize, 28);
  title.settings.alignH = 1;
  title.settings.alignV = 1;
  title.settings.useBorder = true;
  title.settings.outlineScale = 0.05f;
  title.settings.backgroundMode = QMRichTextSourceSettings::kBackgroundBehindText;
  title.settings.backgroundColor = LGuiColorRef(20, 20, 60);
  const std::vector<uint8_t> ours = Render(title);
  // Written to the artifacts folder, so the rendered picture can be looked at beside the reference
  // after a run.
  const std::string kept = qmtest::ArtifactsFolder() + "/title_render.png";
  const std::string pam = qmtest::ArtifactsFolder() + "/title_render.pam";
  ASSERT_TRUE(qmtest::WriteFile(pam, Pam(ours, 1920, 1080)));
  const qmtest::ToolResult png = qmtest::RunTool({"convert", pam, kept});
  ASSERT_EQ(png.exitCode, 0) << png.err;

  const std::string reference = "testdata/title_reference.png";
  const qmtest::ToolResult psnr = qmtest::RunTool({"compare", "-metric", "PSNR", kept, reference, "null:"});
  // The compare tool exits with 1 when pictures merely differ and with 2 on an error, so only 2 is
  // refused here. It prints the measure to the error stream, which is why the next check reads
  // err.
  ASSERT_NE(psnr.exitCode, 2) << psnr.err;
  EXPECT_GE(std::strtod(psnr.err.c_str(), nullptr), 35) << psnr.err;
  // The ink boxes as ImageMagick trims them ("WxH+X+Y"): of the alpha, and of the
  // text's own colours (the box behind the text is dark).
  for (const char* ink : {"-alpha extract", "-alpha off -threshold 60%"}) {
    SCOPED_TRACE(ink);
    std::vector<std::vector<int>> boxes;
    for (const std::string& picture : {kept, reference}) {
      std::vector<std::string> args = {"convert", picture};
      // Splits the options at blanks, since the tool is run with a list of arguments.
      std::istringstream words(ink);
      for (std::string w; words >> w;) args.push_back(w);
      for (const char* w : {"-format", "%@", "info:"}) args.push_back(w);
      const qmtest::ToolResult box = qmtest::RunTool(args);
      ASSERT_EQ(box.exitCode, 0) << box.err;
      std::vector<int> b(4);
      ASSERT_EQ(std::sscanf(box.out.c_str(), "%dx%d+%d+%d", &b[0], &b[1], &b[2], &b[3]), 4) << box.out;
      boxes.push_back(b);
    }
    // PSNR averages over the whole picture and could hide a small shift; the boxes hold position
    // and size to one pixel.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[0][i], boxes[1][i], 1) << i;
  }
}

// A text clip as a track shows it, through the engine's services.
TEST_F(RichTextPixels, ATextClipOnATrackShowsItsTitle) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipText& title = qmtest::AddMedia<QMClipText>(project, 4000, "Title");
  title.SetText("Qumara");
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  QMTrackClip& placed = qmtest::Place(sequence, title, track, 1000, 0, 2000);
  QMEngineSourceServices services;
  QMClipOpenSourceFlags flags;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 1280, 720), 25.0);
  LVideoSource still = placed.OpenSource(project, format, services, &flags);
  ASSERT_FALSE(still.Error());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  // Copies the frame as one block of 1280 x 4 bytes a row, the layout InkBox expects.
  std::vector<uint8_t> pixels(frame.image.GetData(), frame.image.GetData() + 1280 * 720 * 4);
  // White 10-point Arial (18 pixels on 720 lines), centred, with a black outline.
  const Ink ink = InkBox(pixels, 1280, 128);
  ASSERT_FALSE(ink.Empty());
  EXPECT_NEAR((ink.x1 + ink.x2 + 1) / 2.0, 640, 1);
  EXPECT_NEAR(ink.Height(), 17, 2);
  int white = 0, black = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i + 3] == 0) continue;
    // White counts only at full alpha, inside the letters; black counts at any alpha above 0,
    // since the outline is thin and much of it is edge.
    white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255 && pixels[i + 3] == 255;
    black += pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 100;
  }
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);

  // Scrolling, it delivers the frames of the clip's region, counted from its start.
  title.settings.scrollingMode = 2;
  // A source keeps the settings it was opened with, so the change needs a new one.
  LVideoSource scrolling = placed.OpenSource(project, format, services, &flags);
  std::vector<int> positions;
  while (!scrolling.IsEnd() && scrolling.ReadFrame(process, frame, kLWaitForever)) positions.push_back(frame.position);
  // At 25 frames a second a length of 2000 holds 50 frames; one more at 2000 itself is allowed by
  // the bounds below.
  ASSERT_GE(positions.size(), 50u);
  EXPECT_EQ(positions.front(), 0);
  EXPECT_LE(positions.back(), 2000);
  EXPECT_GE(positions.back(), 1960);
}

TEST_F(RichTextPixels, AProjectKeepsATitlesRichTextThroughSaveAndLoad) {
  // The codec is installed for the whole program, not for this project, and has to be there before
  // SetRichText reads the RTF; the last line of the test takes it out again.
  LInstallRTFCodec();
  QMProject project(true);
  QMClipText& title = qmtest::AddMedia<QMClipText>(project, 3000, "Title");
  ASSERT_TRUE(title.SetRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Liberation Serif;}}{\\colortbl;\\red255\\green255\\blue255;"
      "\\red255\\green200\\blue0;}\\f0\\fs40\\cf1 Qumara \\b bold\\b0\\par\\f1\\i\\cf2 caf\\'e9\\i0}"));
  auto richText = [](const std::string& text) {
    std::vector<std::string> fields;
    // Gathers each richtext field up to the next ampersand, or to the end of the text when none
    // follows. Comparing only these fields keeps the test independent of the rest of the project's
    // text.
    for (size_t at = text.find("&richtext="); at != std::string::npos; at = text.find("&richtext=", at + 1)) {
      fields.push_back(text.substr(at, text.find('&', at + 1) - at));
    }
    return fields;
  };
  LStringLongTemplate<char> first;
  project.SaveToString(first, false, false);
  // One title must give exactly one field; without this check, two saves that both lost the rich
  // text would compare as equal.
  ASSERT_EQ(richText(first.GetString()).size(), 1u);

  qmtest::FakeMediaImporter importer;
  QMProject loaded;
  QMProjectLoadProcessData load(loaded, importer, first.GetString(), 10);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, load), kLProcessCompleted);
  EXPECT_EQ(load.partlyReadTitles, 0);
  LStringLongTemplate<char> second;
  loaded.SaveToString(second, false, false);
  EXPECT_EQ(richText(second.GetString()), richText(first.GetString()));
  // Looked up by the handle of the first project's clip, so the test also relies on handles
  // surviving a save and a load.
  const auto* read = static_cast<const QMClipText*>(loaded.GetProjectClip(title.handle));
  ASSERT_NE(read, nullptr);
  // The plain text has a line break for the paragraph mark and no trace of the style commands. The
  // escaped byte e9 has become the two UTF-8 bytes c3 a9.
  EXPECT_STREQ(read->formattedText.GetText(), "Qumara bold\ncaf\xC3\xA9");
  LSetFormattedTextRTFCodec(nullptr);
}

TEST_F(RichTextPixels, TwoThreadsRenderDifferentTitles) {
  Title first("First title");
  Title second("Second\nTitle");
  second.settings.useBorder = true;
  second.settings.outlineScale = 0.05f;
  // The reference pictures are made before any thread starts, so they show what each title looks
  // like when nothing else draws.
  const std::vector<uint8_t> one = Render(first, 480, 270);
  const std::vector<uint8_t> two = Render(second, 480, 270);
  std::vector<uint8_t> a, b;
  // Each thread opens its own sources and writes its own vector, which is read only after the
  // join. The last of the four pictures is the one compared, and the titles differ so that state
  // mixed between threads would show.
  std::thread left([&] { for (int i = 0; i < 4; ++i) a = Render(first, 480, 270); });
  std::thread right([&] { for (int i = 0; i < 4; ++i) b = Render(second, 480, 270); });
  left.join();
  right.join();
  // The text engine strokes an outline it has drawn before a few levels differently.
  EXPECT_LE(MaxDifference(a, one), 8);
  EXPECT_LE(MaxDifference(b, two), 8);
}

}  // namespace

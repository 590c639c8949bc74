#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFont>

#include <filesystem>

#include "llib/graphics/image.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/test_control_window.h"
#include "platform/paint/picture.h"
#include "testsupport/test_support.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

namespace fs = std::filesystem;
using painttest::At;
using qmtest::Shape;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

Rgb Pixel(const LImageBuffer& image, int x, int y) {
  LPixelColour c = At(image, x, y);
  return {c.red, c.green, c.blue};
}

const Rgb kTickGrey{173, 173, 173};

// end = span = the width in ms, so that position t lies at pixel t.
class TimeRulerPaint : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  LImageBuffer& PaintInto(LVideoTimeLineControl& ruler, painttest::ViewCanvas& canvas) {
    ruler.Paint(canvas.ctx());
    return canvas.Finish();
  }
};

TEST_F(TimeRulerPaint, IntervalsFollowTheSpan) {
  struct Case {
    int span, major, minor;
  };
  for (Case c : {Case{19, 1, 1}, {20, 10, 1}, {1500, 100, 10}, {2000, 1000, 100}, {199999, 10000, 1000},
                 {200000, 60000, 10000}, {7200000, 3600000, 600000}, {86400000, 43200000, 21600000},
                 {172800000, 86400000, 43200000}}) {
    LVideoTimeLineControl ruler;
    Shape(ruler, 301, 40, c.span, 0, c.span);
    int major = 0, minor = 0;
    ruler.GetIntervals(major, minor);
    EXPECT_EQ(major, c.major) << c.span;
    EXPECT_EQ(minor, c.minor) << c.span;
  }
}

TEST_F(TimeRulerPaint, MinorTicksShowEveryTenMsUntilTheyComeFivePixelsClose) {
  struct Case {
    int width;
    bool minorShown;
  };
  for (Case c : {Case{1500, true}, {900, true}, {751, false}, {600, false}}) {
    SCOPED_TRACE(c.width);
    LVideoTimeLineControl ruler;
    ruler.bDrawCursorIcon = false;
    Shape(ruler, c.width, 40, 1500, 0, 1500);
    ruler.SetPositionNoNotify(1500, false);  // the cursor out of the way
    painttest::ViewCanvas canvas(c.width, 40);
    LImageBuffer& image = PaintInto(ruler, canvas);
    int P = ruler.GetTimeLinePartHeight();
    ASSERT_EQ(P, 26);
    auto column = [&](int t) { return int(c.width * (t / 1500.0)); };
    // Below the line, in the band: major ticks 6 px long, minor ones 3 px.
    for (int t = 100; t < 1500; t += 100) {
      EXPECT_EQ(Pixel(image, column(t), P + 5), kTickGrey) << "major " << t;
      EXPECT_NE(Pixel(image, column(t + 50), P + 5), kTickGrey) << "major " << t;
    }
    for (int t : {10, 50, 90, 730, 1490}) {
      EXPECT_EQ(Pixel(image, column(t), P + 2) == kTickGrey, c.minorShown) << "minor " << t;
    }
  }
}

TEST_F(TimeRulerPaint, LabelsKeepTheirDistanceStayInsideAndNeverDropTheFirst) {
  struct Step {
    int tick;
    bool placed;
    int left;
  };
  // Labels 60 px wide on a 500 px ruler, ticks every 50 px.
  LTimeLabelPlacer placer{60, 500};
  const Step steps[] = {{0, true, 0},     {50, false, 20},   {100, true, 70},  {150, false, 120},
                        {200, true, 170}, {250, false, 220}, {300, true, 270}, {350, false, 320},
                        {400, true, 370}, {450, false, 420}, {500, true, 440}};
  for (const Step& s : steps) {
    int left = -1;
    EXPECT_EQ(placer.Place(s.tick, left), s.placed) << s.tick;
    EXPECT_EQ(left, s.left) << s.tick;
  }
  LTimeLabelPlacer crowded{200, 150};  // wider than the ruler: the first still shows
  int left = -1;
  EXPECT_TRUE(crowded.Place(100, left));
  EXPECT_EQ(left, -50);
  EXPECT_FALSE(crowded.Place(120, left));
  LTimeLabelPlacer edge{60, 500};
  EXPECT_TRUE(edge.Place(490, left));
  EXPECT_EQ(left, 440);  // pulled in from 460

  // Drawn: black text from the left edge on, in the upper part only.
  LVideoTimeLineControl ruler;
  ruler.bDrawCursorIcon = false;
  Shape(ruler, 1500, 40, 1500, 0, 1500);
  ruler.SetPositionNoNotify(1500, false);
  painttest::ViewCanvas canvas(1500, 40);
  LImageBuffer& image = PaintInto(ruler, canvas);
  ASSERT_GT(ruler.sizeText.cx, 40);
  int firstDark = -1;
  for (int x = 0; x < 1500 && firstDark < 0; ++x)
    for (int y = 1; y < 20; ++y)
      if (Pixel(image, x, y).r < 60) firstDark = x;
  EXPECT_GE(firstDark, 0);
  EXPECT_LE(firstDark, 6);

  // With the cursor's head at the start the first label stands whole right of it
  // ("0:00:00.000" had lost its first figure under the head): as many dark pixels there as
  // the label has where no head is drawn.
  auto darkIn = [](LImageBuffer& picture, int from, int to) {
    int n = 0;
    for (int x = std::max(from, 0); x < to; ++x)
      for (int y = 1; y < 20; ++y)
        if (Pixel(picture, x, y).r < 60) ++n;
    return n;
  };
  const int label = ruler.sizeText.cx + 1;
  const int bare = darkIn(image, 0, label);
  LVideoTimeLineControl headed;
  Shape(headed, 1500, 40, 1500, 0, 1500);
  headed.SetPositionNoNotify(0, false);
  painttest::ViewCanvas headedCanvas(1500, 40);
  LImageBuffer& headedImage = PaintInto(headed, headedCanvas);
  const int right = headed.GetCursorHeadRect().right;
  ASSERT_GT(right, 0);
  EXPECT_GT(bare, 20);
  EXPECT_EQ(darkIn(headedImage, right, right + label), bare);
}

TEST_F(TimeRulerPaint, LabelsComeAtEvenStepsOfTheMajorInterval) {
  struct Case {
    int major;
    double pixels;
    int width;
    int64_t every;
  };
  for (Case c : {Case{1000, 80, 60, 1000}, {1000, 69, 60, 2000}, {1000, 30, 60, 5000}, {1000, 12, 60, 10000},
                 {1000, 3, 60, 50000}, {60000, 100, 90, 60000}, {60000, 40, 90, 300000},
                 {10, 0.5, 60, 2000}, {1000, 0, 60, 1000}, {0, 10, 60, 1}}) {
    EXPECT_EQ(LTimeLabelInterval(c.major, c.pixels, c.width + 10), c.every) << c.major << " " << c.pixels;
  }

  // 19 s over 2090 px: a major tick every 110 px, closer than a label and its 10 px. The
  // labels' left edges, found as the dark runs of the upper part, are the same distance
  // apart all along (they had been 0, 2, 4, 5, 7... s, now 2, now 1 s apart).
  LVideoTimeLineControl ruler;
  ruler.bDrawCursorIcon = false;
  Shape(ruler, 2090, 40, 19000, 0, 19000);
  ruler.SetPositionNoNotify(19000, false);
  painttest::ViewCanvas canvas(2090, 40);
  LImageBuffer& image = PaintInto(ruler, canvas);
  ASSERT_GT(ruler.sizeText.cx + 10, 110) << "the case needs labels wider than the ticks' spacing";
  std::vector<int> lefts;
  int lastDark = -100;
  for (int x = 0; x < 2090; ++x) {
    bool dark = false;
    for (int y = 1; y < 20 && !dark; ++y) dark = Pixel(image, x, y).r < 60;
    if (!dark) continue;
    if (x - lastDark > 8) lefts.push_back(x);
    lastDark = x;
  }
  // The first and the last are held inside the ruler: the steps between the others.
  ASSERT_GE(lefts.size(), 5u) << ruler.sizeText.cx;
  for (size_t i = 2; i + 1 < lefts.size(); ++i)
    EXPECT_NEAR(lefts[i] - lefts[i - 1], lefts[2] - lefts[1], 2) << "label " << i;

  // 8 s over 1460 px with the cursor's head at 0, as in the clip pane: the labels fit every
  // second, but the first stands right of the head. The second label is one step from 0
  // (it had been 0, 2, 3, 4 s: the one at 1 s left out).
  LVideoTimeLineControl headed;
  Shape(headed, 1460, 40, 8000, 0, 8000);
  headed.SetPositionNoNotify(0, false);
  painttest::ViewCanvas headedCanvas(1460, 40);
  LImageBuffer& headedImage = PaintInto(headed, headedCanvas);
  std::vector<int> headedLefts;
  lastDark = -100;
  const int right = headed.GetCursorHeadRect().right;
  for (int x = right + 1; x < 1460; ++x) {
    bool dark = false;
    for (int y = 1; y < 20 && !dark; ++y) dark = Pixel(headedImage, x, y).r < 60;
    if (!dark) continue;
    if (x - lastDark > 8) headedLefts.push_back(x);
    lastDark = x;
  }
  ASSERT_GE(headedLefts.size(), 4u);
  const int step = headedLefts[3] - headedLefts[2];
  EXPECT_NEAR(headedLefts[2] - headedLefts[1], step, 2);
  EXPECT_NEAR(headedLefts[1] + headed.sizeText.cx / 2, step, 3) << "the second label is at the first step";
}

TEST_F(TimeRulerPaint, TheCursorColumnAndTheBracketsThatPartWhenTheyMeet) {
  struct Case {
    int in, out;
    bool flipped;
    int inLeft, inRight, outLeft, outRight;
  };
  for (Case c : {Case{100, 102, true, 84, 100, 102, 118}, Case{100, 200, false, 100, 116, 185, 201}}) {
    SCOPED_TRACE(c.out);
    LVideoTimeLineControl ruler;
    Shape(ruler, 401, 40, 400, 0, 400);
    ruler.bShowInOutPoints = true;
    ruler.tpIn = c.in;
    ruler.tpOut = c.out;
    ruler.SetPositionNoNotify(300, false);
    LRectangle in, out;
    bool flipped = false;
    ruler.GetInOutPointRectangles(in, out, flipped);
    EXPECT_EQ(flipped, c.flipped);
    EXPECT_EQ(in.left, c.inLeft);
    EXPECT_EQ(in.right, c.inRight);
    EXPECT_EQ(out.left, c.outLeft);
    EXPECT_EQ(out.right, c.outRight);

    painttest::ViewCanvas canvas(401, 40);
    LImageBuffer& image = PaintInto(ruler, canvas);
    for (int y : {20, 30, 38}) EXPECT_EQ(Pixel(image, 300, y), (Rgb{237, 59, 31})) << y;
    // The bracket's bar lies at the point's side: left of the in point when parted.
    const Rgb inColour{176, 0, 0}, outColour{0, 14, 166};
    if (c.flipped) {
      EXPECT_EQ(Pixel(image, 98, 20), inColour);
      EXPECT_EQ(Pixel(image, 104, 20), outColour);
      EXPECT_NE(Pixel(image, 101, 20), inColour);
    } else {
      EXPECT_EQ(Pixel(image, 102, 20), inColour);
      EXPECT_EQ(Pixel(image, 198, 20), outColour);
    }
  }
  LPoint points[8] = {};
  LVideoTimeLineControl::GetInOutPointArrowPoints(LRectangle(0, 0, 16, 40), false, points, 7);
  EXPECT_EQ(points[0].x + points[0].y + points[7].x, 0);  // asked for fewer than 8: nothing
  LVideoTimeLineControl::GetInOutPointArrowPoints(LRectangle(0, 0, 16, 40), true, points, 8);
  EXPECT_EQ(points[3].x, 8);
  EXPECT_EQ(points[3].y, 8);
}

TEST_F(TimeRulerPaint, AnEmptyOrZeroWidthRulerPaintsOnlyItsBackground) {
  LVideoTimeLineControl empty;
  Shape(empty, 200, 40, 0, 0, 0);
  empty.GetBookmarks().AddBottom(new LTimeLineBookmark("a", 0, LGuiColorRef(0, 200, 0)));
  painttest::ViewCanvas canvas(200, 40);
  LImageBuffer& image = PaintInto(empty, canvas);
  EXPECT_EQ(Pixel(image, 0, 20), kTickGrey);  // the border
  EXPECT_EQ(Pixel(image, 100, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(image, 1, 10), (Rgb{255, 255, 255}));  // no cursor, no bookmark
  EXPECT_EQ(empty.sizeText.cx, 0);                          // no label measured

  LVideoTimeLineControl narrow;
  Shape(narrow, 0, 40, 1000, 0, 1000);
  painttest::ViewCanvas none(1, 40);
  narrow.Paint(none.ctx());  // nothing to see; nothing may break
}

// A ruler with everything on it, against the stored picture.
TEST_F(TimeRulerPaint, AFullRulerMatchesTheStoredReference) {
  QApplication::setFont(QFont("DejaVu Sans", 10));
  LVideoTimeLineControl ruler;
  Shape(ruler, 640, 40, 60000, 10000, 25000);
  ruler.GetMarkRegions().AddBottom(new LVideoTimeLineMarkRegion(12000, 14500, {255, 236, 179}, {230, 160, 0}));
  ruler.GetMarkRegions().AddBottom(new LVideoTimeLineMarkRegion(5000, 11000, {210, 240, 210}, {40, 160, 40}));
  ruler.tpMarkStart = 17000;
  ruler.tpMarkEnd = 19500;
  ruler.bShowInOutPoints = true;
  ruler.tpIn = 15000;
  ruler.tpOut = 23500;
  ruler.GetBookmarks().AddBottom(new LTimeLineBookmark("Intro", 11000, LGuiColorRef(0, 150, 60)));
  ruler.GetBookmarks().AddBottom(new LTimeLineBookmark("Cut", 21000, LGuiColorRef(200, 30, 160)));
  ruler.SetPositionNoNotify(18200, false);
  painttest::ViewCanvas canvas(640, 40);
  ruler.Paint(canvas.ctx());
  LImageBuffer& image = canvas.Finish();
  LGuiImage drawn;
  ASSERT_TRUE(drawn.SetFromImageBuffer(image, true));
  std::string artifact = qmtest::ArtifactsFolder() + "/time_ruler.png";
  ASSERT_TRUE(platform::paint::SavePicturePNG(drawn.GetPicture(), artifact.c_str()));
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h %m", artifact}).out, "640 40 PNG");

  std::string reference = fs::absolute("testdata/time_ruler.png").string();
  // QM_UPDATE_REFERENCES=1 stores the picture as the new reference, to be looked at first.
  if (getenv("QM_UPDATE_REFERENCES")) {
    fs::create_directories(fs::path(reference).parent_path());
    fs::copy_file(artifact, reference, fs::copy_options::overwrite_existing);
  }
  LImageBuffer expected;
  ASSERT_GT(LImage::Load(expected, reference.c_str(), 0), 0) << reference;
  ASSERT_EQ(expected.GetWidth(), 640);
  ASSERT_EQ(expected.GetHeight(), 40);
  int differing = 0, worst = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 640; ++x) {
      LPixelColour a = At(image, x, y), b = At(expected, x, y);
      int d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
      worst = std::max(worst, d);
      if (d > 24) ++differing;
    }
  }
  // Antialiased text edges may move a shade between library versions; shapes may not.
  EXPECT_LE(differing, 640 * 40 / 200) << "see " << artifact << " (worst difference " << worst << ")";
}

}  // namespace

/*
 * Checks the time ruler's conversion between pixels and milliseconds, the limits on its view
 * region, its scrolling and zooming, and both mouse wheels. The plain tests lay out a ruler with
 * Shape and call it directly, while the wheel tests attach one to a window in a fixture. The view
 * is read back through GetViewRegion. Reports gather as strings in a RulerReports listener, whose
 * Take() hands them over and empties the list.
 */
#include "ui/video_time_line_control.h"

#include <gtest/gtest.h>

#include <climits>

#include "llib/gui/test_control_window.h"
#include "ui/time_ruler_test_support.h"

namespace {

using qmtest::RulerReports;
using qmtest::Shape;
using Strings = std::vector<std::string>;

// d * k / s rounded half away from zero, the long way round.
int64_t Rounded(int64_t d, int64_t k, int64_t s) {
  int64_t n = d * k, q = n / s, r = n % s;
  // Division truncates toward zero, so r has the sign of n. For d = 5, k = 300, s = 1000, q is 1
  // and r is 500, which makes 2; d = -5 gives -2.
  if (2 * (r < 0 ? -r : r) >= s) q += n < 0 ? -1 : 1;
  return q;
}

TEST(TimeRulerMapping, PixelsAndPositionsRoundHalfAwayFromZeroOnBothSidesOfTheViewStart) {
  LVideoTimeLineControl ruler;
  Shape(ruler, 301, 40, 10000, 1000, 2000);  // 300 px for 1000 ms
  ASSERT_EQ(ruler.GetSpan(), 1000);
  struct Case {
    int position, pixel;
  };
  // At 0.3 px a millisecond, 1005 and 995 fall on exact halves, 1.5 and -1.5. Positions outside
  // the view are mapped as well, not held at its edges.
  for (Case c : {Case{1000, 0}, {1005, 2}, {995, -2}, {1001, 0}, {1002, 1}, {998, -1}, {999, 0}, {2000, 300},
                 {1500, 150}, {0, -300}, {10000, 2700}}) {
    EXPECT_EQ(ruler.GetPixelFromPosition(c.position), c.pixel) << c.position;
  }
  struct Back {
    int pixel, position;
  };
  for (Back c : {Back{0, 1000}, {1, 1003}, {2, 1007}, {-1, 997}, {-2, 993}, {3, 1010}, {300, 2000}, {-300, 0}}) {
    EXPECT_EQ(ruler.GetPositionFromPixel(c.pixel), c.position) << c.pixel;
  }
  for (int x = -400; x <= 400; ++x) {
    int p = ruler.GetPositionFromPixel(x);
    // Rounding to whole milliseconds shifts a point by at most 0.15 px, too little to reach the
    // next pixel. At x = -400 the position is -333, so negative positions must come through.
    EXPECT_EQ(ruler.GetPixelFromPosition(p), x) << x;  // 3.3 ms a pixel: every pixel comes back
  }
}

TEST(TimeRulerMapping, PositionsNearTheLargestNeverOverflow) {
  LVideoTimeLineControl ruler;
  Shape(ruler, 1921, 40, INT_MAX, INT_MAX - 100000, INT_MAX);
  ASSERT_EQ(ruler.GetSpan(), 100000);
  // INT_MIN minus the view start is -4294867295, so the difference itself has to be taken in 64
  // bits, not just the product.
  for (int p : {INT_MAX, INT_MAX - 1, INT_MAX - 50001, INT_MAX - 100000, INT_MAX - 100001, 0, INT_MIN}) {
    EXPECT_EQ(ruler.GetPixelFromPosition(p), Rounded(int64_t(p) - (INT_MAX - 100000), 1920, 100000)) << p;
  }
  EXPECT_EQ(ruler.GetPositionFromPixel(1920), INT_MAX);
  EXPECT_EQ(ruler.GetPositionFromPixel(INT_MAX), INT_MAX);  // far off the right: held at the largest

  LVideoTimeLineControl wide;
  Shape(wide, 1921, 40, INT_MAX, 0, INT_MAX);
  EXPECT_EQ(wide.GetPixelFromPosition(INT_MAX), 1920);
  EXPECT_EQ(wide.GetPixelFromPosition(INT_MAX / 2), Rounded(INT_MAX / 2, 1920, INT_MAX));
  EXPECT_EQ(wide.GetPositionFromPixel(1920), INT_MAX);
}

TEST(TimeRulerMapping, AnEmptyOrZeroWidthRulerMapsEverythingToZero) {
  LVideoTimeLineControl empty;
  // A time line without length has a span of 0 and a ruler without width has no pixels; both must
  // map to 0 instead of dividing by zero.
  Shape(empty, 301, 40, 0, 0, 0);
  LVideoTimeLineControl narrow;
  Shape(narrow, 0, 40, 10000, 0, 1000);
  for (int v : {0, 1, 500, -7, INT_MAX, INT_MIN}) {
    EXPECT_EQ(empty.GetPixelFromPosition(v), 0) << v;
    EXPECT_EQ(empty.GetPositionFromPixel(v), 0) << v;
    EXPECT_EQ(narrow.GetPixelFromPosition(v), 0) << v;
    EXPECT_EQ(narrow.GetPositionFromPixel(v), 0) << v;
    EXPECT_EQ(empty.GetPixelFromPositionDouble(v), 0.0) << v;
  }
  EXPECT_FALSE(empty.IsZoomInEnabled());
}

TEST(TimeRulerMapping, AShortRegionKeepsTheMinimumSpanAndTicksMapInDoubles) {
  LVideoTimeLineControl ruler;
  Shape(ruler, 301, 40, 1000, 200, 250);
  EXPECT_EQ(ruler.GetSpan(), 100);
  EXPECT_EQ(ruler.GetPixelFromPosition(250), 150);  // the middle of 0..300

  // The double version scales by all 300 px, where the whole-pixel version would use 299, and it
  // does not round.
  Shape(ruler, 300, 40, 10000, 1000, 2000);
  EXPECT_DOUBLE_EQ(ruler.GetPixelFromPositionDouble(1500), 150.0);  // the full width, not width - 1
  EXPECT_DOUBLE_EQ(ruler.GetPixelFromPositionDouble(1005), 1.5);
  EXPECT_DOUBLE_EQ(ruler.GetPixelFromPositionDouble(990), -3.0);
}

TEST(TimeRulerState, RegionAndEndAreOrderedAndLimited) {
  LVideoTimeLineControl ruler;
  struct Case {
    int a, b, start, stop;
  };
  for (Case c : {Case{500, 100, 100, 500}, {100, 500, 100, 500}, {-50, 300, 0, 300}, {-9, -3, 0, 0},
                 {800, 20000, 800, 1000}, {5000, 6000, 1000, 1000}}) {
    Shape(ruler, 301, 40, 1000, 0, 1);
    ruler.SetViewRegion(c.a, c.b);
    int start = -1, stop = -1;
    ruler.GetViewRegion(start, stop);
    EXPECT_EQ(start, c.start) << c.a << " " << c.b;
    EXPECT_EQ(stop, c.stop) << c.a << " " << c.b;
    EXPECT_EQ(ruler.GetSpan(), std::max(stop - start, 100));
  }
  Shape(ruler, 301, 40, 1000, 100, 500);
  // A negative end counts as 0 and pulls the region down with it. The minimum span of 100 does not
  // apply to an empty time line.
  ruler.SetEnd(-5);
  int start = -1, stop = -1;
  ruler.GetViewRegion(start, stop);
  EXPECT_EQ(ruler.GetEnd(), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(ruler.GetSpan(), 0);
}

// When the new position is out of view, smooth mode moves the region just far enough to put it on
// the nearer edge. Page mode starts a page there going forward and ends one there going back. From
// 5000..6000, position 1000 thus gives 1000..2000 smoothly and 0..1000 by page; the width is kept.
TEST(TimeRulerState, SetPositionScrollsToTheEdgeOrAPageAndLimitsToTheEnd) {
  struct Case {
    int start, stop;
    bool smooth, scroll;
    int position;
    int cursor, newStart, newStop;
    bool reported;
  };
  const Case cases[] = {
      {0, 1000, true, true, 3000, 3000, 2000, 3000, true},
      {0, 1000, false, true, 3000, 3000, 3000, 4000, true},
      {0, 1000, false, true, 9500, 9500, 9000, 10000, true},  // a page would pass the end
      {0, 1000, true, true, 20000, 10000, 9000, 10000, true},
      {0, 1000, true, true, 500, 500, 0, 1000, false},
      {0, 1000, true, false, 5000, 5000, 0, 1000, false},
      {5000, 6000, true, true, 1000, 1000, 1000, 2000, true},
      {5000, 6000, false, true, 1000, 1000, 0, 1000, true},
      {5000, 6000, false, true, -40, 0, 0, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.position << " smooth " << c.smooth);
    LVideoTimeLineControl ruler;
    RulerReports reports;
    ruler.SetNotify(&reports, 7);
    Shape(ruler, 301, 40, 10000, c.start, c.stop);
    ruler.bSmooth = c.smooth;
    ruler.SetPosition(c.position, c.scroll);
    int start = -1, stop = -1;
    ruler.GetViewRegion(start, stop);
    EXPECT_EQ(ruler.GetPosition(), c.cursor);
    EXPECT_EQ(start, c.newStart);
    EXPECT_EQ(stop, c.newStop);
    EXPECT_EQ(reports.Take(), c.reported ? Strings{"scrolled"} : Strings{});
    ruler.SetPositionNoNotify(c.position, c.scroll);
    EXPECT_TRUE(reports.said.empty());
  }
}

// ZoomIn takes one step off the span and ZoomOut adds one; the step grows with the span, 416 for
// 4000 and 454 for 10000. With the cursor out of view, half the step comes off each side:
// 208..3792. With the cursor at 3000 the span is also 3584, but its centre moves from 2000 to
// 2672.
TEST(TimeRulerZoom, StepsZoomInTowardTheCursorAndOut) {
  struct Case {
    int start, stop, cursor;
    bool in;
    int step, newStart, newStop;
    bool reported;
  };
  const Case cases[] = {
      {0, 1000, 500, true, 250, 0, 0, false},            // step only: q = 10, k = 40
      {0, 4000, 3000, true, 416, 880, 4464, true},       // the centre moves toward the cursor
      {0, 4000, 8000, true, 416, 208, 3792, true},       // the cursor out of view: around the centre
      {0, 10000, 9000, true, 454, 454, 10000, true},     // held at the end
      {0, 4000, 0, false, 416, 0, 4416, true},           // held at the start
      {0, 10000, 0, false, 454, 0, 10000, false},        // all visible: nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.stop << " cursor " << c.cursor);
    LVideoTimeLineControl ruler;
    RulerReports reports;
    ruler.SetNotify(&reports, 1);
    Shape(ruler, 301, 40, 10000, c.start, c.stop);
    // Scrolling is off so that a cursor at 8000 is still outside 0..4000 when the zoom starts.
    ruler.SetPositionNoNotify(c.cursor, false);
    EXPECT_EQ(ruler.GetZoomStep(), c.step);
    if (c.stop - c.start == 1000) continue;
    c.in ? ruler.ZoomIn() : ruler.ZoomOut();
    int start = -1, stop = -1;
    ruler.GetViewRegion(start, stop);
    EXPECT_EQ(start, c.newStart);
    EXPECT_EQ(stop, c.newStop);
    EXPECT_EQ(reports.Take(), c.reported ? Strings{"region"} : Strings{});
  }
}

TEST(TimeRulerZoom, ZoomInIsEnabledOnlyWhenItWouldChangeTheView) {
  struct Case {
    int end, start, stop, cursor;
    bool enabled;
  };
  // A span of 100 is the minimum and cannot shrink, while 120 still can.
  for (Case c : {Case{0, 0, 0, 0, false}, {10000, 0, 10000, 0, true}, {10000, 0, 100, 0, false},
                 {10000, 0, 120, 50, true}, {150, 0, 150, 0, true}, {100, 0, 100, 0, false}}) {
    LVideoTimeLineControl ruler;
    Shape(ruler, 301, 40, c.end, c.start, c.stop);
    ruler.SetPositionNoNotify(c.cursor, false);
    EXPECT_EQ(ruler.IsZoomInEnabled(), c.enabled) << c.end << " " << c.start << "-" << c.stop;
  }
}

TEST(TimeRulerZoom, TheCursorHeadTurnsOnlyWhenTheSettingChanges) {
  LVideoTimeLineControl ruler;
  const LImageBuffer& head = ruler.GetCursorHeadPicture();
  ASSERT_EQ(head.GetWidth(), 18);
  ASSERT_EQ(head.GetHeight(), 18);
  auto pixels = [&head] {
    std::vector<LPixelColour> all;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x) all.push_back(head.GetPictureRowAs<LPixelColour>(y)[x]);
    return all;
  };
  std::vector<LPixelColour> upright = pixels();
  ruler.SetUpsideDownCursor(true);
  std::vector<LPixelColour> turned = pixels();
  EXPECT_NE(turned, upright);
  // Half a turn takes pixel (x, y) to (17 - x, 17 - y), which in row order means reading the 324
  // pixels backwards.
  EXPECT_EQ(turned, std::vector<LPixelColour>(upright.rbegin(), upright.rend()));  // half a turn
  // Setting the same value again must not turn the picture back upright.
  ruler.SetUpsideDownCursor(true);
  EXPECT_EQ(pixels(), turned);
  ruler.SetUpsideDownCursor(false);
  EXPECT_EQ(pixels(), upright);
}

// The mouse wheel and the horizontal wheel need the ruler in a window.
class TimeRulerWheel : public qmtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddPaintControl(kRuler, 10, 20, 301, 40);
    ASSERT_TRUE(ruler_.Init(window_, kRuler));
    ruler_.SetNotify(&reports_, 3);
    // The end is set before the region, because the region is limited to it.
    ruler_.SetEnd(10000);
    ruler_.SetViewRegion(1000, 2000);
  }
  void TearDown() override {
    ruler_.DestroyPaintControl();
    ControlTest::TearDown();
  }
  static constexpr int kRuler = 40;
  LVideoTimeLineControl ruler_;
  RulerReports reports_;
};

// A notch is 120 and changes the width by 150 of the 300 px, or 500 ms, while the time under the
// mouse keeps its place. At pixel 150 that takes 250 ms off each side; at pixel 300 all of it
// comes off the left. A delta of 1200 is cut to 256, which holds two whole notches; they would
// leave no width, so 100 ms are kept around 1500.
TEST_F(TimeRulerWheel, TheWheelZoomsAroundTheMouseOnlyInsideTheRegionAndTheWindow) {
  ASSERT_EQ(ruler_.GetPixelScale(), 300);
  struct Case {
    int x, y, delta, flags;
    int start, stop;
  };
  const Case cases[] = {
      {150, 10, 120, 31, 1250, 1750},    // one notch up: 150 px of 300 narrower
      {150, 10, -120, 31, 750, 2250},
      {300, 10, 120, 31, 1500, 2000},    // anchored at the right edge
      {150, 10, 1200, 31, 1450, 1550},   // limited to 256: two notches, held at the minimum span
      {150, 10, 60, 31, 1000, 2000},     // under a notch
      {-10, 10, 120, 31, 1000, 2000},    // before the view start
      {150, 400, 120, 31, 1000, 2000},   // below the window
      {150, -30, 120, 31, 1000, 2000},   // above the window
      {150, 10, 120, 29, 1000, 2000},    // no wheel zoom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.delta);
    ruler_.SetViewRegion(1000, 2000);
    ruler_.nUserEdit = c.flags;
    reports_.Take();
    ruler_.EvMouseWheel(c.x, c.y, c.delta);
    int start = -1, stop = -1;
    ruler_.GetViewRegion(start, stop);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(stop, c.stop);
    bool changed = c.start != 1000 || c.stop != 2000;
    EXPECT_EQ(reports_.Take(), changed ? Strings{"region"} : Strings{});
  }
  ruler_.SetViewRegion(1450, 1550);
  ruler_.EvMouseWheel(150, 10, 120);  // already at the minimum span
  EXPECT_TRUE(reports_.Take().empty());
}

// A delta of 120 moves the view by one width, and 60 by half of it. At -240 the start would be
// -1000, so the view is held at 0..1000 with its width kept.
TEST_F(TimeRulerWheel, TheHorizontalWheelScrollsByWholeWidthsWithinTheTimeLine) {
  struct Case {
    int start, stop, delta, newStart, newStop;
  };
  for (Case c : {Case{1000, 2000, 120, 2000, 3000}, {1000, 2000, -240, 0, 1000}, {9500, 10000, 120, 9500, 10000},
                 {1000, 2000, 60, 1500, 2500}}) {
    ruler_.SetViewRegion(c.start, c.stop);
    reports_.Take();
    ruler_.EvMouseHWheel(100, 10, c.delta);
    int start = -1, stop = -1;
    ruler_.GetViewRegion(start, stop);
    EXPECT_EQ(start, c.newStart) << c.start << " " << c.delta;
    EXPECT_EQ(stop, c.newStop) << c.start << " " << c.delta;
    // A report comes even when the view stays put, as for 9500..10000, which already touches the
    // end.
    EXPECT_EQ(reports_.Take(), Strings{"region"});
  }
  ruler_.EvMouseHWheel(100, 500, 120);  // outside the window
  EXPECT_TRUE(reports_.Take().empty());
}

}  // namespace

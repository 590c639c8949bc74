/*
 * Paints with brushes, gradients and line styles into small in-memory canvases and checks the
 * pixels that come back. The pixel cases draw through a canvas's context, call Finish, then look
 * at single pixels with At or the whole picture with Mask; the line style table reads the stroke
 * state left on the target instead. Whole coordinates name pixel centres, so a gradient from 5 to
 * 15 is at its middle on pixel 10. Pixel colours are written blue, green, red, alpha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "llib/gui/graphics_path.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"

namespace {

using painttest::At;
using painttest::BufferCanvas;
using painttest::Mask;
using painttest::White;

const LGuiColorAlpha kRed(255, 0, 0, 255);
const LGuiColorAlpha kBlue(0, 0, 255, 255);
const LGuiColorAlpha kGreen(0, 255, 0, 255);

// Swaps the channels, so red (255, 0, 0) becomes LPixelColour(0, 0, 255, 255). Alpha is 255
// whatever the colour carries.
LPixelColour Bgra(const LGuiColorAlpha& c) { return LPixelColour(c.GetBlue(), c.GetGreen(), c.GetRed(), 255); }

TEST(PaintBrushTest, LinearGradientHoldsItsEndColoursBeyondBothPoints) {
  BufferCanvas canvas(24, 4);
  LGuiBrushGradientLinear brush(LPointTemplate<float>(5, 0), LPointTemplate<float>(15, 0), kRed, kBlue);
  LPaintSurface::FillRect(canvas.ctx(), brush, 0, 0, 20, 4);
  LImageBuffer& pixels = canvas.Finish();
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(At(pixels, x, 1), Bgra(kRed)) << x;
  for (int x = 15; x < 20; ++x) EXPECT_EQ(At(pixels, x, 2), Bgra(kBlue)) << x;
  // Between the points red must fall at each pixel while blue makes up the difference: pixel 6 is
  // a tenth along, near red 230 and blue 26. The tolerance takes up rounding.
  for (int x = 6; x < 15; ++x) {
    EXPECT_LT(At(pixels, x, 1).red, At(pixels, x - 1, 1).red) << x;
    EXPECT_NEAR(At(pixels, x, 1).red + At(pixels, x, 1).blue, 255, 2) << x;
  }
  EXPECT_NEAR(At(pixels, 10, 0).red, 128, 2);
  EXPECT_EQ(At(pixels, 20, 0), White());
}

TEST(PaintBrushTest, TwoColourRectangleGradientsStartExactlyAndStayInside) {
  const LGuiColorRef top(200, 40, 0), bottom(0, 40, 200);
  BufferCanvas canvas(8, 14);
  // The numbers are x, y, width and height: columns 2 to 5 and rows 2 to 11. Row 12 stays white
  // between this fill and the one-row fill in row 13.
  LPaintSurface::FillRectGradientVertical(canvas.ctx(), top, bottom, 2, 2, 4, 10);
  LPaintSurface::FillRectGradientHorizontal(canvas.ctx(), top, bottom, 0, 13, 8, 1);
  EXPECT_FALSE(canvas.ctx().antialias);
  LImageBuffer& pixels = canvas.Finish();
  // A mask row is 8 characters and a line feed, so this compares rows 0 and 1, just above the
  // gradient.
  EXPECT_EQ(Mask(pixels).substr(0, 9 * 2), "........\n........\n");
  EXPECT_EQ(At(pixels, 2, 2), LPixelColour(0, 40, 200, 255));
  EXPECT_EQ(At(pixels, 5, 2), LPixelColour(0, 40, 200, 255));
  EXPECT_EQ(At(pixels, 1, 5), White());
  EXPECT_EQ(At(pixels, 6, 5), White());
  EXPECT_EQ(At(pixels, 3, 12), White());
  // Row i of h shows the colour at i / h: the last row is one step short of the end colour.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(At(pixels, 3, 2 + i).red, 200 - 200 * i / 10.0, 2) << i;
  EXPECT_EQ(At(pixels, 0, 13), LPixelColour(0, 40, 200, 255));
  EXPECT_NEAR(At(pixels, 7, 13).blue, 200 * 7 / 8.0, 2);
}

TEST(PaintBrushTest, GradientBrushKeepsAtMostTwentyStops) {
  LGuiBrushGradientLinear brush(LPointTemplate<float>(0, 0), LPointTemplate<float>(40, 0), kRed, kBlue);
  // The constructor has already placed two stops, so 18 more reach the limit and the next is
  // refused.
  for (int i = 2; i < LGuiBrushGradientLinear::kMaxStops; ++i) EXPECT_TRUE(brush.AddStop(kGreen, 1));
  EXPECT_FALSE(brush.AddStop(kRed, 1));
  EXPECT_EQ(brush.GetStopCount(), 20);

  // A stored gradient may carry any number of stops.
  std::vector<LGuiBrushGradientLinear::Stop> many(64);
  // Even stops are red and odd ones blue, so stop 19, the last that can be kept, is blue at about
  // 0.30.
  for (size_t i = 0; i < many.size(); ++i) many[i] = {i % 2 ? kBlue : kRed, float(i) / 63};
  // False here means that the list was cut, not rejected: the first 20 stops are in place
  // afterwards.
  EXPECT_FALSE(brush.SetStops(many.data(), many.size()));
  EXPECT_EQ(brush.GetStopCount(), 20);
  EXPECT_FLOAT_EQ(brush.GetStop(19).position, 19.0f / 63);
  EXPECT_TRUE(brush.SetStops(many.data(), 3));
  EXPECT_EQ(brush.GetStopCount(), 3);
  // A null list with a count of zero is accepted and empties the brush.
  EXPECT_TRUE(brush.SetStops(nullptr, 0));
  EXPECT_EQ(brush.GetStopCount(), 0);

  BufferCanvas canvas(40, 2);
  brush.SetStops(many.data(), many.size());
  LPaintSurface::FillRect(canvas.ctx(), brush, 0, 0, 40, 2);
  // Past the twentieth stop the last one holds.
  EXPECT_EQ(At(canvas.Finish(), 39, 0), Bgra(kBlue));

  // The colour-list form is held to the slots too.
  std::vector<LGuiColorAlpha> colours(25, kGreen);
  std::vector<float> offsets(25, 0.5f);
  // Too many are cut and a negative count acts as zero: 25 gives 20 and -4 gives 0.
  for (int count : {25, 20, 3, 0, -4}) {
    brush.ChangeColor(colours.data(), offsets.data(), count);
    EXPECT_EQ(brush.GetStopCount(), std::clamp(count, 0, 20)) << count;
  }
}

TEST(PaintBrushTest, StopsInterpolateBetweenNeighboursAndShareAPositionAsAnEdge) {
  LGuiBrushGradientLinear brush(LPointTemplate<float>(0, 0), LPointTemplate<float>(20, 0), kRed, kGreen);
  LGuiBrushGradientLinear::Stop stops[4] = {{kRed, 0}, {kGreen, 0.5f}, {kBlue, 0.5f}, {kRed, 1}};
  ASSERT_TRUE(brush.SetStops(stops, 4));
  BufferCanvas canvas(20, 1);
  LPaintSurface::FillRect(canvas.ctx(), brush, 0, 0, 20, 1);
  LImageBuffer& pixels = canvas.Finish();
  // At the shared position the first of the two stops holds; just past it the second.
  EXPECT_EQ(At(pixels, 10, 0), Bgra(kGreen));
  // Pixel 11 is at 0.55, a tenth of the way from blue to red, so blue is near 230. Green must be
  // exactly zero, because the green stop belongs to the half before the edge.
  EXPECT_GT(At(pixels, 11, 0).blue, 200);
  EXPECT_EQ(At(pixels, 11, 0).green, 0);
  EXPECT_NEAR(At(pixels, 5, 0).red, 128, 3);
}

TEST(PaintBrushTest, ShapesThatOnlyApplyABrushUseItsColour) {
  LGuiBrushGradientLinear brush(LPointTemplate<float>(0, 0), LPointTemplate<float>(10, 0), kGreen, kBlue);
  BufferCanvas canvas(12, 12);
  LPaintSurface::FillRectangle(canvas.ctx(), LBoundingBox2T<float>(0, 0, 10, 4), brush);
  LPaintSurface::FillRoundedRect(canvas.ctx(), brush, 0, 6, 10, 12, 1);
  LImageBuffer& pixels = canvas.Finish();
  // A real gradient would be mostly blue this far along; the green is the brush's first colour,
  // applied flat.
  EXPECT_EQ(At(pixels, 9, 2), Bgra(kGreen));
  EXPECT_EQ(At(pixels, 8, 9), Bgra(kGreen));
}

TEST(PaintBrushTest, ASolidBrushMadeWithoutAColourFillsOpaqueBlack) {
  BufferCanvas canvas(6, 6);
  LPaintSurface::FillRect(canvas.ctx(), LGuiSolidBrush(kRed), 0, 0, 6, 6);  // the fill colour is red now
  // The default brush has to set black itself. If it left the fill colour alone, this square would
  // come out red.
  LPaintSurface::FillRect(canvas.ctx(), LGuiSolidBrush(), 1, 1, 4, 4);
  LImageBuffer& pixels = canvas.Finish();
  EXPECT_EQ(At(pixels, 2, 2), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(pixels, 0, 0), Bgra(kRed));
}

TEST(PaintBrushTest, EmptyGradientFillsDrawNothingAndLeaveTheStateAlone) {
  LGuiBrushGradientLinear brush(LPointTemplate<float>(0, 0), LPointTemplate<float>(10, 0), kGreen, kBlue);
  BufferCanvas canvas(10, 10);
  LPaintContext& ctx = canvas.ctx();
  platform::paint::AffineTransform before = ctx.target->GetCTM();
  LPaintSurface::FillRect(ctx, brush, 2.0f, 2.0f, 0.0f, 5.0f);
  LGraphicsPath empty;
  LPaintSurface::FillPath(ctx, brush, empty);
  LPaintSurface::DrawPath(ctx, brush, empty, 3);
  EXPECT_EQ(ctx.target->GetCTM(), before);
  std::string untouched;
  for (int y = 0; y < 10; ++y) untouched += "..........\n";
  // Reads the buffer before Finish, because drawing goes on below.
  EXPECT_EQ(Mask(canvas.buffer), untouched);
  // The clip is back to the whole picture.
  LPaintSurface::FillRect(ctx, LGuiColorRef(0, 0, 0), 0, 0, 10, 10);
  EXPECT_EQ(At(canvas.Finish(), 9, 9), LPixelColour(0, 0, 0, 255));
}

TEST(PaintBrushTest, LineStyleTable) {
  painttest::ViewCanvas view(4, 4);
  LPaintContext& ctx = view.ctx();
  const double w = 4;
  // Patterns are on and off lengths in multiples of the width. A cap other than 0 sticks out half
  // a width at both ends, so a dash gives up one width and the gap gains it: 3w on, w off becomes
  // 2w on, 2w off, and a dot shrinks to length 0.
  struct Case {
    LLineDashStyle dash;
    int cap;
    std::vector<double> pattern;
    // A phase of -w/2 starts the shortened dash half a width in, so that its cap reaches back to
    // the line's start: with w = 4 the dash runs from 2 to 10, and from 0 to 12 with caps. The
    // flat dotted line has phase w, which skips the first dot and opens with a gap.
    double phase;
  } cases[] = {
    {kLLineDashDash, 0, {3 * w, w}, 0},
    {kLLineDashDash, 1, {2 * w, 2 * w}, -w / 2},
    {kLLineDashDot, 0, {w, w}, w},
    {kLLineDashDot, 2, {0, 2 * w}, 0},
    {kLLineDashDashDot, 0, {3 * w, w, w, w}, 0},
    {kLLineDashDashDot, 2, {2 * w, 2 * w, 0, 2 * w}, -w / 2},
    {kLLineDashDashDotDot, 0, {3 * w, w, w, w, w, w}, 0},
    {kLLineDashDashDotDot, 1, {2 * w, 2 * w, 0, 2 * w, 0, 2 * w}, -w / 2},
    {kLLineDashSolid, 2, {}, 0},
  };
  // The cases share one target, so the solid one, coming last, must also clear the dashes set
  // before it.
  for (const Case& c : cases) {
    LLineStyle style(c.dash);
    style.lineCap = c.cap;
    LPaintSurface::ApplyLineStyle(ctx, float(w), &style);
    const platform::paint::StrokeStyle& applied = view.target->GetStrokeStyle();
    EXPECT_EQ(applied.dashes, c.pattern) << c.dash << " cap " << c.cap;
    if (!c.pattern.empty()) {
      EXPECT_DOUBLE_EQ(applied.dashPhase, c.phase) << c.dash << " cap " << c.cap;
    }
    EXPECT_DOUBLE_EQ(applied.width, w);
  }
  // A round dash cap rounds a flat line cap of a dashed line.
  LLineStyle dashCap(kLLineDashDash);
  // The two caps are numbered differently: 1 is round for dashCap but square for lineCap, where 2
  // is round.
  dashCap.dashCap = 1;
  LPaintSurface::ApplyLineStyle(ctx, float(w), &dashCap);
  EXPECT_EQ(view.target->GetStrokeStyle().cap, platform::paint::LineCap::kRound);
  EXPECT_EQ(view.target->GetStrokeStyle().dashes, (std::vector<double>{2 * w, 2 * w}));

  // Custom lengths count in line widths and at most 20 are kept, so 25 ones become 20 lengths of
  // 4.
  LSizedArray<float> lengths(25);
  for (size_t i = 0; i < 25; ++i) lengths[i] = 1;
  LLineStyle custom;
  custom.SetCustomDash(lengths);
  LPaintSurface::ApplyLineStyle(ctx, float(w), &custom);
  EXPECT_EQ(view.target->GetStrokeStyle().dashes, std::vector<double>(20, w));
  LSizedArray<float> two(2);
  two[0] = two[1] = 1;
  custom.SetCustomDash(two);
  custom.lineCap = 1;
  LPaintSurface::ApplyLineStyle(ctx, float(w), &custom);
  EXPECT_EQ(view.target->GetStrokeStyle().dashes, (std::vector<double>{0, 2 * w}));
  EXPECT_EQ(view.target->GetStrokeStyle().cap, platform::paint::LineCap::kSquare);

  LLineStyle joins;
  // The default join gives miters but does not take up this limit; the largest float is set
  // instead. The 4 counts once lineJoin is 3.
  joins.miterLimit = 4;
  LPaintSurface::ApplyLineStyle(ctx, 1, &joins);
  EXPECT_EQ(view.target->GetStrokeStyle().join, platform::paint::LineJoin::kMiter);
  EXPECT_FLOAT_EQ(float(view.target->GetStrokeStyle().miterLimit), 3.4028235e38f);
  joins.lineJoin = 3;
  LPaintSurface::ApplyLineStyle(ctx, 1, &joins);
  EXPECT_DOUBLE_EQ(view.target->GetStrokeStyle().miterLimit, 4);
  joins.lineJoin = 1;
  LPaintSurface::ApplyLineStyle(ctx, 1, &joins);
  EXPECT_EQ(view.target->GetStrokeStyle().join, platform::paint::LineJoin::kBevel);
  joins.lineJoin = 2;
  LPaintSurface::ApplyLineStyle(ctx, 1, &joins);
  EXPECT_EQ(view.target->GetStrokeStyle().join, platform::paint::LineJoin::kRound);
  // Without a style only the width changes.
  LPaintSurface::ApplyLineStyle(ctx, 7, nullptr);
  EXPECT_DOUBLE_EQ(view.target->GetStrokeStyle().width, 7);
  EXPECT_EQ(view.target->GetStrokeStyle().join, platform::paint::LineJoin::kRound);
}

TEST(PaintBrushTest, DottedLinesWithRoundCapsAreRoundDots) {
  BufferCanvas canvas(48, 12);
  LLineStyle dotted(kLLineDashDot);
  dotted.lineCap = 2;
  LPaintSurface::DrawLine(canvas.ctx(), 4, 5, 44, 5, LGuiSolidBrush(LGuiColorRef(0, 0, 0)), 4, &dotted);
  EXPECT_EQ(canvas.ctx().target->GetStrokeStyle().dashes.size(), 0u) << "the style is restored";
  LImageBuffer& pixels = canvas.Finish();
  const LPixelColour black(0, 0, 0, 255);
  // Dots of diameter 4 every 8 pixels from the start: each a disc, with gaps between.
  for (int centre = 4; centre <= 44; centre += 8) {
    EXPECT_EQ(At(pixels, centre, 5), black) << centre;
    EXPECT_EQ(At(pixels, centre, 6), black) << centre;
    EXPECT_EQ(At(pixels, centre, 8), White()) << centre;
    // One right and one up is 1.4 from the centre, inside the radius of 2; two right and two up is
    // 2.8, outside it.
    EXPECT_EQ(At(pixels, centre + 1, 4), black) << centre;
    EXPECT_EQ(At(pixels, centre + 2, 3), White()) << "a round corner at " << centre;
    // After the last dot, 44 + 4 = 48 would lie outside the 48-pixel canvas.
    if (centre < 44) {
      EXPECT_EQ(At(pixels, centre + 4, 5), White()) << centre;
    }
  }
  // Dashes with flat caps: 3 on, 1 off in widths.
  LLineStyle dashed(kLLineDashDash);
  BufferCanvas flat(40, 6);
  // From -0.5 to 39.5 is from the left edge of pixel 0 to the right edge of pixel 39, so flat
  // dashes end on whole pixels. Width 2 gives 6 on and 2 off, five times over 40 pixels.
  LPaintSurface::DrawLine(flat.ctx(), -0.5f, 2, 39.5f, 2, LGuiSolidBrush(LGuiColorRef(0, 0, 0)), 2, &dashed);
  std::string row = Mask(flat.Finish()).substr(2 * 41, 40);
  EXPECT_EQ(row, "######..######..######..######..######..");
}

TEST(PaintBrushTest, PathsWithGradientAndColours) {
  LGraphicsPath path;
  path.AddRectangle(2, 2, 16, 6);
  LGuiBrushGradientLinear brush(LPointTemplate<float>(2, 0), LPointTemplate<float>(18, 0), kRed, kBlue);
  BufferCanvas canvas(20, 20);
  LPaintSurface::FillPath(canvas.ctx(), brush, path);
  LGraphicsPath line;
  line.AddLine(2, 14, 18, 14);
  LPaintSurface::DrawPath(canvas.ctx(), brush, line, 3);
  // A single line encloses no area, so this green fill must leave the stroke in row 14 as it was.
  LPaintSurface::FillPath(canvas.ctx(), LGuiColorRef(0, 255, 0), line);
  EXPECT_FALSE(canvas.ctx().antialias);
  LImageBuffer& pixels = canvas.Finish();
  // Pixel 3 lies a sixteenth of the way along.
  EXPECT_NEAR(At(pixels, 3, 4).red, 239, 2);
  EXPECT_GT(At(pixels, 16, 4).blue, 200);
  EXPECT_EQ(At(pixels, 10, 1), White());
  EXPECT_NEAR(At(pixels, 3, 14).red, 239, 2);
  EXPECT_GT(At(pixels, 16, 14).blue, 200);
  EXPECT_EQ(At(pixels, 10, 11), White());
}

}  // namespace

/*
 * Draws shapes, lines, patterns and batches through the drawing surface and compares the result
 * with pixel masks worked out independently. ViewCanvas contexts start with antialiasing on, while
 * BufferCanvas ones draw with hard edges, so the choice of canvas is part of a case. A case draws
 * first, calls Finish, then reads pixels; a few read the buffer or the target's state earlier to
 * see what a call left behind. In a mask a dot is the background, white unless another colour is
 * passed, and a hash is anything else.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/gui/paint_line_batch.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"

namespace {

using painttest::At;
using painttest::BufferCanvas;
using painttest::Mask;
using painttest::ViewCanvas;

const LGuiColorRef kRed(255, 0, 0);
const LGuiColorRef kBlack(0, 0, 0);
const LGuiColorRef kBlue(0, 0, 255);

// Both corners are inclusive, so a fill at x = 2 of width 4 is expected as columns 2 to 5. Corners
// that lie outside the picture give a mask of dots alone.
std::string RectMask(int width, int height, int x0, int y0, int x1, int y1) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out += (x >= x0 && x <= x1 && y >= y0 && y <= y1) ? '#' : '.';
    out += '\n';
  }
  return out;
}

std::string FrameMask(int width, int height, int x0, int y0, int x1, int y1) {
  std::string out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      // This also holds outside the frame, along the extended lines of its sides, so it counts
      // only together with the inside test.
      bool edge = x == x0 || x == x1 || y == y0 || y == y1;
      out += inside && edge ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

TEST(PaintSurfaceTest, FillRectCoversExactlyItsPixelsOnViewsAndBuffers) {
  ViewCanvas view(10, 10);
  LPaintSurface::FillRect(view.ctx(), kRed, 2, 3, 4, 5);
  LImageBuffer& viewPixels = view.Finish();
  EXPECT_EQ(Mask(viewPixels), RectMask(10, 10, 2, 3, 5, 7));
  EXPECT_EQ(At(viewPixels, 2, 3), LPixelColour(0, 0, 255, 255));

  // The order of rows in memory must not show: the mask is the same for both layouts.
  for (bool bottomUp : {false, true}) {
    BufferCanvas canvas(10, 10, bottomUp);
    LPaintSurface::FillRect(canvas.ctx(), kRed, 2, 3, 4, 5);
    EXPECT_EQ(Mask(canvas.Finish()), RectMask(10, 10, 2, 3, 5, 7)) << "bottom-up " << bottomUp;
  }
}

// Many rectangles at once cover the pixels the same rectangles cover one by one, even with
// antialiasing on in the context.
TEST(PaintSurfaceTest, FillRectsCoversWhatEachFillRectCovers) {
  // Four rectangles as x, y, width and height; the last one has no width.
  const int rects[] = {2, 3, 4, 5, 0, 0, 1, 1, 7, 6, 3, 3, 4, 4, 0, 2};
  ViewCanvas one(12, 12), many(12, 12);
  for (int i = 0; i < 4; ++i)
    LPaintSurface::FillRect(one.ctx(), kRed, rects[4 * i], rects[4 * i + 1], rects[4 * i + 2], rects[4 * i + 3]);
  LPaintSurface::FillRects(many.ctx(), kRed, rects, 4);
  LPaintSurface::FillRects(many.ctx(), kRed, nullptr, 3);  // nothing to draw: no harm
  EXPECT_TRUE(many.ctx().antialias) << "put back after the fill";
  const std::string expected = Mask(one.Finish());
  EXPECT_EQ(Mask(many.Finish()), expected);
}

// The table pins the rule that a line's end moves 0.75 towards its start. A flat or steep line
// moves on its long axis alone: 10 by 3 keeps y at 3, while 4 by 8 moves on both. A line of no
// length moves back on both axes, from 5 to 4.25.
TEST(PaintSurfaceTest, LineEndsArePulledBackTowardsTheStart) {
  struct Case {
    int x1, y1, x2, y2;
    double ex, ey;
  } cases[] = {
    {0, 0, 10, 0, 9.25, 0},  {0, 0, 0, 10, 0, 9.25},   {0, 0, 10, 10, 9.25, 9.25}, {0, 0, 10, 3, 9.25, 3},
    {5, 5, 5, 5, 4.25, 4.25}, {10, 0, 0, 0, 0.75, 0}, {0, 10, 0, 0, 0, 0.75},     {0, 0, 4, 8, 3.25, 7.25},
  };
  for (const Case& c : cases) {
    platform::paint::PointF end = LPaintLineEnd(c.x1, c.y1, c.x2, c.y2);
    EXPECT_DOUBLE_EQ(end.x, c.ex) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(end.y, c.ey) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(PaintSurfaceTest, AntialiasedLineCoversUpToThePulledBackEnd) {
  ViewCanvas view(14, 5);
  LPaintSurface::SetBlackPen(view.ctx());
  LPaintSurface::DrawLine(view.ctx(), 0, 2, 10, 2);
  LImageBuffer& pixels = view.Finish();
  // The stroke runs from the centre of pixel 0 to a quarter before the centre of pixel 10.
  EXPECT_NEAR(At(pixels, 0, 2).red, 128, 3);
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(At(pixels, x, 2).red, 0) << x;
  // Pixel 9 spans 8.5 to 9.5 and the stroke stops at 9.25, so three quarters are covered and a
  // quarter of 255, about 64, remains. Pixel 0 is half covered for the same reason.
  EXPECT_NEAR(At(pixels, 9, 2).red, 64, 3);
  EXPECT_EQ(At(pixels, 10, 2).red, 255);
  EXPECT_EQ(At(pixels, 5, 1).red, 255);
  EXPECT_EQ(At(pixels, 5, 3).red, 255);
}

TEST(PaintSurfaceTest, FramesAndRectanglesAreAliasedOutlines) {
  {
    ViewCanvas view(10, 10);
    // DrawFrame takes a size: 5 wide from column 2 ends at column 6, and 4 high from row 3 ends at
    // row 6.
    LPaintSurface::DrawFrame(view.ctx(), LGuiSolidBrush(kBlack), 2, 3, 5, 4);
    EXPECT_TRUE(view.ctx().antialias);
    EXPECT_EQ(Mask(view.Finish()), FrameMask(10, 10, 2, 3, 6, 6));
  }
  {
    BufferCanvas canvas(10, 10);
    LPaintSurface::DrawFrame(canvas.ctx(), LGuiSolidBrush(kBlack), 2, 3, 5, 4);
    EXPECT_EQ(Mask(canvas.Finish()), FrameMask(10, 10, 2, 3, 6, 6));
  }
  std::string forwards, backwards;
  {
    BufferCanvas canvas(14, 14);
    LPaintSurface::SetBlackPen(canvas.ctx());
    // DrawRectangle takes two corners instead, and both belong to the outline. Swapping them, as
    // below, must not move it.
    LPaintSurface::DrawRectangle(canvas.ctx(), 5, 5, 10, 10);
    forwards = Mask(canvas.Finish());
  }
  {
    BufferCanvas canvas(14, 14);
    LPaintSurface::SetBlackPen(canvas.ctx());
    LPaintSurface::DrawRectangle(canvas.ctx(), 10, 10, 5, 5);
    backwards = Mask(canvas.Finish());
  }
  EXPECT_EQ(forwards, FrameMask(14, 14, 5, 5, 10, 10));
  EXPECT_EQ(backwards, forwards);
  // Of no width, the rectangle is its two vertical sides on top of each other, from pixel
  // centre to pixel centre: the lower end lies on the edge that does not count.
  BufferCanvas thin(14, 14);
  LPaintSurface::SetBlackPen(thin.ctx());
  LPaintSurface::DrawRectangle(thin.ctx(), 5, 5, 5, 9);
  EXPECT_EQ(Mask(thin.Finish()), RectMask(14, 14, 5, 5, 5, 8));
}

TEST(PaintSurfaceTest, AntialiasingIsRestoredAfterOperationsThatSwitchIt) {
  ViewCanvas view(20, 20);
  // The setting lives in two places, the context and its target. Both are switched off here, so
  // that a drawing call that puts back just one of them is noticed.
  view.ctx().antialias = false;
  view.target->SetShouldAntialias(false);
  LPaintSurface::DrawLineAA(view.ctx(), kBlack, 1, 1, 15, 9, 2);
  EXPECT_FALSE(view.ctx().antialias);
  EXPECT_FALSE(view.target->GetShouldAntialias());
  // The colour and width of DrawLineAA stay set.
  EXPECT_DOUBLE_EQ(view.target->GetStrokeStyle().width, 2);
  LPaintSurface::FillEllipseAA(view.ctx(), kBlue, 2, 2, 12, 12);
  EXPECT_FALSE(view.ctx().antialias);
}

TEST(PaintSurfaceTest, CheckerboardParityAndOffsets) {
  auto draw = [](int ox, int oy) {
    BufferCanvas canvas(20, 12);
    LPaintSurface::FillRectCheckerPattern(canvas.ctx(), 0, 0, 20, 12, 4, kBlack, kRed, ox, oy);
    // Black, the first colour, is passed as the background, so a hash marks the second colour.
    return Mask(canvas.Finish(), LPixelColour(0, 0, 0, 255));
  };
  // A pixel shows the second colour when its cell row and column, counted from the
  // offset, add up to an even number.
  auto reference = [](int ox, int oy) {
    std::string out;
    for (int y = 0; y < 12; ++y) {
      // With no offset pixel (0, 0) is in cell (0, 0), an even sum and so a hash; pixel (4, 0) is
      // in cell (1, 0), odd and so a dot.
      for (int x = 0; x < 20; ++x) out += ((x + ox) / 4 + (y + oy) / 4) % 2 == 0 ? '#' : '.';
      out += '\n';
    }
    return out;
  };
  for (auto [ox, oy] : {std::pair{0, 0}, {1, 0}, {0, 3}, {5, 2}, {4, 0}, {7, 7}}) {
    EXPECT_EQ(draw(ox, oy), reference(ox, oy)) << ox << "," << oy;
  }
  // The pattern repeats every two cells, 8 pixels, so a negative offset equals a positive one: -3
  // + 8 = 5 here and -11 + 16 = 5 below. The reference is asked for the positive value because C++
  // division rounds towards zero.
  EXPECT_EQ(draw(-3, 0), reference(5, 0));
  EXPECT_EQ(draw(0, -11), reference(0, 5));
  // An offset of one cell swaps the colours.
  std::string plain = draw(0, 0), swapped = draw(4, 0);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != '\n') {
      EXPECT_NE(plain[i], swapped[i]);
    }
  }
  // Cells are cut at the rectangle; a rectangle away from the origin keeps the pattern.
  BufferCanvas inset(12, 12);
  // Cells count from the rectangle's own corner, not the canvas origin. Pixel (8, 6) is 5 right of
  // and 4 below (3, 2), in cell (1, 1), so it shows the second colour; counted from the origin it
  // would be in cell (2, 1) and show the first.
  LPaintSurface::FillRectCheckerPattern(inset.ctx(), 3, 2, 6, 5, 4, kBlack, kRed, 0, 0);
  LImageBuffer& pixels = inset.Finish();
  EXPECT_EQ(At(pixels, 3, 2), LPixelColour(0, 0, 255, 255));
  EXPECT_EQ(At(pixels, 7, 2), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(pixels, 8, 6), LPixelColour(0, 0, 255, 255));
  EXPECT_EQ(At(pixels, 9, 6), painttest::White());
  EXPECT_EQ(At(pixels, 3, 7), painttest::White());
  // A cell of no size fills the first colour only.
  BufferCanvas flat(4, 4);
  LPaintSurface::FillRectCheckerPattern(flat.ctx(), 0, 0, 4, 4, 0, kBlack, kRed, 0, 0);
  // The corners at 9 lie outside the 4 by 4 picture, so the expected mask is all dots, that is,
  // all black.
  EXPECT_EQ(Mask(flat.Finish(), LPixelColour(0, 0, 0, 255)), RectMask(4, 4, 9, 9, 9, 9));
}

TEST(PaintSurfaceTest, ScaleModes) {
  using platform::paint::AffineTransform;
  BufferCanvas canvas(200, 100);
  canvas.surface().surfaceWidth = 200;
  canvas.surface().surfaceHeight = 100;
  LPaintContext& ctx = canvas.ctx();
  LPaintSurface& surface = canvas.surface();
  AffineTransform start = ctx.target->GetCTM();
  float outX = -1, outY = -1;
  // A zero scale is refused as a whole: the transform stays, and so do the outputs, which still
  // hold the -1 set above.
  surface.SetScale(ctx, 0, 2, outX, outY, LPaintSurface::kScaleKeepSeparate);
  EXPECT_EQ(ctx.target->GetCTM(), start);
  EXPECT_EQ(outX, -1);

  // Both axes shrink by 1/2, although 1/4 would be y's own factor.
  surface.SetScale(ctx, 2, 4, outX, outY, LPaintSurface::kScaleKeepUniform);
  AffineTransform m = ctx.target->GetCTM();
  EXPECT_DOUBLE_EQ(m.a, start.a * 0.5);
  EXPECT_DOUBLE_EQ(m.d, start.d * 0.5);
  // The outputs are the point (1, 1) taken through the transform as it was before the scaling.
  EXPECT_FLOAT_EQ(outX, float(start.a + start.c + start.tx));
  EXPECT_FLOAT_EQ(outY, float(start.b + start.d + start.ty));
  float sx, sy;
  surface.GetScale(ctx, sx, sy);
  // GetScale gives the inverse of the transform's factor, here in terms of the scaled matrix.
  EXPECT_FLOAT_EQ(sx, float(1 / m.a));

  ctx.target->ResetCTM(start);
  // The surface is 200 by 100, so 50 by 50 units would give factors 4 and 2. The uniform mode
  // takes the smaller for both axes; the separate mode below uses each. The y factor is negative
  // because the base transform flips y.
  surface.SetScaleFromLogicalExtents(ctx, 50, 50, outX, outY, LPaintSurface::kScaleResetUniform);
  m = ctx.target->GetCTM();
  EXPECT_EQ(m, (AffineTransform{2, 0, 0, -2, start.tx, start.ty - 1}));
  ctx.target->ResetCTM(start);
  surface.SetScaleFromLogicalExtents(ctx, 50, 50, outX, outY, LPaintSurface::kScaleResetSeparate);
  EXPECT_EQ(ctx.target->GetCTM(), (AffineTransform{4, 0, 0, -2, start.tx, start.ty - 1}));
  ctx.target->ResetCTM(start);
  surface.SetScaleFromLogicalExtents(ctx, 0, 50, outX, outY, LPaintSurface::kScaleResetSeparate);
  EXPECT_EQ(ctx.target->GetCTM(), start);
}

TEST(PaintSurfaceTest, TransformsAndTheirReset) {
  BufferCanvas canvas(20, 20);
  LPaintContext& ctx = canvas.ctx();
  {
    // The scope undoes the translation and the zero scaling at the closing brace. The fills after
    // it rely on that.
    LPaintSurfaceCTMRestoreScope scope(ctx);
    LPaintSurface::TransformTranslate(ctx, 5, 6);
    LPaintSurface::FillRect(ctx, kRed, 0, 0, 2, 2);
    LMatrix<float> scale;
    scale(0, 0) = 0;
    scale(1, 1) = 0;
    // A transform that squashes everything to nothing draws nothing, and the scope
    // still comes back.
    LPaintSurface::NativeTransform(ctx, scale);
    LPaintSurface::FillRect(ctx, kBlue, 0, 0, 2, 2);
  }
  LMatrix<float> twice;
  twice(0, 0) = 2;
  twice(1, 1) = 2;
  LPaintSurface::TransformReset(ctx, twice);
  LPaintSurface::FillRect(ctx, kBlack, 5, 0, 2, 1);
  LPaintSurface::NativeTransformReset(ctx);
  LPaintSurface::FillRect(ctx, kBlue, 0, 0, 1, 1);
  LImageBuffer& pixels = canvas.Finish();
  // Still red, so the blue fill made under the zero scaling left nothing here.
  EXPECT_EQ(At(pixels, 5, 6), LPixelColour(0, 0, 255, 255));
  EXPECT_EQ(At(pixels, 6, 7), LPixelColour(0, 0, 255, 255));
  EXPECT_EQ(At(pixels, 0, 0), LPixelColour(255, 0, 0, 255));
  // Scaled about the base transform, whose half-pixel stays in device pixels: the pixels
  // (5, 0) and (6, 0) become columns 10 to 13.
  EXPECT_EQ(At(pixels, 10, 0), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(pixels, 13, 0), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(pixels, 14, 0), painttest::White());
}

TEST(PaintSurfaceTest, RoundedBoxesRoundEveryCorner) {
  // Runs through the 16 combinations of the four flags. The corner pixels stay white in each, even
  // with no flag set, so the flags make no difference to them.
  for (int flags = 0; flags < 16; ++flags) {
    BufferCanvas canvas(20, 20);
    LPaintSurface::FillRoundedBox(canvas.ctx(), kRed, 2, 2, 14, 14, 5, flags & 1, flags & 2, flags & 4, flags & 8);
    LImageBuffer& pixels = canvas.Finish();
    for (auto [x, y] : {std::pair{2, 2}, {15, 2}, {15, 15}, {2, 15}}) EXPECT_EQ(At(pixels, x, y), painttest::White());
    EXPECT_EQ(At(pixels, 8, 8), LPixelColour(0, 0, 255, 255));
    EXPECT_EQ(At(pixels, 8, 2), LPixelColour(0, 0, 255, 255));
  }
}

TEST(PaintSurfaceTest, ClearWithoutAViewMakesTheUpdateRectangleTransparent) {
  BufferCanvas canvas(6, 6);
  canvas.ctx().updateX = 1;
  canvas.ctx().updateY = 2;
  canvas.ctx().updateWidth = 3;
  canvas.ctx().updateHeight = 2;
  LPaintSurface::Clear(canvas.ctx());
  LImageBuffer& pixels = canvas.Finish();
  // Transparent differs from white, so the cleared area shows as hashes: columns 1 to 3 and rows 2
  // to 3.
  EXPECT_EQ(Mask(pixels), RectMask(6, 6, 1, 2, 3, 3));
  EXPECT_EQ(At(pixels, 1, 2), LPixelColour(0, 0, 0, 0));
}

TEST(PaintSurfaceTest, LineBatchDrawsWhenFull) {
  BufferCanvas canvas(40, 30);
  LDrawMultiLines batch(canvas.surface(), canvas.ctx(), kBlack);
  // One short of the 1000 lines at which the batch draws by itself. The lines are vertical and go
  // over the 40 columns again and again.
  for (int i = 0; i < 999; ++i) batch.Add(i % 40, 0, i % 40, 20);
  EXPECT_EQ(batch.GetCount(), 999u);
  // The buffer is read without Finish to show that nothing has been drawn while the batch fills.
  EXPECT_EQ(At(canvas.buffer, 3, 5), painttest::White());
  batch.Add(0, 25, 10, 25);
  EXPECT_EQ(batch.GetCount(), 0u);
  EXPECT_EQ(At(canvas.buffer, 3, 5), LPixelColour(0, 0, 0, 255));
  // Each segment ends half a pixel short: the last row and column stay.
  EXPECT_EQ(At(canvas.buffer, 3, 19), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(canvas.buffer, 3, 20), painttest::White());
  EXPECT_EQ(At(canvas.buffer, 9, 25), LPixelColour(0, 0, 0, 255));
  // Drawing an empty batch is allowed and leaves the count at zero.
  batch.DrawAndClear();
  EXPECT_EQ(batch.GetCount(), 0u);
}

TEST(PaintSurfaceTest, PolylinesAndPolygons) {
  BufferCanvas canvas(20, 20);
  LPaintSurface::SetBlackPen(canvas.ctx());
  const LPoint corner[3] = {LPoint(2, 2), LPoint(12, 2), LPoint(12, 12)};
  LPaintSurface::DrawLines(canvas.ctx(), corner, 3);
  LPaintSurface::DrawLines(canvas.ctx(), corner, 0);
  const LPointTemplate<float> triangle[3] = {{2.4f, 14.4f}, {8.6f, 14.4f}, {2.4f, 18.6f}};
  LPaintSurface::FillPolygonAA(canvas.ctx(), kRed, triangle, 3);
  LImageBuffer& pixels = canvas.Finish();
  EXPECT_EQ(At(pixels, 7, 2), LPixelColour(0, 0, 0, 255));
  EXPECT_EQ(At(pixels, 12, 7), LPixelColour(0, 0, 0, 255));
  // The end of the last segment is pulled back, so the pixel of the final point stays white.
  EXPECT_EQ(At(pixels, 12, 12), painttest::White());
  // Although the triangle's edges are antialiased, this pixel lies wholly inside and must be pure
  // red.
  EXPECT_EQ(At(pixels, 4, 15), LPixelColour(0, 0, 255, 255));
}

TEST(PaintSurfaceTest, SmallHelpers) {
  RECT none = LRectFromBoundingBox(LBoundingBox2T<int>(5, 5, 4, 9));
  // The values are combined with a bitwise or, which is zero only if all four are zero. The box
  // has its right side at 4, left of its left side at 5, and so gives an empty rectangle.
  EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
  RECT box = LRectFromBoundingBox(LBoundingBox2T<int>(1, 2, 3, 4));
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 4);

  ViewCanvas view(30, 20);
  view.ctx().updateWidth = 17.9f;
  view.ctx().updateHeight = 11.2f;
  LPaintContextPrepaint prepaint(view.ctx());
  int w = 0, h = 0;
  // Fractions are dropped, not rounded: 17.9 becomes 17.
  prepaint.GetClientAreaDimensions(w, h);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 11);
  EXPECT_EQ(prepaint.view, nullptr);
  EXPECT_EQ(prepaint.target, view.ctx().target);

  LGuiPen pen = LGuiDashPen(kRed, 3);
  // Changing the colour must keep the pen's dashes and width.
  pen.ChangeColor(kBlue);
  EXPECT_TRUE(pen.dashed);
  EXPECT_EQ(pen.width, 3);
  EXPECT_EQ(pen.color.GetBlue(), 255);
  LPaintSurface::SetPen(view.ctx(), pen);
  EXPECT_EQ(view.target->GetStrokeStyle().dashes, (std::vector<double>{3, 2}));
  // Puts the stroke back to solid, opaque black, not to whatever was set before the pen.
  LPaintSurface::UnsetPen(view.ctx(), pen);
  EXPECT_TRUE(view.target->GetStrokeStyle().dashes.empty());
  EXPECT_EQ(view.target->GetStrokeColor(), (platform::paint::Color{0, 0, 0, 1}));
}

}  // namespace

/*
 * Draws one fixed 320 by 240 picture through the painting layer into memory, saves it as a PNG and
 * compares the pixels with a stored reference image. The drawing is split into rows, each at its
 * own height, so a difference can be traced to the calls of one row. A small share of pixels may
 * differ, which absorbs changes in edge shading but not a moved or missing shape.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "llib/gui/graphics_path.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_line_batch.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"
#include "platform/paint/picture.h"
#include "testsupport/test_support.h"

namespace {

namespace fs = std::filesystem;

// The sheet: every kind of shape, fill, gradient and line style of the surface on one
// picture, drawn as a view paints (antialiasing on) except where an operation says.
void DrawSheet(LPaintContext& ctx, LPaintSurface& surface) {
  const LGuiColorRef black(0, 0, 0), white(255, 255, 255), red(220, 40, 40), blue(40, 80, 220),
      green(40, 170, 90), orange(240, 150, 30), grey(200, 200, 200), dark(60, 60, 70);
  LPaintSurface::FillRect(ctx, white, 0, 0, 320, 240);
  // Row 1: checkerboard, fills, frames, rounded boxes, a focus rectangle.
  LPaintSurface::FillRectCheckerPattern(ctx, 8, 8, 48, 40, 8, grey, white, 3, 5);
  LPaintSurface::FillRect(ctx, red, 64, 8, 24, 18);
  // Overlaps the red box in x 76 to 88 and y 18 to 26, so the half-transparent blue is blended
  // over both red and white.
  LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(blue, 128)), 76, 18, 24, 18);
  LPaintSurface::DrawFrame(ctx, LGuiSolidBrush(black), 108, 8, 30, 28);
  LPaintSurface::SetPen(ctx, LGuiSolidPen(green, 1));
  // The pen set just before stays in the context and is what this call draws with. The last two
  // numbers are the right and bottom edges, unlike the width and height of FillRect: 146 + 176
  // would leave the sheet.
  LPaintSurface::DrawRectangle(ctx, 146, 8, 176, 36);
  LPaintSurface::SetPen(ctx, LGuiSolidPen(dark, 2));
  LPaintSurface::DrawRoundedRectangle(ctx, 184, 8, 224, 40, 8);
  LPaintSurface::FillRoundedBox(ctx, orange, 232, 8, 36, 30, 9, true, false, true, false);
  LPaintSurface::DrawFrameAA(ctx, blue, 276, 8, 36, 30, 3);

  // Row 2: ellipses, polygons, a triangle, antialiased lines.
  LPaintSurface::FillEllipseAA(ctx, green, 8, 56, 56, 96);
  LPaintSurface::DrawEllipseAA(ctx, red, 64, 56, 112, 96, 3);
  LPaintSurface::DrawEllipse(ctx, 120, 58, 40, 36, LGuiSolidBrush(LGuiColorAlpha(blue, 160)), 5, nullptr);
  // The outline crosses itself, so whether the middle of the star is filled depends on the fill
  // rule, and the reference fixes that too.
  const LPointTemplate<float> star[5] = {{188, 56}, {200, 94}, {168, 70}, {208, 70}, {176, 94}};
  LPaintSurface::FillPolygonAA(ctx, orange, star, 5);
  LPaintSurface::FillTriangle(ctx, LGuiSolidBrush(dark), 216, 94, 236, 56, 256, 94);
  const LPointTemplate<float> wave[6] = {{264, 90}, {272, 60}, {282, 88}, {292, 62}, {302, 86}, {312, 64}};
  LPaintSurface::DrawLinesAA(ctx, blue, wave, 6, 2);

  // Row 3: the dash styles, flat and round, and a custom pattern.
  const LLineDashStyle styles[5] = {kLLineDashSolid, kLLineDashDash, kLLineDashDot, kLLineDashDashDot,
                                    kLLineDashDashDotDot};
  for (int i = 0; i < 5; ++i) {
    LLineStyle flat(styles[i]);
    LLineStyle round(styles[i]);
    round.lineCap = 2;
    float y = 108.0f + i * 9;
    LPaintSurface::DrawLine(ctx, 8, y, 150, y, LGuiSolidBrush(dark), 3, &flat);
    LPaintSurface::DrawLine(ctx, 166, y, 308, y, LGuiSolidBrush(red), 3, &round);
  }
  LSizedArray<float> pattern(4);
  pattern[0] = 4;
  pattern[1] = 1;
  pattern[2] = 1;
  pattern[3] = 1;
  LLineStyle custom;
  custom.SetCustomDash(pattern);
  custom.lineCap = 1;
  LPaintSurface::DrawLine(ctx, 8, 156, 308, 156, LGuiSolidBrush(green), 2, &custom);

  // Row 4: gradients, a gradient path, pictures.
  LPaintSurface::FillRectGradientVertical(ctx, blue, white, 8, 166, 48, 66);
  LPaintSurface::FillRectGradientHorizontal(ctx, red, orange, 64, 166, 60, 30);
  LGuiBrushGradientLinear rainbow(LPointTemplate<float>(64, 0), LPointTemplate<float>(124, 0), LGuiColorAlpha(red, 255),
                                  LGuiColorAlpha(blue, 255));
  // These four stops take the place of the two colours given above. Over the 60 units from x 64 to
  // 124, orange falls at about 83.8 and green at about 103.6.
  LGuiBrushGradientLinear::Stop stops[4] = {{LGuiColorAlpha(red, 255), 0},
                                            {LGuiColorAlpha(orange, 255), 0.33f},
                                            {LGuiColorAlpha(green, 255), 0.66f},
                                            {LGuiColorAlpha(blue, 255), 1}};
  rainbow.SetStops(stops, 4);
  LPaintSurface::FillRect(ctx, rainbow, 63.5f, 201.5f, 60.0f, 30.0f);
  LGraphicsPath arc;
  arc.AddArc(136, 170, 60, 60, 150, 240);
  LGuiBrushGradientLinear fade(LPointTemplate<float>(136, 0), LPointTemplate<float>(196, 0), LGuiColorAlpha(green, 255),
                               LGuiColorAlpha(blue, 255));
  LPaintSurface::DrawPath(ctx, fade, arc, 6);
  LGraphicsPath box;
  // Centred on (166, 200) like the arc, whose bounding box is 136 to 196 by 170 to 230.
  box.AddRectangle(150, 186, 32, 28);
  LPaintSurface::FillPath(ctx, LGuiColorRef(250, 210, 60), box);
  LPaintSurface::DrawPath(ctx, LGuiColor(dark), box, 1);

  LImageBuffer quadrants(LImageFormat(LPF_B8G8R8A8, 8, 8));
  // Opposite quadrants share a colour: (1, 1) and (6, 6) get the first, (1, 6) and (6, 1) the
  // second. Mirroring the picture along one axis swaps the colours, so an upside-down draw is
  // noticed.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      quadrants.GetPictureRowAs<LPixelColour>(y)[x] = (x < 4) == (y < 4) ? LPixelColour(40, 40, 220, 255)
                                                                            : LPixelColour(240, 240, 240, 255);
  LGuiImage picture;
  picture.SetFromImageBuffer(quadrants, false);
  picture.Draw(ctx.target, 206, 166, 32, 32);
  LPaintSurface::DrawAlphaBlendingImage(ctx, picture, 244, 166, 32, 32, true, 110);
  // The middle 4 by 4 pixels hold a 2 by 2 corner of each quadrant, stretched here to 70 by 30.
  picture.DrawSubImage(ctx.target, 206, 202, 70, 30, 2, 2, 4, 4);
  LDrawMultiLines ticks(surface, ctx, dark);
  // The step of 3 alternates even and odd x, so long and short ticks alternate: 284 ends at y 190,
  // 287 at 180. They are only queued here and drawn by DrawAndClear.
  for (int x = 284; x < 316; x += 3) ticks.Add(x, 166, x, x % 2 ? 180 : 190);
  ticks.DrawAndClear();
}

// After a failed load the buffer comes back as it was constructed; the caller checks IsValid
// before reading pixels.
LImageBuffer Load(const std::string& path) {
  LGuiJPG image;
  LImageBuffer pixels;
  if (image.LoadFromFileFullPath(path.c_str())) image.GetImageBuffer(pixels);
  return pixels;
}

TEST(PaintTestSheetTest, SheetMatchesTheStoredReference) {
  painttest::ViewCanvas view(320, 240);
  LPaintSurface surface;
  DrawSheet(view.ctx(), surface);
  // Finish ends the context and the target before the pixels are read. The result refers to the
  // buffer inside view, which therefore has to stay alive to the end of the test.
  LImageBuffer& sheet = view.Finish();
  LGuiImage drawn;
  ASSERT_TRUE(drawn.SetFromImageBuffer(sheet, true));
  std::string artifact = qmtest::ArtifactsFolder() + "/paint_test_sheet.png";
  // Written before the comparison, so the picture is there to look at when the comparison fails.
  ASSERT_TRUE(platform::paint::SavePicturePNG(drawn.GetPicture(), artifact.c_str()));
  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", artifact}).out, "320 240");

  // Resolved against the working directory, so the test must run from the folder that contains
  // testdata.
  std::string reference = fs::absolute("testdata/paint_test_sheet.png").string();
  // QM_UPDATE_REFERENCES=1 stores the sheet as the new reference, to be looked at first.
  if (getenv("QM_UPDATE_REFERENCES")) fs::copy_file(artifact, reference, fs::copy_options::overwrite_existing);
  LImageBuffer expected = Load(reference);
  ASSERT_TRUE(expected.IsValid()) << reference;
  // The loops below index both buffers up to 320 by 240, so a reference of another size has to
  // stop the test here.
  ASSERT_EQ(expected.GetWidth(), 320);
  ASSERT_EQ(expected.GetHeight(), 240);
  // Antialiased edges may shift by a shade between library versions; shapes may not.
  int differing = 0, worst = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      LPixelColour a = painttest::At(sheet, x, y), b = painttest::At(expected, x, y);
      // The largest difference of the three colour channels counts; alpha is not compared.
      // Differences of 10, 30 and 0 give 30, which is over the limit, while exactly 24 still
      // passes.
      int d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
      worst = std::max(worst, d);
      if (d > 24) ++differing;
    }
  }
  // Integer division allows 153 of the 76800 pixels to differ. The worst difference is only
  // reported and does not decide the result.
  EXPECT_LE(differing, 320 * 240 / 500) << "see " << artifact << " (worst difference " << worst << ")";
}

}  // namespace

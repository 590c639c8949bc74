// The outline worked out from the text's coverage against the exact band on straight edges,
// and against the glyphs stroked with a round pen for real text.
#include "engine/text_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kBlue(0, 0, 255);

LImageBuffer Transparent(int w, int h) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h));
  image.Clear(LPixelColour(0, 0, 0, 0));
  return image;
}

const uint8_t* PixelAt(const LImageBuffer& image, int x, int y) {
  return image.GetPictureRow(y) + x * 4;
}

TEST(TextOutline, AStraightEdgeGetsTheExactBand) {
  // A block of whole pixels from column 10 on: the band reaches width / 2 to either side.
  struct Case {
    float width;
    int column;
    int alpha, textShare;  // of 255: the pixel's alpha and how much of it is the text's
  } cases[] = {
      {1.5f, 8, 0, 0},   {1.5f, 9, 191, 0},    {1.5f, 10, 255, 64}, {1.5f, 11, 255, 255},
      {2.0f, 8, 0, 0},   {2.0f, 9, 255, 0},    {2.0f, 10, 255, 0},  {2.0f, 11, 255, 255},
      {2.5f, 8, 64, 0},  {2.5f, 9, 255, 0},    {2.5f, 10, 255, 0},  {2.5f, 11, 255, 191},
      {1.0f, 9, 128, 0}, {1.0f, 10, 255, 128},
  };
  LImageBuffer mask = Transparent(40, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 10; x < 40; ++x) mask.GetPictureRow(y)[x * 4 + 3] = 255;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.column));
    LImageBuffer layer = Transparent(40, 12);
    ASSERT_TRUE(QMDrawOutlinedCoverage(mask, layer, kRed, kBlue, c.width, 1));
    const uint8_t* p = PixelAt(layer, c.column, 6);
    EXPECT_NEAR(p[3], c.alpha, 1);
    // Premultiplied: red is the text's part, blue the outline's.
    EXPECT_NEAR(p[2], c.textShare, 1);
    EXPECT_NEAR(p[0], c.alpha - c.textShare, 1);
    EXPECT_EQ(p[1], 0);
  }
  // Half the opacity halves every pixel.
  LImageBuffer half = Transparent(40, 12);
  ASSERT_TRUE(QMDrawOutlinedCoverage(mask, half, kRed, kBlue, 1.5f, 0.5f));
  EXPECT_NEAR(PixelAt(half, 9, 6)[3], 96, 1);
  EXPECT_NEAR(PixelAt(half, 20, 6)[3], 128, 1);
}

TEST(TextOutline, RefusesWhatItCannotDrawAndLeavesTheLayerAlone) {
  LImageBuffer mask = Transparent(8, 8);
  mask.GetPictureRow(4)[4 * 4 + 3] = 255;
  LImageBuffer other = Transparent(9, 8), yuv(LImageFormat(LPF_YUV420P, 8, 8));
  struct Case {
    const char* name;
    LImageBuffer* layer;
    float width;
  } cases[] = {{"another size", &other, 1.5f},
               {"no BGRA", &yuv, 1.5f},
               {"no width", nullptr, 0},
               {"too wide", nullptr, 3},
               {"not a number", nullptr, std::nanf("")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LImageBuffer same = Transparent(8, 8);
    LImageBuffer& layer = c.layer ? *c.layer : same;
    EXPECT_FALSE(QMDrawOutlinedCoverage(mask, layer, kWhite, kBlack, c.width, 1));
    if (!c.layer) EXPECT_EQ(PixelAt(same, 4, 4)[3], 0);
  }
}

class TextOutlineAgainstTheStroke : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }

  // Stroked, or (outline of no colour) the same outlines filled alone.
  static LImageBuffer Draw(const char* text, int size, const LGuiColorRef& colour,
                           const LGuiColorRef& border, float width, bool stroked, int w, int h) {
    LImageBuffer image = Transparent(w, h);
    LImageBufferPainterDirect painter(image);
    LPaintContext& ctx = painter.GetContext();
    EXPECT_TRUE(ctx.target);
    if (!ctx.target) return image;
    LGuiFont font(size, 400, 32, false, false, "Arial", false);
    font.outlined = true;
    ctx.textOutlineWidth = width;
    ctx.SetTextColor(colour);
    ctx.SetTextOutlineColor(border);
    if (!stroked) ctx.textOutlineColor = LGuiColorAlpha(0, 0, 0, 0);
    ctx.SetFont(font);
    LPaintSurface::_DrawText(ctx, text, 0, 0, w, h, kLAlignCenterX, kLAlignTop, kLTextWrap,
                             kLTextNoTrimming, true);
    return image;
  }
  static LImageBuffer DrawPlain(const char* text, int size, int w, int h) {
    LImageBuffer image = Transparent(w, h);
    LImageBufferPainterDirect painter(image);
    LPaintContext& ctx = painter.GetContext();
    EXPECT_TRUE(ctx.target);
    if (!ctx.target) return image;
    ctx.SetTextColor(kWhite);
    ctx.SetFont(LGuiFont(size, 400, 32, false, false, "Arial", false));
    LPaintSurface::_DrawText(ctx, text, 0, 0, w, h, kLAlignCenterX, kLAlignTop, kLTextWrap,
                             kLTextNoTrimming, true);
    return image;
  }
};

TEST_F(TextOutlineAgainstTheStroke, RealTextLooksAsTheStrokedGlyphs) {
  // Text at least twice as thick as the outline matches closely; below that the stroke
  // leaves even less of the text's colour inside than the band worked out from the nearest
  // edge alone.
  struct Case {
    const char* text;
    int size;
    float width;
    LGuiColorRef colour, border;
    double mean, far;
  } cases[] = {
      {"Subtitle number 1234 of the long film", 57, 1.5f, kWhite, kBlack, 7, 0.02},
      {"and its second line, a little longer", 57, 1.5f, kRed, kBlue, 7, 0.02},
      {"Qumara @ 0.5 % WMg", 18, 1.5f, kWhite, kBlack, 20, 0.08},
      {"Gently rounded ovals, e.g. OQSC", 120, 2.5f, kWhite, kBlue, 4, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int w = c.size * 24, h = c.size * 2;
    const LImageBuffer stroked = Draw(c.text, c.size, c.colour, c.border, c.width, true, w, h);
    // From the same outlines filled (the band alone differs), and from the glyphs drawn as
    // plain text, as the text overlay draws them: placed by their own rasterising, a
    // fraction of a pixel off, so only the whole must agree.
    for (const bool plain : {false, true}) {
      SCOPED_TRACE(plain ? "plain text" : "outlines filled");
      const LImageBuffer mask = plain ? DrawPlain(c.text, c.size, w, h)
                                      : Draw(c.text, c.size, kWhite, kBlack, c.width, false, w, h);
      LImageBuffer ours = Transparent(w, h);
      ASSERT_TRUE(QMDrawOutlinedCoverage(mask, ours, c.colour, c.border, c.width, 1));
      // Each pixel matched within its neighbours (an edge off by a fraction of a pixel is
      // no fault); the ink, and the outline's share of it, must agree as a whole.
      double inkTheirs = 0, inkOurs = 0, ringTheirs = 0, ringOurs = 0, sum = 0;
      long inked = 0, far = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint8_t* a = PixelAt(stroked, x, y);
          const uint8_t* b = PixelAt(ours, x, y);
          inkTheirs += a[3];
          inkOurs += b[3];
          // Every text colour here is full red and no outline colour has red.
          ringTheirs += a[3] - a[2];
          ringOurs += b[3] - b[2];
          if (b[3] == 0) continue;
          ++inked;
          int nearest = 255;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
              const uint8_t* n = PixelAt(stroked, x + dx, y + dy);
              int worst = 0;
              for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(n[i] - b[i]));
              nearest = std::min(nearest, worst);
            }
          }
          sum += nearest;
          far += nearest > 64;
        }
      }
      ASSERT_GT(inked, 100);
      const double mean = sum / double(inked), farShare = double(far) / double(inked);
      std::printf("%s%s: mean %.2f, far %.4f, ink %.4f, ring %.4f\n", c.text,
                  plain ? " (plain)" : "", mean, farShare, inkOurs / inkTheirs,
                  ringOurs / ringTheirs);
      if (!plain) {
        EXPECT_LT(mean, c.mean);
        EXPECT_LT(farShare, c.far);
      }
      EXPECT_NEAR(inkOurs / inkTheirs, 1.0, 0.05) << "as much ink";
      EXPECT_NEAR(ringOurs / ringTheirs, 1.0, 0.06) << "as much outline";
    }
  }
}

}  // namespace

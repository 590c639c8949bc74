/*
 * Measures and draws text through the drawing surface and checks sizes, the extent of the ink and
 * exact colours. The fixture pins the fonts first, since the results depend on the glyphs. Cases
 * then compare one result with another, such as two lines against twice one line, more often than
 * with fixed numbers. WithFont sets a canvas's font and hands back its context, so a later call on
 * the same canvas changes the font for earlier references too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "llib/gui/font_test_support.h"
#include "llib/gui/measure_text.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/paint_text_batch.h"
#include "llib/gui/text_layout_manager.h"
#include "llib/gui/window.h"

namespace {

using painttest::At;
using painttest::ViewCanvas;
using painttest::White;

// Starts inside out, with the left and top huge and the right and bottom at -1, so that the first
// matching pixel sets all four sides through min and max. A box that met no pixel keeps right at
// -1, which is how IsEmpty knows it.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool IsEmpty() const { return right < 0; }
  bool operator==(const Box&) const = default;
};

// Lets a failed comparison print the corners instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// The pixels that differ from white, and those that match a colour.
template <typename Match>
Box Bounds(const LImageBuffer& buffer, Match match) {
  Box box;
  for (int y = 0; y < buffer.GetHeight(); ++y)
    for (int x = 0; x < buffer.GetWidth(); ++x)
      if (match(At(buffer, x, y))) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

Box Ink(const LImageBuffer& buffer) {
  return Bounds(buffer, [](LPixelColour c) { return !(c == White()); });
}

// Counts the pixels that are not white, faint antialiased edges included.
int InkCount(const LImageBuffer& buffer) {
  int n = 0;
  for (int y = 0; y < buffer.GetHeight(); ++y)
    for (int x = 0; x < buffer.GetWidth(); ++x) n += !(At(buffer, x, y) == White());
  return n;
}

class TextLayoutTest : public testing::Test {
protected:
  // If the fonts cannot be pinned, the fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }
  static LGuiFont Face(float size, const char* face = "DejaVu Sans") {
    return LGuiFont(size, false, false, false, face);
  }
  // The context belongs to the canvas, so the canvas must outlive the returned reference.
  static LPaintContext& WithFont(ViewCanvas& canvas, const LGuiFont& font) {
    canvas.ctx().SetFont(font);
    return canvas.ctx();
  }
};

TEST_F(TextLayoutTest, MeasuresLinesFromLineFeedsWrapWidthsAndSmallSizes) {
  ViewCanvas canvas(10, 10);
  LPaintContext& ctx = WithFont(canvas, Face(20));
  // Starting at -1 shows that the call writes zeros instead of leaving the values alone.
  int w = -1, h = -1;
  LPaintSurface::_MeasureText(ctx, "", 0, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  LPaintSurface::_MeasureText(ctx, nullptr, 0, w, h);
  EXPECT_EQ(h, 0);
  int lineW = 0, line = 0;
  LPaintSurface::_MeasureText(ctx, "a", 0, lineW, line);
  EXPECT_GT(line, 15);
  LPaintSurface::_MeasureText(ctx, "a\nb", 0, w, h);
  // Heights are rounded up, so the two can differ by one: a line of 18.3 reports 19, twice that is
  // 38, but two lines of 36.6 report 37.
  EXPECT_NEAR(h, 2 * line, 1);
  LPaintSurface::_MeasureText(ctx, "a\r\nb", 0, w, h);
  EXPECT_NEAR(h, 2 * line, 1) << "CR LF is one break";
  // Wrapped at a width, the widest line stays within it.
  const char* words = "one two three four five six";
  LPaintSurface::_MeasureText(ctx, words, 0, w, h);
  int oneLine = w;
  LPaintSurface::_MeasureText(ctx, words, 80, w, h);
  EXPECT_LE(w, 80);
  EXPECT_GE(h, 3 * line - 1);
  EXPECT_LT(w, oneLine);

  // A 4-point font is laid out at 40 points and shown at a tenth.
  LDrawTextFormat format;
  LBoundingBox2T<float> box(0, 0, 0, 0);
  float w4, h4, w40, h40;
  LPaintSurface::MeasureText(WithFont(canvas, Face(4)), w4, h4, "Hello", box, format);
  LPaintSurface::MeasureText(WithFont(canvas, Face(40)), w40, h40, "Hello", box, format);
  EXPECT_NEAR(w4, w40 / 10, 1e-3);
  EXPECT_NEAR(h4, h40 / 10, 1e-3);
  float w6, h6;
  LPaintSurface::MeasureText(WithFont(canvas, Face(6)), w6, h6, "Hello", box, format);
  EXPECT_GT(w6, w4);

  // The first bytes only.
  float wPart, hPart, wHel, hHel;
  // The calls above went through the same context and left it at size 6, so the font is set again
  // before measuring.
  ctx.SetFont(Face(20));
  ctx.MeasureTextGenericTypographic(wPart, hPart, "Hello", 3, box, format);
  LPaintSurface::MeasureText(ctx, wHel, hHel, "Hel", box, format);
  EXPECT_FLOAT_EQ(wPart, wHel);
}

TEST_F(TextLayoutTest, TrimmingCutsTheLastVisibleLineAndKeepsLineBreaksOut) {
  ViewCanvas canvas(10, 10);
  LPaintContext& ctx = WithFont(canvas, Face(20));
  // An ellipsis on a single line. In this format a line feed does not start a new line, whereas in
  // the default format below even a lone carriage return does.
  LDrawTextFormat trimmed{kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextTrimEllipsis};
  LDrawTextFormat plain;
  LBoundingBox2T<float> wide(0, 0, 400, 100);
  float w, h, lineW, line;
  LPaintSurface::MeasureText(ctx, lineW, line, "ab", wide, plain);
  LPaintSurface::MeasureText(ctx, w, h, "ab\ncd", wide, trimmed);
  EXPECT_FLOAT_EQ(h, line) << "not broken at the line feed";
  LPaintSurface::MeasureText(ctx, w, h, "ab\rcd", wide, plain);
  EXPECT_FLOAT_EQ(h, 2 * line);
  // Cut to the box with an ellipsis.
  LBoundingBox2T<float> narrow(0, 0, 60, 100);
  LPaintSurface::MeasureText(ctx, w, h, "A long label that does not fit", narrow, trimmed);
  // One pixel of slack over the box's 60. The lower bound shows that text was kept and not cut
  // away entirely.
  EXPECT_LE(w, 61);
  EXPECT_GT(w, 30);
}

TEST_F(TextLayoutTest, AWrappedTextInABoxOneLineHighShowsOneLineEndingInAnEllipsis) {
  const char* text = "WWW WWW WWW";
  const int boxW = 90;
  int lineH = 0;
  // Also fills lineH, which is 0 until the first call has run, so the checks that use it come
  // after the drawing.
  auto draw = [&](int32_t wrapping, int32_t trimming) {
    ViewCanvas canvas(200, 100);
    LPaintContext& ctx = WithFont(canvas, Face(20));
    int w = 0;
    LPaintSurface::_MeasureText(ctx, "W", 0, w, lineH);
    LPaintSurface::DrawText(ctx, text, 10, 10, boxW, lineH, kLAlignLeft, kLAlignTop, wrapping,
                            trimming);
    // Finish returns a reference into the canvas, which ends with the lambda, so the picture is
    // moved out. Returning the reference itself would leave it dangling.
    return std::move(canvas.Finish());
  };
  LImageBuffer trimmedWrapped = draw(kLTextWrap, kLTextTrimEllipsis);
  LImageBuffer trimmedOneLine = draw(kLTextNoWrap, kLTextTrimEllipsis);
  LImageBuffer firstLine = draw(kLTextWrap, kLTextNoTrimming);
  Box ink = Ink(trimmedWrapped);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.top, 10);
  EXPECT_LT(ink.bottom, 10 + lineH);
  EXPECT_LT(ink.right, 10 + boxW);
  // The rest of the text went onto the line and was cut: as the same text on one line.
  EXPECT_EQ(painttest::Mask(trimmedWrapped), painttest::Mask(trimmedOneLine));
  EXPECT_GT(ink.right, Ink(firstLine).right + 5) << "the ellipsis follows the first line's text";
}

TEST_F(TextLayoutTest, ALeftOverhangIsShiftedIntoTheBox) {
  ViewCanvas measuring(10, 10);
  LPaintSurfaceTextLayoutManager layout(WithFont(measuring, Face(60)), "j");
  ASSERT_TRUE(layout.Create(100, 100, kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming));
  // A condition on the font, not on the code under test: without an overhang to the left there
  // would be nothing to shift.
  ASSERT_LT(layout.GetLeftX(), -1) << "the face's j no longer reaches left of its origin";
  auto draw = [&](int boxW) {
    ViewCanvas canvas(120, 120);
    LPaintSurface::DrawText(WithFont(canvas, Face(60)), "j", 20, 10, boxW, boxW, kLAlignLeft,
                            kLAlignTop, kLTextNoWrap, kLTextNoTrimming);
    return std::move(canvas.Finish());
  };
  LImageBuffer boxed = draw(100);
  LImageBuffer free = draw(0);  // no box: no clip and no shift
  EXPECT_LT(Ink(free).left, 20);
  EXPECT_GE(Ink(boxed).left, 20);
  // Equal counts mean that the glyph moved as a whole; had the box clipped it, pixels would be
  // missing.
  EXPECT_EQ(InkCount(boxed), InkCount(free)) << "the whole glyph shows";
}

TEST_F(TextLayoutTest, AnOpaqueBackgroundIsOnePixelLargerThanTheTextAllRound) {
  ViewCanvas canvas(160, 80);
  LGuiFont font = Face(20);
  font.opaqueBackground = true;
  font.backgroundColor = LGuiColorAlpha(255, 0, 0, 255);
  LPaintContext& ctx = WithFont(canvas, font);
  int w = 0, h = 0;
  LPaintSurface::_MeasureText(ctx, "Hello", 0, w, h);
  LPaintSurface::DrawText(ctx, "Hello", 20, 30, 0, 0, kLAlignLeft, kLAlignTop, kLTextNoWrap,
                          kLTextNoTrimming);
  // Without the flag the same call draws no background.
  LPaintSurface::_DrawText(ctx, "Hello", 20, 60, 0, 0, kLAlignLeft, kLAlignTop, kLTextNoWrap,
                           kLTextNoTrimming, true);
  LImageBuffer& pixels = canvas.Finish();
  Box red = Bounds(pixels, [](LPixelColour c) { return c == LPixelColour(0, 0, 255, 255); });
  // The text takes up columns 20 to 19 + w, and the background adds one on either side: with w =
  // 50 the text ends at column 69 and the red at 70. The box is inclusive, so 20 + w is the last
  // red column.
  EXPECT_EQ(red, (Box{19, 29, 20 + w, 30 + h}));
  EXPECT_GT(Ink(pixels).bottom, 60) << "the second text was drawn";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
  struct Case {
    int32_t alignX, alignY;
  };
  ViewCanvas measuring(10, 10);
  int w = 0, h = 0;
  LPaintSurface::_MeasureText(WithFont(measuring, Face(20)), "Mid", 0, w, h);
  for (Case c : {Case{kLAlignLeft, kLAlignTop}, Case{kLAlignCenterX, kLAlignCenterY},
                 Case{kLAlignRight, kLAlignBottom}}) {
    ViewCanvas canvas(200, 100);
    LPaintSurface::DrawText(WithFont(canvas, Face(20)), "Mid", 0, 0, 200, 100, c.alignX, c.alignY,
                            kLTextNoWrap, kLTextNoTrimming);
    Box ink = Ink(canvas.Finish());
    int centreX = (ink.left + ink.right) / 2, centreY = (ink.top + ink.bottom) / 2;
    // The expected middle of the text in a 200-pixel box: with w = 36 that is 18, 100 or 182.
    int wantX = c.alignX == kLAlignLeft ? w / 2 : c.alignX == kLAlignCenterX ? 100 : 200 - w / 2;
    int wantY = c.alignY == kLAlignTop ? h / 2 : c.alignY == kLAlignCenterY ? 50 : 100 - h / 2;
    // The tolerances are there because the ink does not fill the measured line evenly, least of
    // all in height.
    EXPECT_NEAR(centreX, wantX, 4) << c.alignX;
    EXPECT_NEAR(centreY, wantY, 6) << c.alignY;
  }
}

TEST_F(TextLayoutTest, TextTakesTheContextsColoursAndOutline) {
  ViewCanvas canvas(200, 60);
  LPaintContext& ctx = canvas.ctx();
  // The colour is set before the font on purpose: the text must still come out blue, so setting a
  // font keeps the context's text colour.
  ctx.SetTextColor(LGuiColorRef(0, 0, 255));
  ctx.SetFont(Face(40));
  LPaintSurface::DrawText(ctx, "l", 10, 5, 0, 0, kLAlignLeft, kLAlignTop, kLTextNoWrap,
                          kLTextNoTrimming);
  LGuiSolidBrush fill(LGuiColorRef(0, 255, 0)), outline(LGuiColorRef(255, 0, 0));
  LDrawTextFormat format;
  LPaintSurface::DrawTextGenericTypographicOutline(ctx, "O", LBoundingBox2T<float>(100, 5, 190, 55),
                                                   format, outline, fill, 2);
  LImageBuffer& pixels = canvas.Finish();
  // Counts exact matches in columns x0 up to but not including x1, which keeps the two texts apart
  // at column 100. Blended edge pixels do not count.
  auto count = [&](LPixelColour want, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < pixels.GetHeight(); ++y)
      for (int x = x0; x < x1; ++x) n += At(pixels, x, y) == want;
    return n;
  };
  const LPixelColour blue(255, 0, 0, 255), green(0, 255, 0, 255), red(0, 0, 255, 255);
  EXPECT_GT(count(blue, 0, 100), 20);
  EXPECT_GT(count(red, 100, 200), 20) << "stroked";
  EXPECT_GT(count(green, 100, 200), 5) << "filled";
  EXPECT_EQ(count(red, 0, 100), 0);
}

TEST_F(TextLayoutTest, ContextsKeepThePreviousFont) {
  ViewCanvas canvas(10, 10);
  LPaintContext& ctx = canvas.ctx();
  EXPECT_FLOAT_EQ(ctx.font.GetSizef(), 14);
  // Font colours hold 16 bits per channel with the 8-bit value in the upper byte: 255 becomes
  // 0xFF00, and 128 becomes 0x8000 below.
  EXPECT_EQ(ctx.font.backgroundColor.red, 0xFF00);
  ctx.SetTextColor(LGuiColorRef(0, 128, 0));
  LFontAttributes attributes;
  std::strcpy(attributes.faceName, "Liberation Sans");
  attributes.size = 30;
  attributes.flags = LFontAttributes::kBold | LFontAttributes::kItalic;
  ctx.SetFont(attributes);
  EXPECT_STREQ(ctx.font.GetFaceName(), "Liberation Sans");
  EXPECT_TRUE(ctx.font.IsBold() && ctx.font.IsItalic() && !ctx.font.IsUnderlined());
  // The green set before the font change is still there, although the attributes carried no
  // colour.
  EXPECT_EQ(ctx.font.GetColor().green, 0x8000);
  EXPECT_FLOAT_EQ(ctx.previousFont.GetSizef(), 14);
  ctx.SetTextColor(LGuiColorRef(255, 0, 0));
  // Brings back the size of 14 but keeps the red set just before.
  ctx.RestoreDefaultFont(LGuiFont());
  EXPECT_FLOAT_EQ(ctx.font.GetSizef(), 14);
  EXPECT_EQ(ctx.font.GetColor().red, 0xFF00);
  LPaintContextPrepaint prepaint(ctx);
  EXPECT_FLOAT_EQ(prepaint.font.GetSizef(), 14);
}

TEST_F(TextLayoutTest, TextBatchesDrawWhenFullAndMeasurersNeedNoWindow) {
  ViewCanvas canvas(400, 200);
  LPaintContext& ctx = WithFont(canvas, Face(10));
  LDrawMultiText batch(ctx);
  // One short of the 40 texts at which the batch draws by itself; the next Add empties it.
  for (int i = 0; i < 39; ++i)
    batch.Add("00:00:00 and then some more characters", 10 * (i % 8), 20 * (i / 8));
  EXPECT_EQ(batch.GetCount(), 39u);
  batch.Add("last", 300, 150);
  EXPECT_EQ(batch.GetCount(), 0u);
  EXPECT_FALSE(Ink(canvas.Finish()).IsEmpty());

  // There is no window to take a font from, so the font comes in with the call. The result must
  // equal that of the drawing surface.
  QMMeasureText measure(nullptr, Face(20));
  SIZE size;
  measure.Measure("Hello", size);
  ViewCanvas other(10, 10);
  int w = 0, h = 0;
  LPaintSurface::_MeasureText(WithFont(other, Face(20)), "Hello", 0, w, h);
  EXPECT_EQ(size.cx, w);
  EXPECT_EQ(size.cy, h);
}

TEST_F(TextLayoutTest, ControlsMeasureAsPaintedTextDoes) {
  const char* text = "Export the whole sequence";
  char system[260];
  LGuiFont::GetSystemFontName(system);
  // The system font is looked up once per process, and an earlier test of the process may
  // have changed the application's font after that: controls measure in the latter.
  QFont font{QString::fromUtf8(system)};
  font.setPixelSize(LGuiFont::GetSystemFontSize());
  // The application's font is shared by the whole process. It is put back right after the two
  // measurements and before the checks, so that later tests do not inherit it.
  const QFont before = QApplication::font();
  QApplication::setFont(font);
  int control = LWindow::MeasureStaticTextWidthPixels(text);
  int controlHeight = LWindow::MeasureStaticTextHeightPixels(text, 0);
  QApplication::setFont(before);
  ViewCanvas canvas(10, 10);
  LPaintContext& ctx = WithFont(canvas, Face(float(LGuiFont::GetSystemFontSize()), system));
  int w = 0, h = 0;
  LPaintSurface::_MeasureText(ctx, text, 0, w, h);
  EXPECT_EQ(control, w);
  EXPECT_EQ(controlHeight, h);
}

// Worker threads draw text with contexts of their own, as image painters on frames do.
TEST_F(TextLayoutTest, ThreadsDrawTextWithTheirOwnContexts) {
  // Builds a canvas, context and font for each call, so the threads share none of these. It
  // captures nothing; WithFont and Face are static and need no fixture object.
  auto draw = [] {
    ViewCanvas canvas(160, 40);
    LPaintSurface::DrawText(WithFont(canvas, Face(16)), "Title 00:01", 4, 4, 150, 30, kLAlignLeft, kLAlignTop,
                            kLTextNoWrap, kLTextTrimEllipsis);
    return painttest::Mask(canvas.Finish());
  };
  std::string expected = draw();
  // Sized before the threads start, so the references they hold stay valid, and each thread writes
  // to a string of its own.
  std::vector<std::string> masks(3);
  std::vector<std::thread> threads;
  for (std::string& mask : masks)
    threads.emplace_back([&mask, &draw] {
      // Repeated to give the threads time to overlap. The last of the five pictures is the one
      // that is compared.
      for (int i = 0; i < 5; ++i) mask = draw();
    });
  // Joining comes before the comparison, since until then a thread may still be writing its mask.
  for (std::thread& t : threads) t.join();
  for (const std::string& mask : masks) EXPECT_EQ(mask, expected);
}

}  // namespace

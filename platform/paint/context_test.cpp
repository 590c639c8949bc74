/*
 * Checks the drawing context by painting small shapes and reading pixels back, and checks path
 * outlines and arcs by their geometry alone. Bitmap ties a context to a white pixel buffer whose
 * rows are addressed in memory order, so expected rows depend on whether the top or the bottom is
 * stored first. Other tests draw over a QPainter on a QImage, and the last compares the quick way
 * of stroking straight segments with a plain fill of their outline.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/paint/context.h"
#include "platform/paint/context_qt.h"
#include "platform/paint/path_qt.h"
#include "testsupport/test_support.h"

namespace {

using namespace platform::paint;

// A small BGRA bitmap in memory, rows top first unless bottom-up.
struct Bitmap {
  // The context draws straight into pixels, so the vector must not be resized while it lives.
  // Declared last, context is destroyed before the memory it uses.
  Bitmap(int w, int h, bool bottomUp = false) : width(w), height(h), pixels(size_t(w) * h, 0xFFFFFFFFu) {
    context = Context::CreateOverPixels(reinterpret_cast<uint8_t*>(pixels.data()), w, h, w * 4,
                                        PixelLayout::kBGRAPremultiplied, bottomUp);
  }
  // Row counts in memory: user y 0 is row height - 1 in a top-first bitmap and row 0 in a
  // bottom-up one.
  uint32_t MemoryAt(int x, int row) const { return pixels[size_t(row) * width + x]; }
  std::string Rows() const {
    std::string out;
    for (int row = 0; row < height; ++row) {
      // Any change from opaque white shows as '#', so this tells coverage but not colour.
      for (int x = 0; x < width; ++x) out += MemoryAt(x, row) == 0xFFFFFFFFu ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  int width, height;
  std::vector<uint32_t> pixels;
  std::unique_ptr<Context> context;
};

const Color kRed{1, 0, 0, 1};

TEST(PaintContextTest, DeviceSpaceStartsAtTheBottomLeft) {
  Bitmap top(4, 3), bottom(4, 3, true);
  for (Bitmap* b : {&top, &bottom}) {
    b->context->SetFillColor(kRed);
    b->context->FillRect({0, 0, 1, 1});
  }
  EXPECT_EQ(top.MemoryAt(0, 2), 0xFFFF0000u) << "the last row in memory is the bottom";
  EXPECT_EQ(bottom.MemoryAt(0, 0), 0xFFFF0000u) << "a bottom-up bitmap stores the bottom first";
  EXPECT_EQ(Context::CreateOverPixels(nullptr, 4, 4, 16, PixelLayout::kBGRAPremultiplied), nullptr);
  std::vector<uint32_t> few(4);
  // Four pixels need 16 bytes a row, so a stride of 8 is refused.
  EXPECT_EQ(Context::CreateOverPixels(reinterpret_cast<uint8_t*>(few.data()), 4, 1, 8,
                                      PixelLayout::kBGRAPremultiplied),
            nullptr);
  // The size fits here; the layout alone is the reason for null.
  EXPECT_EQ(Context::CreateOverPixels(reinterpret_cast<uint8_t*>(few.data()), 1, 1, 4, PixelLayout::kBGR), nullptr);
}

TEST(PaintContextTest, AliasedEdgesThroughPixelCentresCountAtTheGreaterSide) {
  // Centres at 0.5, 1.5 ...: the rectangle from 0.5 to 2.5 takes the pixels whose centres
  // are 1.5 and 2.5, in x and in y, for either storage order.
  for (bool bottomUp : {false, true}) {
    Bitmap b(4, 4, bottomUp);
    b.context->SetShouldAntialias(false);
    b.context->SetFillColor(kRed);
    b.context->FillRect({0.5, 0.5, 2, 2});
    // User rows 1 and 2 of 4 are memory rows 1 and 2 in both orders, hence equal strings.
    std::string expected = bottomUp ? "....\n.##.\n.##.\n....\n" : "....\n.##.\n.##.\n....\n";
    EXPECT_EQ(b.Rows(), expected);
    Bitmap s(4, 4, bottomUp);
    s.context->SetShouldAntialias(false);
    s.context->SetStrokeColor(kRed);
    s.context->SetLineWidth(1);
    // Horizontal line along y = 1: covers 0.5 to 1.5, the row whose centre is 1.5.
    const PointF line[2] = {{0, 1}, {4, 1}};
    s.context->StrokeLineSegments(line, 2);
    // User row 1 is memory row 1 bottom-up, but 4 - 1 - 1 = 2 when the top comes first.
    EXPECT_EQ(s.Rows(), bottomUp ? "....\n####\n....\n....\n" : "....\n....\n####\n....\n");
  }
}

TEST(PaintContextTest, StateIsSavedAndRestored) {
  Bitmap b(8, 8);
  Context& c = *b.context;
  c.SetFillColor(kRed);
  c.SaveGState();
  c.TranslateCTM(4, 0);
  c.ClipToRect({0, 0, 2, 2});
  c.SetFillColor({0, 0, 1, 1});
  c.SetAlpha(0.5);
  c.RestoreGState();
  // One restore more than there were saves: it must leave both state and painter as they are.
  c.RestoreGState();
  EXPECT_EQ(c.GetCTM(), AffineTransform());
  EXPECT_EQ(c.GetFillColor(), kRed);
  c.FillRect({0, 0, 8, 8});
  // This pixel lies outside the clip set above, which covered x 4 to 6 and y 0 to 2, so it turns
  // red only if the clip was undone.
  EXPECT_EQ(b.MemoryAt(7, 0), 0xFFFF0000u) << "clip and alpha are gone";
  // A transform that cannot be inverted draws nothing.
  c.ConcatCTM({0, 0, 0, 0, 1, 1});
  c.SetFillColor({0, 0, 1, 1});
  c.FillRect({0, 0, 8, 8});
  // Still red: with determinant 0 the blue fill is skipped.
  EXPECT_EQ(b.MemoryAt(3, 3), 0xFFFF0000u);
}

TEST(PaintContextTest, GradientsWithAndWithoutExtension) {
  const GradientStop stops[2] = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  Bitmap extended(16, 1), bounded(16, 1);
  // The ends lie on the centres of pixels 4 and 12, so those two must show the pure end colours.
  extended.context->DrawAxialGradient({4.5, 0}, {12.5, 0}, stops, 2, true, true);
  bounded.context->DrawAxialGradient({4.5, 0}, {12.5, 0}, stops, 2, false, false);
  EXPECT_EQ(extended.MemoryAt(0, 0), 0xFFFF0000u);
  EXPECT_EQ(extended.MemoryAt(4, 0), 0xFFFF0000u);
  EXPECT_EQ(extended.MemoryAt(15, 0), 0xFF0000FFu);
  EXPECT_EQ(bounded.MemoryAt(3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(bounded.MemoryAt(4, 0), 0xFFFF0000u) << "a centre on the start line is inside";
  EXPECT_EQ(bounded.MemoryAt(12, 0), 0xFF0000FFu);
  EXPECT_EQ(bounded.MemoryAt(13, 0), 0xFFFFFFFFu);
}

TEST(PaintContextTest, DashesWithZeroLengthsDrawTheirCaps) {
  Path line;
  line.MoveTo({0, 0});
  line.LineTo({20, 0});
  StrokeStyle style;
  style.width = 2;
  style.cap = LineCap::kSquare;
  style.dashes = {0, 5};
  Path outline = line.CreateStrokedCopy(style);
  // Width 2 with square caps makes each dot a square reaching 1 to either side of 0, 5, 10 and so
  // on; 2.5 falls in the gap from 1 to 4.
  for (double x : {0.0, 5.0, 10.0, 15.0, 20.0}) EXPECT_TRUE(outline.ContainsPoint({x + 0.5, 0.5}, FillRule::kWinding)) << x;
  EXPECT_FALSE(outline.ContainsPoint({2.5, 0}, FillRule::kWinding));
  style.cap = LineCap::kButt;
  EXPECT_TRUE(line.CreateStrokedCopy(style).IsEmpty()) << "flat dots of no length are nothing";
  // The phase shifts the pattern along the line.
  style.dashes = {4, 4};
  // Starting 2 into the pattern leaves a dash from 0 to 2, a gap to 6 and the next dash to 10.
  style.dashPhase = 2;
  Path shifted = line.CreateStrokedCopy(style);
  EXPECT_TRUE(shifted.ContainsPoint({1, 0}, FillRule::kWinding));
  EXPECT_FALSE(shifted.ContainsPoint({3, 0}, FillRule::kWinding));
  EXPECT_TRUE(shifted.ContainsPoint({7, 0}, FillRule::kWinding));
}

TEST(PaintContextTest, ArcsToPointTouchBothLines) {
  Path p;
  p.MoveTo({0, 0});
  p.AddArcToPoint({10, 0}, {10, 10}, 4);
  ASSERT_GE(p.GetElementCount(), 3u);
  EXPECT_EQ(p.GetElement(1).type, Path::ElementType::kLineTo);
  // At a right angle the arc touches each line one radius from the corner: 10 - 4 = 6 on the
  // first, y 4 on the second.
  EXPECT_NEAR(p.GetElement(1).points[0].x, 6, 1e-9);
  PointF end = p.GetCurrentPoint();
  EXPECT_NEAR(end.x, 10, 1e-9);
  EXPECT_NEAR(end.y, 4, 1e-9);
  Path straight;
  straight.MoveTo({0, 0});
  straight.AddArcToPoint({5, 0}, {10, 0}, 3);
  // Points in one line leave no corner to round, so only a line to the first point is added.
  EXPECT_EQ(straight.GetCurrentPoint(), (PointF{5, 0}));
  Path circle;
  // 7 radians exceed a full turn of about 6.283; carried on, the arc would end near x 1.51 instead
  // of 2.
  circle.AddArc({0, 0}, 2, 0, 7, false);
  EXPECT_NEAR(circle.GetCurrentPoint().x, 2, 1e-9) << "more than a turn is one whole circle";
}

TEST(PaintContextTest, ContextOverAPainterDrawsInViewCoordinatesAndRestoresIt) {
  QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(2, 1);
  painter.setPen(QPen(Qt::green, 3));
  {
    // The inner scope ends the context, whose destructor gives the painter its state back before
    // the checks below.
    std::unique_ptr<Context> c = CreateContextOverPainter(painter, 8, 5);
    ASSERT_TRUE(c);
    c->SetFillColor(kRed);
    c->FillRect({0, 0, 1, 1});
  }
  EXPECT_EQ(painter.transform().dx(), 2);
  EXPECT_EQ(painter.pen().width(), 3);
  painter.end();
  // User (0, 0) is the view's top left corner, which the painter's translation puts at pixel (2,
  // 1).
  EXPECT_EQ(image.pixel(2, 1), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(1, 1), 0xFFFFFFFFu);
}

TEST(PaintContextTest, PicturesAreCopiesAndSaveAsPNG) {
  Bitmap b(3, 2);
  b.context->SetFillColor(kRed);
  b.context->FillRect({0, 0, 3, 1});
  Picture snapshot = b.context->CreatePicture();
  // Paints the top row as well; a snapshot sharing the bitmap's memory would show it.
  b.context->FillRect({0, 0, 3, 2});
  std::vector<uint8_t> bgra(3 * 2 * 4);
  ASSERT_TRUE(snapshot.CopyToBGRA(bgra.data(), 12));
  EXPECT_EQ(bgra[0], 255) << "the top row stayed white in the snapshot";
  // Rows are 12 bytes long and bytes go blue, green, red, alpha, so 12 + 2 is the red of the lower
  // left pixel.
  EXPECT_EQ(bgra[12 + 2], 255);
  EXPECT_EQ(bgra[12 + 0], 0);
  EXPECT_FALSE(snapshot.CopyToBGRA(bgra.data(), 4));
  EXPECT_TRUE(Picture::FromPixels(bgra.data(), 3, 2, 8, PixelLayout::kBGRA).IsNull());
  qmtest::TempDir dir;
  ASSERT_TRUE(SavePicturePNG(snapshot, dir.file("s.png").c_str()));
  // Another program reads the size back, so the file is not judged by the code that wrote it.
  qmtest::ToolResult info = qmtest::RunTool({"identify", "-format", "%w %h", dir.file("s.png")});
  EXPECT_EQ(info.out, "3 2");
}

}  // namespace

namespace {

TEST(PaintContextDashGuardTest, APatternFarFinerThanItsPathIsDrawnSolid) {
  Path line;
  line.MoveTo({0, 0});
  line.LineTo({1e6, 0});
  StrokeStyle style;
  // Dashing this line would take 1e6 / 2e-6 = 5e11 dashes; the limit on elements below shows that
  // they are not made.
  style.dashes = {1e-6, 1e-6};
  Path outline = line.CreateStrokedCopy(style);
  EXPECT_TRUE(outline.ContainsPoint({5e5, 0.25}, FillRule::kWinding));
  EXPECT_LT(outline.GetElementCount(), 100u);
}

}  // namespace

namespace {

struct Segment {
  double x1, y1, x2, y2;
};

struct StrokeCase {
  const char* name;
  std::vector<Segment> segments;
  double width;
  LineCap cap;
  Color colour;
  // The answer expected from StrokeAxisSegments; false means the stroke has to go through the
  // general outline.
  bool rectangles;  // drawn as plain rectangles
};

// Strokes of separate straight segments come out as the general outline would draw them.
TEST(PaintContextTest, AxisSegmentStrokesMatchTheirOutline) {
  const Color kBlue{0.2, 0.3, 0.9, 1}, kHalfBlue{0.2, 0.3, 0.9, 0.5};
  const std::vector<Segment> wave{{3, 10, 3, 14.5}, {4, 8, 4, 17.5}, {5, 12, 5, 12.5}, {2, 12, 29.5, 12}};
  std::vector<Segment> columns{{0, 12, 31, 12}};
  // With the long line this makes 31 segments across 31 pixels, enough for several bands, so a
  // seam between two fills would show in the translucent colour.
  for (int x = 1; x < 31; ++x) columns.push_back({double(x), 12.0 - x % 7, double(x), 12.5 + x % 5});
  const StrokeCase cases[] = {
      {"waveform columns", wave, 1, LineCap::kButt, kBlue, true},
      {"more columns than one fill takes", columns, 1, LineCap::kButt, kHalfBlue, true},
      {"wide square caps", {{4, 4, 20, 4}, {10, 2, 10, 20}}, 3, LineCap::kSquare, kBlue, true},
      {"translucent crossing", {{4, 4, 20, 4}, {10, 2, 10, 20}}, 2, LineCap::kButt, kHalfBlue, true},
      {"a slanted line", {{2, 2, 20, 17}}, 1.5, LineCap::kButt, kBlue, false},
      {"a point", {{6, 6, 6, 6}}, 2, LineCap::kSquare, kBlue, false},
      {"round caps", {{4, 4, 20, 4}}, 2, LineCap::kRound, kBlue, false},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QPainterPath qpath;
    for (const Segment& s : c.segments) {
      qpath.moveTo(s.x1, s.y1);
      qpath.lineTo(s.x2, s.y2);
    }
    StrokeStyle style;
    style.width = c.width;
    style.cap = c.cap;
    std::vector<QRectF> rects;
    // Checked apart from the pixels, which should match either way and so cannot tell which way
    // was taken.
    EXPECT_EQ(StrokeAxisSegments(qpath, style, rects), c.rectangles);

    QImage drawn(32, 24, QImage::Format_ARGB32_Premultiplied), outline(drawn.size(), drawn.format());
    drawn.fill(Qt::white);
    outline.fill(Qt::white);
    {
      QPainter painter(&drawn);
      // Such a context starts with its origin at the top left, so the same coordinates serve for
      // the reference drawn by the bare painter.
      std::unique_ptr<Context> context = CreateContextOverPainter(painter, 32, 24);
      ASSERT_TRUE(context);
      context->SetStrokeColor(c.colour);
      context->SetLineWidth(c.width);
      context->SetLineCap(c.cap);
      for (const Segment& s : c.segments) {
        context->MoveToPoint(s.x1, s.y1);
        context->AddLineToPoint(s.x2, s.y2);
      }
      context->StrokePath();
    }
    {
      QPainter painter(&outline);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.fillPath(StrokeOutline(qpath, style),
                       QColor::fromRgbF(float(c.colour.red), float(c.colour.green), float(c.colour.blue), float(c.colour.alpha)));
    }
    int worst = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        QRgb a = drawn.pixel(x, y), b = outline.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    // Allows for rounding only. Half-blue over white gives red 153 when laid once and 102 when
    // laid twice, so a crossing blended twice would be off by 51.
    EXPECT_LE(worst, 2);
  }
}

}  // namespace

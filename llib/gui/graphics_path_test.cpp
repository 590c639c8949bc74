#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "llib/gui/graphics_path.h"

namespace {

using P = LPointTemplate<float>;
using platform::paint::Path;

std::vector<LPathSegmentType> Types(const LGraphicsPath& path) {
  std::vector<LPathSegmentType> out;
  for (LGraphicsPathConstIterator it(path); it.IsValid(); it.Next()) out.push_back(it.GetSegmentType());
  return out;
}

std::vector<Path::ElementType> Elements(const Path& path) {
  std::vector<Path::ElementType> out;
  for (size_t i = 0; i < path.GetElementCount(); ++i) out.push_back(path.GetElement(i).type);
  return out;
}

size_t CurveCount(const LGraphicsPath& path) {
  size_t n = 0;
  for (LGraphicsPathConstIterator it(path); it.IsValid(); it.Next())
    if (it.GetSegmentType() == kLPathSegmentBezier) ++n;
  return n;
}

TEST(GraphicsPathTest, FiguresAndTheirSegments) {
  LGraphicsPath path;
  path.LineTo(3, 4);
  EXPECT_EQ(Types(path), std::vector<LPathSegmentType>{kLPathSegmentStart});
  EXPECT_EQ(Elements(path.CreateCGPath()), std::vector<Path::ElementType>{Path::ElementType::kMoveTo});
  EXPECT_TRUE(path.IsFigureOpen());

  // An open figure is ended without closing; each rectangle is a closed figure.
  path.AddRectangle(0, 0, 10, 10);
  path.AddRectangle(20, 0, 5, 5);
  EXPECT_EQ(Types(path), (std::vector<LPathSegmentType>{kLPathSegmentStart, kLPathSegmentStart, kLPathSegmentPolyline,
                                                        kLPathSegmentClose, kLPathSegmentStart, kLPathSegmentPolyline,
                                                        kLPathSegmentClose}));
  EXPECT_FALSE(path.IsFigureOpen());

  path.Reset();
  const P one[1] = {P(1, 1)};
  path.AddLines(one, 1);
  EXPECT_TRUE(Types(path).empty());
  const P three[3] = {P(1, 1), P(2, 2), P(3, 1)};
  path.AddLines(three, 3);
  EXPECT_EQ(Types(path), (std::vector<LPathSegmentType>{kLPathSegmentStart, kLPathSegmentPolyline}));
  LGraphicsPathConstIterator it(path);
  it.Next();
  EXPECT_EQ(it.GetPointCount(), 2u);
  EXPECT_EQ(it.GetPoints()[1], P(3, 1));
  path.AddLine(5, 5, 6, 6);
  EXPECT_EQ(Types(path).back(), kLPathSegmentPolyline);
  path.EndFigure(false);
  path.AddLine(5, 5, 6, 6);
  EXPECT_EQ(Types(path).back(), kLPathSegmentLine);
  path.CloseFigure();
  EXPECT_EQ(Types(path).back(), kLPathSegmentClose);
  path.CloseFigure();
  EXPECT_EQ(Types(path).size(), 6u);
}

TEST(GraphicsPathTest, SegmentsKeepWhatTheirTypeTakes) {
  std::vector<P> seven(7, P(1, 2));
  LGraphicsPathSegment chain(kLPathSegmentBezierChain);
  EXPECT_FALSE(chain.SetPoints(seven.data(), 7));
  EXPECT_EQ(chain.points.GetSize(), 6u);
  LGraphicsPathSegment line(kLPathSegmentLine);
  EXPECT_FALSE(line.SetPoints(seven.data(), 2));
  EXPECT_EQ(line.points.GetSize(), 1u);
  EXPECT_TRUE(line.SetPoints(seven.data(), 1));
  LGraphicsPathSegment polyline(kLPathSegmentPolyline);
  EXPECT_TRUE(polyline.SetPoints(seven.data(), 7));
  EXPECT_EQ(polyline.points.GetSize(), 7u);
  EXPECT_FALSE(polyline.SetPoints(nullptr, 3));
  LGraphicsPathSegment close(kLPathSegmentClose);
  EXPECT_FALSE(close.SetPoints(seven.data(), 1));
  EXPECT_EQ(close.points.GetSize(), 0u);
}

TEST(GraphicsPathTest, ArcsAndEllipses) {
  LGraphicsPath arc;
  arc.AddArc(0, 0, 100, 100, 0, 100);
  EXPECT_EQ(CurveCount(arc), 3u);
  EXPECT_TRUE(arc.IsFigureOpen());
  // The arc ends at 100 degrees on the circle, y downwards.
  LGraphicsPathConstIterator last(arc);
  for (LGraphicsPathConstIterator it(arc); it.IsValid(); it.Next()) last = it;
  P end = last.GetPoints()[2];
  EXPECT_NEAR(end.x, 50 + 50 * std::cos(100 * M_PI / 180), 1e-3);
  EXPECT_NEAR(end.y, 50 + 50 * std::sin(100 * M_PI / 180), 1e-3);

  LGraphicsPath back;
  back.AddArc(0, 0, 100, 100, 0, -90);
  EXPECT_EQ(CurveCount(back), 2u);
  LGraphicsPathConstIterator it(back);
  it.Next();
  EXPECT_LT(it.GetPoints()[2].y, 50.0f) << "negative sweeps run the other way";

  LGraphicsPath wrapped, plain;
  wrapped.AddArc(0, 0, 40, 20, -30, 50);
  plain.AddArc(0, 0, 40, 20, 330, 50);
  EXPECT_EQ(wrapped.CreateCGPath().GetBoundingBox(), plain.CreateCGPath().GetBoundingBox());

  // An arc's curves stay on the ellipse: check the middle of each against it.
  LGraphicsPath ellipse;
  ellipse.AddArc(10, 20, 80, 40, 10, 300, 0);
  Path flat = ellipse.CreateCGPath();
  platform::paint::PointF from = flat.GetElement(0).points[0];
  for (size_t i = 1; i < flat.GetElementCount(); ++i) {
    const Path::Element& e = flat.GetElement(i);
    ASSERT_EQ(e.type, Path::ElementType::kCurveTo);
    double mx = (from.x + 3 * e.points[0].x + 3 * e.points[1].x + e.points[2].x) / 8;
    double my = (from.y + 3 * e.points[0].y + 3 * e.points[1].y + e.points[2].y) / 8;
    double r = std::pow((mx - 50) / 40, 2) + std::pow((my - 40) / 20, 2);
    EXPECT_NEAR(r, 1, 3e-3) << i;
    from = e.points[2];
  }

  LGraphicsPath circle;
  circle.LineTo(0, 0);
  circle.AddCircle(10, 10, 5);
  EXPECT_FALSE(circle.IsFigureOpen());
  EXPECT_EQ(CurveCount(circle), 4u);
  EXPECT_EQ(Types(circle).back(), kLPathSegmentClose);
  LGraphicsPathConstIterator top(circle);
  top.Next();
  EXPECT_EQ(top.GetSegmentType(), kLPathSegmentStart);
  EXPECT_EQ(top.GetPoints()[0], P(10, 5));
  top.Next();
  EXPECT_EQ(top.GetPoints()[2], P(15, 10)) << "clockwise on the screen: top, then right";

  LGraphicsPath flatArc;
  flatArc.AddArc(0, 0, 0, 10, 0, 90);
  for (LGraphicsPathConstIterator f(flatArc); f.IsValid(); f.Next())
    for (size_t i = 0; i < f.GetPointCount(); ++i) EXPECT_TRUE(std::isfinite(f.GetPoints()[i].y));
}

TEST(GraphicsPathTest, TransformsChangeEveryPoint) {
  LGraphicsPath path;
  path.BeginFigure(1, 0);
  path.LineTo(2, 3);
  path.Rotate(90);
  LGraphicsPathConstIterator it(path);
  EXPECT_NEAR(it.GetPoints()[0].x, 0, 1e-6);
  EXPECT_NEAR(it.GetPoints()[0].y, 1, 1e-6);
  path.Translate(1, 1);
  path.Scale(2, 3);
  it.Next();
  EXPECT_NEAR(it.GetPoints()[0].x, (-3 + 1) * 2, 1e-5);
  EXPECT_NEAR(it.GetPoints()[0].y, (2 + 1) * 3, 1e-5);
}

TEST(GraphicsPathTest, HitTestOfTheStrokedOutline) {
  LGraphicsPath path;
  path.AddLine(10, 10, 50, 10);
  EXPECT_TRUE(path.IsPointInOutline(30, 11.5f, 4, nullptr));
  EXPECT_FALSE(path.IsPointInOutline(30, 13, 4, nullptr));
  // Flat ends by default; a round cap reaches past them.
  EXPECT_FALSE(path.IsPointInOutline(51, 10, 4, nullptr));
  LLineStyle round;
  round.lineCap = 2;
  EXPECT_TRUE(path.IsPointInOutline(51, 10, 4, &round));
  LGraphicsPath empty;
  EXPECT_FALSE(empty.IsPointInOutline(0, 0, 4, nullptr));
  // Bézier segments without a point to start from are left out, as lines are.
  LGraphicsPath curveOnly;
  curveOnly.BezierTo(P(0, 0), P(1, 1), P(2, 2));
  EXPECT_TRUE(curveOnly.CreateCGPath().IsEmpty());
}

}  // namespace

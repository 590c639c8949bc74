// The value types of the 2D drawing stand-in: points and rectangles in floating point,
// affine transforms in the row-vector form (x' = a x + c y + tx, y' = b x + d y + ty),
// colours as four components from 0 to 1, gradient stops, and the stroke settings.
#pragma once

#include <vector>

namespace platform::paint {

struct PointF {
  double x = 0;
  double y = 0;
  bool operator==(const PointF&) const = default;
};

struct RectF {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const RectF&) const = default;
  bool IsEmpty() const { return !(width > 0) || !(height > 0); }
};

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform Scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
  // This transform first, then next.
  AffineTransform Then(const AffineTransform& next) const {
    return {a * next.a + b * next.c,   a * next.b + b * next.d,   c * next.a + d * next.c,
            c * next.b + d * next.d,   tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty};
  }
  double Determinant() const { return a * d - b * c; }
  // The identity when the transform cannot be inverted.
  AffineTransform Inverted() const {
    double det = Determinant();
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  PointF Apply(PointF p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool operator==(const AffineTransform&) const = default;
};

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const Color&) const = default;
};

struct GradientStop {
  double position = 0;
  Color color;
};

enum class LineCap { kButt, kRound, kSquare };
enum class LineJoin { kMiter, kRound, kBevel };
enum class FillRule { kWinding, kEvenOdd };
enum class BlendMode { kNormal, kMultiply, kCopy };
// How glyphs are drawn: filled in the text's colour, or also stroked with the stroke settings.
enum class TextDrawingMode { kFill, kFillStroke };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::kButt;
  LineJoin join = LineJoin::kMiter;
  // The longest miter, as a multiple of the line width.
  double miterLimit = 10;
  // On and off lengths in user units; none draws solid.
  std::vector<double> dashes;
  double dashPhase = 0;
};

}  // namespace platform::paint

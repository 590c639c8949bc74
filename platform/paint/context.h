// Context: the 2D drawing stand-in, one drawing pass into a bitmap or onto a view. It keeps
// the graphics state of the system's drawing library (transform, colours, stroke settings,
// antialiasing, alpha, blend mode, clip; saved and restored as a stack) and a current
// path. Its identity transform is device space with y pointing up from the bottom-left
// corner; a context over a view starts flipped, so that its user space has the origin at
// the top left with y downwards. Without antialiasing a pixel is covered when its centre
// lies inside the shape, a centre on the shape's edge counting when the edge is the
// shape's greatest x or y in device space. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/paint/paint_geometry.h"
#include "platform/paint/path.h"
#include "platform/paint/picture.h"

namespace platform::paint {

class Context {
public:
  struct Native;

  // Over 32-bit pixels in memory (premultiplied); rows stride bytes apart, the first row
  // in memory the top of the picture unless bottomUp. Null for a layout other than
  // premultiplied BGRA or RGBA, or a size that does not fit the memory.
  static std::unique_ptr<Context> CreateOverPixels(uint8_t* data, int width, int height, int stride,
                                                   PixelLayout layout, bool bottomUp = false);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  int GetDeviceWidth() const;
  int GetDeviceHeight() const;

  void SaveGState();
  // An unmatched restore does nothing.
  void RestoreGState();

  AffineTransform GetCTM() const;
  // The transform applies before the present one.
  void ConcatCTM(const AffineTransform& t);
  void TranslateCTM(double x, double y) { ConcatCTM(AffineTransform::Translation(x, y)); }
  void ScaleCTM(double x, double y) { ConcatCTM(AffineTransform::Scaling(x, y)); }
  // Back to the identity, then the transform (also when the present one cannot be inverted).
  void ResetCTM(const AffineTransform& t);

  void SetFillColor(const Color& c);
  void SetStrokeColor(const Color& c);
  Color GetFillColor() const;
  Color GetStrokeColor() const;
  void SetLineWidth(double width);
  // No lengths: solid lines.
  void SetLineDash(double phase, const double* lengths, int count);
  void SetLineCap(LineCap cap);
  void SetLineJoin(LineJoin join);
  void SetMiterLimit(double limit);
  const StrokeStyle& GetStrokeStyle() const;
  void SetShouldAntialias(bool on);
  bool GetShouldAntialias() const;
  void SetAlpha(double alpha);
  void SetBlendMode(BlendMode mode);
  void SetTextDrawingMode(TextDrawingMode mode);
  TextDrawingMode GetTextDrawingMode() const;

  // The current path, kept in device space as it is built; drawing it uses it up.
  void BeginPath();
  void MoveToPoint(double x, double y);
  void AddLineToPoint(double x, double y);
  void AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void AddArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise);
  void AddArcToPoint(double x1, double y1, double x2, double y2, double radius);
  void AddRect(const RectF& rect);
  void AddEllipseInRect(const RectF& rect);
  void AddPath(const Path& path);
  void ClosePath();
  bool IsPathEmpty() const;
  // In user space; (0, 0) without a current point.
  PointF GetPathCurrentPoint() const;
  void StrokePath();
  void FillPath(FillRule rule = FillRule::kWinding);
  void ReplacePathWithStrokedPath();
  // Narrows the clip to the current path and uses the path up.
  void Clip(FillRule rule = FillRule::kWinding);

  void FillRect(const RectF& rect);
  // As many FillRect calls, with the state prepared once.
  void FillRects(const RectF* rects, int count);
  void StrokeRect(const RectF& rect);
  void FillEllipseInRect(const RectF& rect);
  void StrokeEllipseInRect(const RectF& rect);
  // Pairs of points, each pair one segment; stroked at once.
  void StrokeLineSegments(const PointF* points, int count);
  // Makes the pixels of the rectangle fully transparent, within the clip.
  void ClearRect(const RectF& rect);
  void ClipToRect(const RectF& rect);

  // Fills the clip with the colours of the stops (positions 0 at start, 1 at end, in
  // order) along the axis; beyond an end only when it extends.
  void DrawAxialGradient(PointF start, PointF end, const GradientStop* stops, int count, bool extendStart,
                         bool extendEnd);
  // The picture scaled into the rectangle, its top row at the rectangle's greatest y.
  void DrawPicture(const RectF& rect, const Picture& picture);

  // A picture of what the bitmap holds now; null over a view.
  Picture CreatePicture() const;
  void Flush();

  Native& GetNative() { return *native_; }

private:
  explicit Context(std::unique_ptr<Native> native);
  friend std::unique_ptr<Context> MakeContext(std::unique_ptr<Native> native);

  std::unique_ptr<Native> native_;
};

}  // namespace platform::paint

// LPaintSurface: the base of everything that can be painted (paint controls, image
// painters, window backgrounds) and the 2D drawing operations, which take the paint
// context first and never keep it. Integer operations work on pixel centres (the context
// is translated by half a pixel), so FillRect (x, y, w, h) covers exactly the pixels x to
// x + w - 1 and y to y + h - 1; floating-point operations pass their coordinates on as
// they are. Only the three scale operations use the surface's own fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/bounding_box.h"
#include "llib/gen/gui_color.h"
#include "llib/gen/line_style.h"
#include "llib/gen/matrix.h"
#include "llib/gen/point.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/gui_pen.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/text_format.h"

class LGraphicsPath;
class LGuiImage;

class LPaintSurface {
public:
  enum ScaleMode : int32_t {
    kScaleResetSeparate = 0,  // back to the device first, each axis on its own
    kScaleKeepSeparate = 1,
    kScaleResetUniform = 2,  // back to the device first, one scale for both axes
    kScaleKeepUniform = 3,
  };

  LPaintSurface() = default;
  virtual ~LPaintSurface() = default;

  // Nothing when sx or sy is 0. outX and outY get a + c + tx and b + d + ty of the
  // transform as it was.
  virtual void SetScale(LPaintContext& ctx, float sx, float sy, float& outX, float& outY, ScaleMode mode);
  // Scales the surface's size onto the logical extents; nothing when either is 0.
  virtual void SetScaleFromLogicalExtents(LPaintContext& ctx, int logicalWidth, int logicalHeight, float& outX,
                                          float& outY, ScaleMode mode);
  // 1 / (a + c) and 1 / (b + d) of the target's transform.
  virtual void GetScale(LPaintContext& ctx, float& sx, float& sy) const;

  // Text colours of the context.
  static void SetTextColor(LPaintContext& ctx, const LGuiColorRef& c) { ctx.SetTextColor(c); }
  static void SetTextOutlineColor(LPaintContext& ctx, const LGuiColorRef& c) { ctx.SetTextOutlineColor(c); }

  // Pens set the target's stroke state and leave it set.
  static void SetPen(LPaintContext& ctx, const LGuiPen& pen);
  static void UnsetPen(LPaintContext& ctx, const LGuiPen& pen);
  static void SetWhitePen(LPaintContext& ctx);
  static void SetBlackPen(LPaintContext& ctx);
  static void SetPenColor(LPaintContext& ctx, const LGuiColorRef& c);

  // Lines with integer coordinates leave out their last pixel: the end moves 0.75 back
  // towards the start along each axis that is at least half of the other.
  static void DrawLine(LPaintContext& ctx, int x1, int y1, int x2, int y2);
  static bool MoveToPoint(LPaintContext& ctx, int x, int y);
  static void LineToPoint(LPaintContext& ctx, int x, int y);
  static void DrawLines(LPaintContext& ctx, const LPoint* points, size_t count);
  static void DrawRectangle(LPaintContext& ctx, int x1, int y1, int x2, int y2);
  static void DrawFrame(LPaintContext& ctx, const LGuiBrush& brush, int x, int y, int w, int h);
  static void DrawFrameAA(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h,
                          float lineWidth);
  static void DrawFocusRect(LPaintContext& ctx, int x, int y, int w, int h);
  static void DrawFocusRect(LPaintContext& ctx);
  static void DrawRoundedRectangle(LPaintContext& ctx, int x1, int y1, int x2, int y2, int radius);
  static void FillTriangle(LPaintContext& ctx, const LGuiBrush& brush, int x1, int y1, int x2, int y2, int x3, int y3);
  static void FillPolygon(LPaintContext& ctx, const LGuiBrush& brush, const LPoint* points, size_t count);
  static void FillRect(LPaintContext& ctx, const LGuiColorRef& c, int x, int y, int w, int h);
  // Many rectangles (x, y, w, h each) in one colour as one fill, as FillRect draws each.
  static void FillRects(LPaintContext& ctx, const LGuiColorRef& c, const int* rects, size_t count);
  static void FillRect(LPaintContext& ctx, const LGuiBrush& brush, int x, int y, int w, int h);
  static void FillRect(LPaintContext& ctx, const LGuiBrush& brush);
  static void FillBlack(LPaintContext& ctx);
  static void Clear(LPaintContext& ctx, const LGuiColorRef& c);
  // To transparent.
  static void Clear(LPaintContext& ctx);
  static void FillRectCheckerPattern(LPaintContext& ctx, int x, int y, int w, int h, int cell, const LGuiColorRef& c1,
                                     const LGuiColorRef& c2, int offsetX, int offsetY);

  // Floating-point shapes; the ones named AA (but FillRectAA and DrawFrameAA) and
  // DrawEllipse antialias for the call.
  static void DrawLineAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2, float width);
  static void DrawLinesAA(LPaintContext& ctx, const LGuiColorRef& c, const LPointTemplate<float>* points, size_t count,
                          float width);
  static void FillRectAA(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h);
  static void DrawEllipse(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush, float width,
                          const LLineStyle* style);
  static void DrawEllipseAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2,
                            float width);
  static void FillEllipseAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2);
  static void FillPolygonAA(LPaintContext& ctx, const LGuiColorRef& c, const LPointTemplate<float>* points,
                            size_t count);
  static void FillRoundedRect(LPaintContext& ctx, const LGuiBrush& brush, float x1, float y1, float x2, float y2,
                              float r);
  // The corner flags are not used: all four corners are rounded.
  static void FillRoundedBox(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h, float r,
                             bool topLeft, bool topRight, bool bottomRight, bool bottomLeft);
  static void DrawAlphaBlendingImage(LPaintContext& ctx, const LGuiImage& image, int x, int y, int w, int h, bool blend,
                                     unsigned char alpha);

  // Text in the context's current font and text colour (text_layout_manager.h). Nothing
  // for a null or empty text.
  // The widest line and all lines' height, rounded up; wrapped at wrapWidth unless it is 0.
  static void _MeasureText(LPaintContext& ctx, const char* text, int wrapWidth, int& w, int& h);
  // Laid out in the box's width with the format; unrounded.
  static void MeasureText(LPaintContext& ctx, float& w, float& h, const char* text,
                          const LBoundingBox2T<float>& box, const LDrawTextFormat& format);
  static void _DrawText(LPaintContext& ctx, const char* text, float x, float y, float w, float h,
                        int32_t alignX, int32_t alignY, int32_t wrapping, int32_t trimming,
                        bool noBackground);
  // Integer boxes align with pixel edges.
  static void _DrawText(LPaintContext& ctx, const char* text, int x, int y, int w, int h,
                        int32_t alignX, int32_t alignY, int32_t wrapping, int32_t trimming,
                        bool noBackground);
  // On the font's opaque background when it has one.
  static void DrawText(LPaintContext& ctx, const char* text, int x, int y, int w, int h,
                       int32_t alignX, int32_t alignY, int32_t wrapping, int32_t trimming);
  // In the brush's colour (which becomes the context's text colour), without a background.
  static void DrawText(LPaintContext& ctx, const char* text, const LBoundingBox2T<float>& box,
                       const LDrawTextFormat& format, const LGuiBrush& brush);
  // Filled with one brush and stroked width wide with the other's colour.
  static void DrawTextGenericTypographicOutline(LPaintContext& ctx, const char* text,
                                                const LBoundingBox2T<float>& box,
                                                const LDrawTextFormat& format,
                                                const LGuiBrush& outline, const LGuiBrush& fill,
                                                float width);
  // Centred both ways in the update rectangle on one line, cut with an ellipsis.
  static void DrawTextVertHorzCenter(LPaintContext& ctx, const char* text);

  // Transforms: the 2D part of a 4x4 matrix (row vectors, translation in the fourth row).
  static void NativeTransform(LPaintContext& ctx, const LMatrix<float>& m);
  static void Transform(LPaintContext& ctx, const LMatrix<float>& m) { NativeTransform(ctx, m); }
  // Back to the context's base transform.
  static void NativeTransformReset(LPaintContext& ctx);
  static void TransformReset(LPaintContext& ctx, const LMatrix<float>& m);
  static void TransformTranslate(LPaintContext& ctx, float dx, float dy);

  // Brushes, gradients and line styles.
  static void ApplyFill(LPaintContext& ctx, const LGuiBrush& brush);
  static void ApplyStroke(LPaintContext& ctx, const LGuiBrush& brush);
  static void ApplyLineStyle(LPaintContext& ctx, float width, const LLineStyle* style);
  // Over the current clip, both ends extended.
  static void ApplyLinearGradient(LPaintContext& ctx, const LGuiBrushGradientLinear& brush);
  static void FillRect(LPaintContext& ctx, const LGuiBrush& brush, float x, float y, float w, float h);
  // With the brush's colour whatever its kind.
  static void FillRectangle(LPaintContext& ctx, const LBoundingBox2T<float>& box, const LGuiBrush& brush);
  static void FillRectangle(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush);
  static void FillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom, int x,
                                       int y, int w, int h);
  static void FillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom);
  static void FillRectGradientHorizontal(LPaintContext& ctx, const LGuiColorRef& left, const LGuiColorRef& right,
                                         int x, int y, int w, int h);
  static void FillRectGradientHorizontal(LPaintContext& ctx, const LGuiColorRef& left, const LGuiColorRef& right);
  static void DrawLine(LPaintContext& ctx, float x1, float y1, float x2, float y2, const LGuiBrush& brush, float width,
                       const LLineStyle* style);
  static void DrawLine(LPaintContext& ctx, const LPointTemplate<float>& p1, const LPointTemplate<float>& p2,
                       const LGuiBrush& brush, float width, const LLineStyle* style);
  static void DrawPath(LPaintContext& ctx, const LGuiColor& c, const LGraphicsPath& path, float width);
  static void DrawPath(LPaintContext& ctx, const LGuiColor& c, const LGraphicsPath& path, float width,
                       const LLineStyle* style);
  static void DrawPath(LPaintContext& ctx, const LGuiBrush& brush, const LGraphicsPath& path, float width);
  static void FillPath(LPaintContext& ctx, const LGuiBrush& brush, const LGraphicsPath& path);
  static void FillPath(LPaintContext& ctx, const LGuiColorRef& c, const LGraphicsPath& path);

  int32_t surfaceWidth = 0;
  int32_t surfaceHeight = 0;
  int32_t paintOriginX = 0;
  int32_t paintOriginY = 0;
};

// Keeps the target's transform of the moment and puts it back when the scope ends.
class LPaintSurfaceCTMRestoreScope {
public:
  explicit LPaintSurfaceCTMRestoreScope(LPaintContext& ctx);
  ~LPaintSurfaceCTMRestoreScope();
  LPaintSurfaceCTMRestoreScope(const LPaintSurfaceCTMRestoreScope&) = delete;
  LPaintSurfaceCTMRestoreScope& operator=(const LPaintSurfaceCTMRestoreScope&) = delete;

private:
  LPaintContext& ctx_;
  float saved_[6];
};

// Where a line with integer ends stops: 0.75 back towards the start on each axis whose
// extent is at least half of the other's, so that its last pixel stays undrawn.
platform::paint::PointF LPaintLineEnd(int x1, int y1, int x2, int y2);

// The box's edges when it is valid, otherwise all 0.
RECT LRectFromBoundingBox(const LBoundingBox2T<int>& box);

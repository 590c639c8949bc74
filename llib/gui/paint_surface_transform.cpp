/*
 * Scales, concatenates, resets and restores the current transform (CTM) of a context's paint
 * target. The target holds that state, so successive calls build on each other until a reset
 * replaces the matrix. Without a target nothing is changed and output arguments keep their old
 * values.
 */
#include <algorithm>

#include "llib/gui/paint_surface.h"

using platform::paint::AffineTransform;

namespace {

// Steps 2 and 3 of both scale operations: report the present transform and, for the
// resetting modes, go back to device space with y downwards and the old origin one device
// pixel lower.
void BeginScale(LPaintTarget& t, float& outX, float& outY, LPaintSurface::ScaleMode mode) {
  AffineTransform m = t.GetCTM();
  outX = float(m.a + m.c + m.tx);
  outY = float(m.b + m.d + m.ty);
  // The old matrix is read before the reset because its translation is used after it. With tx 10
  // and ty 200, user (0, 0) lands on device (10, 199) and user (5, 3) on (15, 196).
  if (mode == LPaintSurface::kScaleResetSeparate || mode == LPaintSurface::kScaleResetUniform) {
    t.ResetCTM(AffineTransform());
    t.TranslateCTM(m.tx, m.ty - 1);
    t.ScaleCTM(1, -1);
  }
}

bool IsUniform(LPaintSurface::ScaleMode mode) {
  return mode == LPaintSurface::kScaleResetUniform || mode == LPaintSurface::kScaleKeepUniform;
}

AffineTransform FromBase(const float (&m)[6]) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }

}  // namespace

void LPaintSurface::GetScale(LPaintContext& ctx, float& sx, float& sy) const {
  if (!ctx.target) return;
  AffineTransform m = ctx.target->GetCTM();
  // The reciprocal of the factor, as SetScale takes it: a CTM scaled by 2 reports 0.5.
  sx = float(1 / (m.a + m.c));
  sy = float(1 / (m.b + m.d));
}

void LPaintSurface::SetScale(LPaintContext& ctx, float sx, float sy, float& outX, float& outY, ScaleMode mode) {
  if (!ctx.target || sx == 0 || sy == 0) return;
  BeginScale(*ctx.target, outX, outY, mode);
  if (IsUniform(mode)) {
    // The smaller divisor decides, so both axes get the larger factor: 2 and 4 give 0.5, not 0.25.
    double s = 1.0 / std::min(sx, sy);
    ctx.target->ScaleCTM(s, s);
  } else {
    ctx.target->ScaleCTM(1.0 / sx, 1.0 / sy);
  }
}

void LPaintSurface::SetScaleFromLogicalExtents(LPaintContext& ctx, int logicalWidth, int logicalHeight, float& outX,
                                               float& outY, ScaleMode mode) {
  if (!ctx.target || logicalWidth == 0 || logicalHeight == 0) return;
  BeginScale(*ctx.target, outX, outY, mode);
  if (IsUniform(mode)) {
    // The longer logical side is fitted to the shorter surface side: 400 by 50 units on a 200 by
    // 100 surface give 100 / 400 = 0.25 on both axes.
    double s = double(std::min(surfaceWidth, surfaceHeight)) / std::max(logicalWidth, logicalHeight);
    ctx.target->ScaleCTM(s, s);
  } else {
    ctx.target->ScaleCTM(double(surfaceWidth) / logicalWidth, double(surfaceHeight) / logicalHeight);
  }
}

void LPaintSurface::NativeTransform(LPaintContext& ctx, const LMatrix<float>& m) {
  // Row 3 of the matrix holds the translation; its z entries are not used.
  if (ctx.target) ctx.target->ConcatCTM({m(0, 0), m(0, 1), m(1, 0), m(1, 1), m(3, 0), m(3, 1)});
}

void LPaintSurface::NativeTransformReset(LPaintContext& ctx) {
  if (ctx.target) ctx.target->ResetCTM(FromBase(ctx.baseTransform));
}

void LPaintSurface::TransformReset(LPaintContext& ctx, const LMatrix<float>& m) {
  NativeTransformReset(ctx);
  NativeTransform(ctx, m);
}

void LPaintSurface::TransformTranslate(LPaintContext& ctx, float dx, float dy) {
  LMatrix<float> m;
  m(3, 0) = dx;
  m(3, 1) = dy;
  NativeTransform(ctx, m);
}

LPaintSurfaceCTMRestoreScope::LPaintSurfaceCTMRestoreScope(LPaintContext& ctx) : ctx_(ctx), saved_{1, 0, 0, 1, 0, 0} {
  if (!ctx.target) return;
  AffineTransform m = ctx.target->GetCTM();
  const float values[6] = {float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)};
  std::copy(values, values + 6, saved_);
}

LPaintSurfaceCTMRestoreScope::~LPaintSurfaceCTMRestoreScope() {
  // Sets the saved matrix outright, so it does not matter how many transforms were concatenated in
  // between.
  if (ctx_.target) ctx_.target->ResetCTM(FromBase(saved_));
}

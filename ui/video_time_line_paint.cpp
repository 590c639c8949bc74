// How the time ruler draws itself: background and band, mark regions, the selection, ticks
// with their time labels, bookmarks, in and out brackets and the cursor with its head.
#include <algorithm>
#include <climits>
#include <cmath>

#include "llib/gui/image_draw.h"
#include "llib/gui/paint_line_batch.h"
#include "llib/gui/paint_text_batch.h"
#include "ui/video_time_line_control.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255);
const LGuiColorRef kGrey(173, 173, 173);
const LGuiColorRef kBlack(0, 0, 0);
const LGuiColorRef kInPoint(176, 0, 0);
const LGuiColorRef kOutPoint(0, 14, 166);

void DrawFilledRectWithBorder(LPaintContext& ctx, const LGuiColorRef& border, const LGuiColorRef& fill, int x1, int y1,
                              int x2, int y2) {
  LPaintSurface::SetPen(ctx, LGuiSolidPen(border));
  LPaintSurface::FillRect(ctx, fill, x1, y1, x2 - x1, y2 - y1);
  LPaintSurface::DrawRectangle(ctx, x1, y1, x2, y2);
}

}  // namespace

// Takes the first row whose upTo is not below tpViewRegion, so the rows must stay in ascending
// order: a span of 1500 gives 100 and 10, a span of 2000 gives 1000 and 100. Each major is a
// multiple of its minor, and DrawTicks depends on that: it steps by minor and finds the major
// ticks by remainder.
void LVideoTimeLineControl::GetIntervals(int& major, int& minor) const {
  struct Row {
    int upTo, major, minor;
  };
  static const Row rows[] = {
      {19, 1, 1},
      {199, 10, 1},
      {1999, 100, 10},
      {19999, 1000, 100},
      {199999, 10000, 1000},
      {1199999, 60000, 10000},
      {7199999, 600000, 60000},
      {43199999, 3600000, 600000},
      {86399999, 21600000, 3600000},
      {172799999, 43200000, 21600000},
  };
  for (const Row& row : rows) {
    if (tpViewRegion <= row.upTo) {
      major = row.major;
      minor = row.minor;
      return;
    }
  }
  major = 86400000;
  minor = 43200000;
}

// Both brackets are c wide and include their own point's column: in grows right from tpIn, out
// grows left from tpOut. If they would overlap, each moves to the outer side of its point. At
// height 40, c is 16: points at pixels 100 and 102 give 100..116 and 87..103, which overlap, so
// they become 84..100 and 102..118.
void LVideoTimeLineControl::GetInOutPointRectangles(LRectangle& in, LRectangle& out, bool& flipped) const {
  int c = int(surfaceHeight / 2.5);
  int xi = GetPixelFromPosition(tpIn), xo = GetPixelFromPosition(tpOut);
  in = LRectangle(xi, 0, xi + c, surfaceHeight);
  out = LRectangle(xo - c + 1, 0, xo + 1, surfaceHeight);
  flipped = in.Intersect(out);
  if (flipped) {
    in.left -= c;
    in.right -= c;
    out.left += c - 1;
    out.right += c - 1;
  }
}

// Traces a square bracket whose bar and arms are e thick, half the rectangle's width. The bar runs
// down the left edge, or down the right edge when closing is set. The outline has eight corners,
// so with another count the array is left untouched.
void LVideoTimeLineControl::GetInOutPointArrowPoints(const LRectangle& r, bool closing, LPoint* points, int count) {
  if (count != 8) return;
  int L = r.left, T = r.top, R = r.right, B = r.bottom, e = (R - L) / 2;
  if (!closing) {
    const LPoint p[8] = {{L, T}, {R, T}, {R, T + e}, {L + e, T + e}, {L + e, B - e}, {R, B - e}, {R, B}, {L, B}};
    std::copy(p, p + 8, points);
  } else {
    const LPoint p[8] = {{R, T}, {L, T}, {L, T + e}, {R - e, T + e}, {R - e, B - e}, {L, B - e}, {L, B}, {R, B}};
    std::copy(p, p + 8, points);
  }
}

// Climbs the steps 1, 2, 5, 10, 20, 50 and so on until that many major intervals span at least
// room pixels. With major 1000 at 30 pixels and room 70, the spans 30 and 60 are too narrow and
// 150 fits, giving 5000. A result from the first return is at least 1, so it can still serve as a
// divisor.
int64_t LTimeLabelInterval(int major, double majorPixels, double room) {
  if (major <= 0 || !(majorPixels > 0)) return std::max(major, 1);
  for (int64_t power = 1; power < (int64_t(1) << 40); power *= 10) {
    for (int factor : {1, 2, 5}) {
      if (majorPixels * double(factor * power) >= room) return int64_t(major) * factor * power;
    }
  }
  return int64_t(major) << 40;
}

void LVideoTimeLineControl::DrawTicks(LPaintContext& ctx, int P) {
  int major = 0, minor = 0;
  GetIntervals(major, minor);
  if (minor <= 0) return;
  ctx.SetFont(LGuiFont(std::max(P, 1), 400, 0, false, false, nullptr));
  ctx.SetTextColor(kBlack);
  // Pixels between two minor ticks, rounded; they are drawn only from 6 up. A minor of 10 in a
  // span of 1500 with iLastPixel at 750 gives 5, so they are left out.
  int m = int(minor / (double(tpViewRegion) / iLastPixel) + 0.5);
  LDrawMultiLines lines(*this, ctx, kGrey);
  LDrawMultiText labels(ctx);
  // Rounds the region's start up to a multiple of minor: 10005 with minor 100 starts at 10100. The
  // 64-bit type lets the loop step past an end close to INT_MAX without wrapping.
  int64_t tick = (int64_t(tpViewRegionStart) + minor - 1) / minor * minor;
  LTimeLabelPlacer placer{0, surfaceWidth};
  // A cursor's head cut by the ruler's start would hide the first label's first figure:
  // the labels start right of it.
  const int cursor = GetPixelFromPosition(tpCursor);
  if (bDrawCursorIcon && !bDrawCursorIconUpsideDown && ibSliderImage.GetWidth() > 0 && cursor >= 0 &&
      cursor < kCursorHeadLeft)
    placer.minimumLeft = cursor - kCursorHeadLeft + ibSliderImage.GetWidth();
  char text[260];
  if (sizeText.cx == 0) {
    // The first major tick's label, which every label is taken to be as wide as.
    GetPositionText(int((int64_t(tpViewRegionStart) + major - 1) / major * major), text);
    int w = 0, h = 0;
    _MeasureText(ctx, text, 0, w, h);
    sizeText.cx = w;
    sizeText.cy = h;
  }
  const double majorPixels = major / (double(tpViewRegion) / iLastPixel);
  int64_t labelled = LTimeLabelInterval(major, majorPixels, sizeText.cx + 10);
  // The first label, held right of the ruler's start or of the cursor's head, must clear the
  // second as well, or the second would go and the steps start unevenly (0, 2, 3, 4 s).
  for (int tries = 0; tries < 64; ++tries) {
    const int64_t first = (int64_t(tpViewRegionStart) + labelled - 1) / labelled * labelled;
    if (first + labelled > tpViewRegionEnd) break;
    // Place remembers the labels it has accepted, so the trial runs on a copy and the real placer
    // reaches the drawing loop unused.
    LTimeLabelPlacer probe = placer;
    probe.labelWidth = sizeText.cx;
    int left = 0;
    probe.Place(int(GetPixelFromPositionDouble(int(first))), left);
    if (probe.Place(int(GetPixelFromPositionDouble(int(first + labelled))), left)) break;
    // Asking for one pixel more than the present spacing forces the next step up: at 80 pixels per
    // major of 1000, a step of 2000 spans 160, and room 161 leads to 5000. The step stays a
    // multiple of major, so labels fall on major ticks only.
    labelled = LTimeLabelInterval(major, majorPixels, majorPixels * double(labelled / major) + 1);
  }
  for (; tick >= 0 && tick <= tpViewRegionEnd; tick += minor) {
    int x = int(GetPixelFromPositionDouble(int(tick)));
    if (tick % major != 0) {
      if (m > 5) {
        lines.Add(x, P, x, P - iSubPointsHeight);
        lines.Add(x, P, x, P + iSubPointsHeight);
      }
      continue;
    }
    lines.Add(x, P, x, P - iKeyPointsHeight);
    lines.Add(x, P, x, P + iKeyPointsHeight);
    if (tick % labelled != 0) continue;
    GetPositionText(int(tick), text);
    placer.labelWidth = sizeText.cx;
    int left = 0;
    if (!placer.Place(x, left)) continue;
    labels.Add(text, left, 0);
  }
  lines.DrawAndClear();
  labels.DrawAndClear();
}

void LVideoTimeLineControl::DrawBookmarks(LPaintContext& ctx) {
  int h = surfaceHeight;
  for (const LTimeLineBookmark& bookmark : lBookmarks) {
    int x = GetPixelFromPosition(bookmark.position);
    if (x < 0 || x > iLastPixel) continue;
    SetPen(ctx, LGuiDashPen(bookmark.colour));
    DrawLine(ctx, x, 0, x, h);
    for (int i = 0; i <= 8; ++i) {
      // Nine rows from the bottom edge upwards form a small triangle: w is 11 at i = 0, 6 at i = 4
      // and 1 at i = 8. The shade rises from 0.443 to 0.771, so the tip is the lightest row, and
      // as it stays below 1 the products fit in uint8_t.
      int w = int(11 - i * 1.2222222222222223);
      double shade = 0.443 + 0.041 * i;
      LGuiColorRef c(uint8_t(bookmark.colour.GetRed() * shade), uint8_t(bookmark.colour.GetGreen() * shade),
                     uint8_t(bookmark.colour.GetBlue() * shade));
      SetPen(ctx, LGuiSolidPen(c));
      int y = h - 1 - i;
      DrawLine(ctx, x - w / 2, y, x + w / 2 + 1, y);
    }
  }
}

void LVideoTimeLineControl::DrawCursor(LPaintContext& ctx) {
  int x = GetPixelFromPosition(tpCursor);
  if (x < 0 || x > iLastPixel) return;
  SetPen(ctx, LGuiSolidPen(crCursor));
  DrawLine(ctx, x, 0, x, surfaceHeight);
  if (!bDrawCursorIcon || ibSliderImage.GetWidth() <= 0) return;
  int left = x - kCursorHeadLeft;
  int top = bDrawCursorIconUpsideDown ? surfaceHeight - 18 : 0;
  LImageAlphaDraw(ctx.target, ibSliderImage, left, top, 1.0);
  rcSliderImage = RECT{left, top, left + ibSliderImage.GetWidth(), top + ibSliderImage.GetHeight()};
}

void LVideoTimeLineControl::Paint(LPaintContext& ctx) {
  int width = surfaceWidth, height = surfaceHeight;
  int P = GetTimeLinePartHeight();
  DrawFilledRectWithBorder(ctx, kGrey, kWhite, 0, 0, width - 1, height - 1);
  int band = height - P - 1;
  if (band > 1) FillRectGradientVertical(ctx, crZoomTop, crZoomBottom, 1, P, width - 1, band);

  int major = 0, minor = 0;
  GetIntervals(major, minor);
  // Leaves an empty or zero-width ruler with its background alone. DrawTicks divides by iLastPixel
  // and by a value derived from the span, so it must not be reached with either at zero.
  if (iLastPixel <= 0 || tpViewRegionEnd <= tpViewRegionStart || major <= 0) return;

  for (const LVideoTimeLineMarkRegion& region : lMarkRegions) {
    if (region.start > tpViewRegionEnd || region.end < tpViewRegionStart) continue;
    // Only the visible part is drawn: 5000 to 11000 in a view of 10000 to 25000 becomes 10000 to
    // 11000. A region that merely touches the view's edge shrinks to nothing and is skipped.
    int a = std::max(region.start, tpViewRegionStart), b = std::min(region.end, tpViewRegionEnd);
    if (a == b) continue;
    int x1 = GetPixelFromPosition(a), x2 = GetPixelFromPosition(b);
    if (x1 > x2) std::swap(x1, x2);
    DrawFilledRectWithBorder(ctx, region.fill, region.fill, x1, 0, x2, P);
    SetPen(ctx, LGuiSolidPen(region.line));
    DrawLine(ctx, x2, 0, x2, P - 1);
  }

  int s = tpMarkStart, e = tpMarkEnd;
  auto markPixel = [this](int p) {
    if (p < tpViewRegionStart) return 0;
    if (p > tpViewRegionEnd) return iLastPixel;
    return GetPixelFromPosition(p);
  };
  auto inView = [this](int p) { return p >= tpViewRegionStart && p <= tpViewRegionEnd; };
  if (s > e) std::swap(s, e);
  // The last condition catches a selection that covers the whole view with both ends outside it;
  // markPixel then stretches it from pixel 0 to iLastPixel.
  if (s != e && (inView(s) || inView(e) || (s < tpViewRegionStart && e > tpViewRegionEnd))) {
    int xa = markPixel(s), xb = markPixel(e);
    if (xa != xb)
      FillRect(ctx, crSelection, xa, 0, xb + 1 - xa, P);
    else
      DrawLine(ctx, xa, 0, xa, P);
  }

  DrawTicks(ctx, P);
  DrawBookmarks(ctx);

  if (bShowInOutPoints) {
    LRectangle in, out;
    bool flipped = false;
    GetInOutPointRectangles(in, out, flipped);
    LPoint points[8];
    // The two brackets always face opposite ways. Once moved apart they also swap direction, which
    // keeps each bar next to its own point.
    GetInOutPointArrowPoints(in, flipped, points, 8);
    FillPolygon(ctx, LGuiSolidBrush(kInPoint), points, 8);
    GetInOutPointArrowPoints(out, !flipped, points, 8);
    FillPolygon(ctx, LGuiSolidBrush(kOutPoint), points, 8);
  }
  DrawCursor(ctx);
}

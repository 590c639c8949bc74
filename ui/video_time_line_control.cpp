/*
 * Keeps the state of a time ruler (its end, visible region, cursor and bookmarks) and converts
 * between pixels and positions. Zooming, the wheel and scrolling each work out a new start and
 * stop and pass them to SetViewRegion, which orders and limits them, renews the span and repaints.
 * SetViewRegion tells the listener nothing, so the user-level operations do that afterwards. The
 * span and the control's width feed a cached quotient and remainder, which must be refreshed
 * whenever either changes. Sums that could exceed an int are made in 64 bits and clamped on the
 * way back.
 */
#include "ui/video_time_line_control.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "llib/graphics/image.h"
#include "llib/gui/window.h"
#include "llib/media/video_position_text.h"
#include "platform/ui/view.h"
#include "ui/timeline_edit_bookmark_dialog.h"

namespace {

constexpr int64_t kMaxPosition = INT_MAX;

int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Moves [start, stop) as a whole so that it lies within [0, end].
void ShiftInto(int64_t& start, int64_t& stop, int64_t end) {
  // With end 1000, [-30, 70) becomes [0, 100) and [950, 1050) becomes [900, 1000). A stretch
  // longer than end comes out with its start below 0.
  if (start < 0) {
    stop -= start;
    start = 0;
  }
  if (stop > end) {
    start -= stop - end;
    stop = end;
  }
}

bool FitsInt32(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// n / d truncated toward zero; 32-bit division when both fit, which is far cheaper.
int64_t Divide(int64_t n, int64_t d) { return FitsInt32(n) && FitsInt32(d) ? int32_t(n) / int32_t(d) : n / d; }

}  // namespace

// The control is its own listener until SetNotify names another, so pNotify can be called without
// a null check.
LVideoTimeLineControl::LVideoTimeLineControl(bool compact)
    : pNotify(this), bDrawCursorIcon(!compact), iKeyPointsHeight(compact ? 3 : 6), iSubPointsHeight(compact ? 1 : 3) {
  LImage::LoadResource(ibSliderImage, kCursorHeadPicture, LImage::kEncodingPNG);
}

LVideoTimeLineControl::~LVideoTimeLineControl() {
  // The listener, the selection and the active iterator are dropped before the bookmarks they may
  // refer to are destroyed.
  pNotify = this;
  pSelected = nullptr;
  liActive = LListIterator<LTimeLineBookmark>();
}

bool LVideoTimeLineControl::Init(LWindow& window, int id) {
  pWindow = &window;
  controlId_ = id;
  bool bound = LPaintControl::Init(window, id);
  // Sets the pixel scale at once instead of waiting for a size event; the mapping returns fallback
  // values until it is known.
  EvSize();
  return bound;
}

void LVideoTimeLineControl::EvSize() {
  // The region's end falls on the last visible pixel, not one past it. A width of 0 gives -1,
  // which the mapping methods catch by testing for less than 1.
  iLastPixel = surfaceWidth - 1;
  RefreshPixelSpan();
}

void LVideoTimeLineControl::RecomputeSpan() {
  // The span can be longer than the region itself: for region 0 to 40, minimum 100 and end 5000 it
  // is 100; with end 60 it is 60.
  tpViewRegion = std::max(tpViewRegionEnd - tpViewRegionStart, std::min(tpZoomMinViewRegion, tpEnd));
  RefreshPixelSpan();
}

// ---- mapping ----

int LVideoTimeLineControl::GetPixelFromPosition(int position) const {
  // Splits the distance into whole spans and a rest, so that only the rest needs rounding. With
  // span 1000 and last pixel 499, a distance of 250 gives 250 * 499 = 124750, plus 500, divided by
  // 1000: pixel 125.
  int64_t s = tpViewRegion, k = iLastPixel;
  if (s < 1 || k < 1) return 0;
  int64_t d = int64_t(position) - tpViewRegionStart;
  int64_t q = 0, r = 0;
  if (FitsInt32(d)) {
    q = int32_t(d) / int32_t(s);
    r = int32_t(d) % int32_t(s);
  } else {
    q = d / s;
    r = d % s;
  }
  // The rest is smaller than the span, so this product of two 31-bit sizes fits in 64 bits with
  // room for the half added below.
  int64_t product = r * k;
  int64_t half = s >> 1;
  // Half the divisor is added with the product's sign because the division truncates. A distance
  // of -250 thus gives -125, the mirror of 250.
  return ClampToInt(q * k + Divide(product + (product < 0 ? -half : half), s));
}

int LVideoTimeLineControl::GetPositionFromPixel(int x) const {
  int64_t k = iLastPixel;
  if (k < 1) return tpViewRegionStart;
  // The reverse mapping, from the cached quotient and remainder. With span 1000 and last pixel 499
  // both are 2, so pixel 125 gives 250 + (250 + 249) / 499 = 251. Position 250 also maps to pixel
  // 125, so a round trip need not return the same position.
  int64_t product = int64_t(x) * pixelSpanRemainder_;
  int64_t half = k / 2;
  return ClampToInt(int64_t(x) * pixelSpanQuotient_ + tpViewRegionStart + Divide(product + (x < 0 ? -half : half), k));
}

void LVideoTimeLineControl::RefreshPixelSpan() {
  // Must run after each change of tpViewRegion or iLastPixel, or GetPositionFromPixel answers for
  // the old scale. Zeros stand in when there is no width to divide by.
  pixelSpanQuotient_ = iLastPixel >= 1 ? tpViewRegion / iLastPixel : 0;
  pixelSpanRemainder_ = iLastPixel >= 1 ? tpViewRegion % iLastPixel : 0;
}

double LVideoTimeLineControl::GetPixelFromPositionDouble(int position) const {
  if (tpEnd <= 0 || tpViewRegion <= 0) return 0;
  double end = tpEnd;
  // Scales by the full width, not the last pixel, and does not round: the region's end maps to
  // surfaceWidth here but to surfaceWidth - 1 in the integer mapping.
  return surfaceWidth * ((double(position) - tpViewRegionStart) / end) / (tpViewRegion / end);
}

void LVideoTimeLineControl::GetPositionText(int position, char* text) {
  LVideoPositionToText(position, text, bShowMilliseconds);
}

// ---- region and cursor ----

void LVideoTimeLineControl::SetEnd(int end) {
  tpEnd = std::max(end, 0);
  bool changed = false;
  if (tpViewRegionStart > tpEnd) {
    tpViewRegionStart = tpEnd;
    changed = true;
  }
  if (tpViewRegionEnd > tpEnd) {
    tpViewRegionEnd = tpEnd;
    changed = true;
  }
  // The span follows the end too, so that a short time line keeps its scale.
  int span = tpViewRegion;
  RecomputeSpan();
  // The span can change while both edges stay: with region 0 to 40 and minimum 100, moving the end
  // from 60 to 80 takes the span from 60 to 80.
  if (changed || span != tpViewRegion) Update();
}

void LVideoTimeLineControl::SetViewRegion(int a, int b) {
  if (a > b) std::swap(a, b);
  // Compares the request before it is limited, so asking again for a region past the end still
  // recomputes and repaints.
  if (a == tpViewRegionStart && b == tpViewRegionEnd) return;
  tpViewRegionStart = a <= 0 ? 0 : std::min(a, tpEnd);
  tpViewRegionEnd = b <= 0 ? 0 : std::min(b, tpEnd);
  RecomputeSpan();
  Update();
}

void LVideoTimeLineControl::GetViewRegion(int& start, int& end) const {
  start = tpViewRegionStart;
  end = tpViewRegionEnd;
}

void LVideoTimeLineControl::SetPositionNoNotify(int position, bool scroll) {
  tpCursor = position < 0 ? 0 : std::min(position, tpEnd);
  // Both edges count as visible. Without scrolling, the cursor may also be left outside the
  // region.
  if (!scroll || (tpCursor >= tpViewRegionStart && tpCursor <= tpViewRegionEnd)) {
    Update();
    return;
  }
  int64_t s = tpViewRegion, start = 0, stop = 0;
  if (tpCursor > tpViewRegionEnd) {
    // Smooth scrolling puts the cursor at the right edge; otherwise the view turns a page and the
    // cursor starts it. For region 1000 to 2000 and cursor 2300, far from the end, that gives 1300
    // to 2300 or 2300 to 3300.
    stop = bSmooth ? std::min<int64_t>(tpCursor, tpEnd) : std::min<int64_t>(tpCursor + s, tpEnd);
    start = stop - s;
  } else {
    // To the left it is mirrored: smooth puts the cursor at the left edge, a page turn at the
    // right one, unless the start is stopped at 0.
    start = bSmooth ? std::max<int64_t>(tpCursor, 0) : std::max<int64_t>(tpCursor - s, 0);
    stop = start + s;
  }
  SetViewRegion(ClampToInt(start), ClampToInt(stop));
}

void LVideoTimeLineControl::SetPosition(int position, bool scroll) {
  // Saved first because the next call may move the region. The cursor is compared after it has
  // been limited, so a position past the end counts as the end.
  int start = tpViewRegionStart, end = tpViewRegionEnd;
  SetPositionNoNotify(position, scroll);
  bool scrolled = scroll && !(tpCursor >= start && tpCursor <= end);
  if (scrolled) pNotify->tlnScrolled(nUserData);
}

// ---- zoom ----

int LVideoTimeLineControl::GetZoomStep() const {
  int q = tpViewRegion > 0 ? tpEnd / tpViewRegion : tpEnd;
  // The divisor grows as the view narrows, so the steps get finer. With end 100000, the full view
  // gives 22 and a step of 4545; a span of 10000 gives 40 and a step of 2500.
  int k = int(q / 10.0 * 20.0 + 20.0);
  return k > 0 ? tpEnd / k : 0;
}

void LVideoTimeLineControl::SetViewRegionZoom(int span, int centre) {
  // The same span means no zoom, even when the centre differs.
  if (span == tpViewRegion) return;
  int64_t s = std::max(span, tpZoomMinViewRegion);
  int64_t start = 0, stop = 0;
  // Halving a span of 1 would round up and start one before the centre, so it is placed directly.
  if (s == 1) {
    start = centre;
    stop = int64_t(centre) + 1;
  } else {
    s = std::min<int64_t>(s, tpEnd);
    // An odd span puts its extra unit before the centre: span 101 at 500 gives 449 to 550.
    // ShiftInto then moves the whole stretch inside the time line.
    start = centre - (s + 1) / 2;
    stop = start + s;
    ShiftInto(start, stop, tpEnd);
  }
  SetViewRegion(ClampToInt(start), ClampToInt(stop));
  pNotify->tlnViewRegionChanged(nUserData);
}

bool LVideoTimeLineControl::IsZoomInEnabled() const {
  if (tpEnd <= 0) return false;
  // Tries out a zoom by a twentieth of the end around the cursor and reports whether the region
  // would change. At the minimum span it does not: with end 1000 and span and minimum 100, max(50,
  // 100) is 100 again.
  int s = std::min(std::max(tpViewRegion - tpEnd / 20, tpZoomMinViewRegion), tpEnd);
  if (s == tpViewRegion) return false;
  int64_t half = (int64_t(s) + 1) / 2;
  int64_t start = tpCursor - half, stop = tpCursor + half;
  ShiftInto(start, stop, tpEnd);
  return !(start == tpViewRegionStart && stop == tpViewRegionEnd);
}

void LVideoTimeLineControl::ZoomIn() {
  if (!IsZoomInEnabled()) return;
  int span = tpViewRegion;
  int newSpan = span - GetZoomStep();
  int centre = tpViewRegionStart + span / 2;
  // A cursor out of view does not pull the zoom; the middle of the region stays the centre.
  if (tpCursor >= tpViewRegionStart && tpCursor <= tpViewRegionEnd && span > 0) {
    // The cursor's distance from the centre as a share of half the span, cut to three quarters so
    // that the cursor drifts toward the middle. For region 0 to 1000, end 10000 and cursor 800, f
    // is 0.45 and the new span 750, so the centre moves from 500 to 669 and the region becomes 294
    // to 1044.
    double f = (double(tpCursor) - centre) / (span / 2.0) * 0.75;
    if (centre < tpCursor)
      centre += int(f * 0.5 * newSpan + 0.5);
    else
      centre += int(f * 0.5 * newSpan - 0.5);
  }
  SetViewRegionZoom(newSpan, centre);
}

void LVideoTimeLineControl::ZoomOut() {
  if (tpEnd <= 0 || tpViewRegion >= tpEnd) return;
  // Only the int range is limited here; SetViewRegionZoom cuts the span to the end.
  int newSpan = ClampToInt(std::min<int64_t>(int64_t(tpViewRegion) + GetZoomStep(), kMaxPosition));
  SetViewRegionZoom(newSpan, tpViewRegionStart + tpViewRegion / 2);
}

void LVideoTimeLineControl::ZoomOutFull() {
  SetViewRegion(0, tpEnd);
  pNotify->tlnViewRegionChanged(nUserData);
}

void LVideoTimeLineControl::ZoomToInOutPoints() {
  // The points may be in either order, as SetViewRegion swaps them.
  SetViewRegion(tpIn, tpOut);
  pNotify->tlnViewRegionChanged(nUserData);
}

void LVideoTimeLineControl::ApplyZoom(double factor, int& start, int& end) const {
  // Scales the stretches on both sides of tpZoomPoint separately, so that point keeps its place on
  // screen. With 1000, 1250 and 2000 as start, point and end, a factor of 0.5 gives 1125 to 1625,
  // the point still a quarter of the way in. The three fields must be set beforehand. A negative
  // factor yields lengths of 0.
  auto scaled = [factor](int64_t length) {
    double v = std::clamp(double(length) * factor, 0.0, double(kMaxPosition));
    return int64_t(v + 0.5);
  };
  int64_t left = scaled(int64_t(tpZoomPoint) - tpZoomStart);
  int64_t right = scaled(int64_t(tpZoomEnd) - tpZoomPoint);
  start = left > tpZoomPoint ? 0 : int(tpZoomPoint - left);
  end = ClampToInt(std::min<int64_t>(tpZoomPoint + right, kMaxPosition));
}

bool LVideoTimeLineControl::IsCursorInsideParent(int x, int y) const {
  if (pWindow == nullptr) return false;
  // The ruler's top within its window: a pane embedded in another window starts below
  // that window's top.
  int top = 0;
  if (platform::ui::View* view = GetView()) top = view->GetOriginInContent().y;
  // Makes top relative to the window's root, unless the ruler is that root.
  if (platform::ui::View* root = pWindow->GetRootControl(); root != nullptr && root != GetView())
    top -= root->GetOriginInContent().y;
  int w = 0, h = 0;
  pWindow->GetClientSize(w, h);
  // The point is relative to the ruler, so the window's top lies at -top. With top 200 and a
  // height of 600, y may run from -200 to 400.
  return x >= 0 && x <= w && y >= -top && y <= h - top;
}

void LVideoTimeLineControl::EvMouseWheel(int x, int y, int delta) {
  if (tpEnd <= tpZoomMinViewRegion || !IsCursorInsideParent(x, y) || !(nUserEdit & kZoom) || iLastPixel <= 0) return;
  delta = std::clamp(delta, -256, 256);
  // One wheel notch is 120, so with the limit above at most two count. A smaller delta gives 0
  // steps, a factor of 1 and no change.
  int steps = delta / 120;
  tpZoomStart = tpViewRegionStart;
  tpZoomEnd = tpViewRegionEnd;
  tpZoomPoint = GetPositionFromPixel(x);
  if (tpZoomPoint < tpViewRegionStart || tpZoomPoint > tpViewRegionEnd) return;
  // A notch takes 150 pixels off the view or adds them: at 1000 pixels the factor is 0.85 inward
  // and 1.15 outward. On a narrow ruler it can fall below 0, which ApplyZoom treats as 0.
  double factor = -steps * 150.0 / iLastPixel + 1.0;
  int start = 0, end = 0;
  ApplyZoom(factor, start, end);
  if (start > end) return;
  // Too close: a region already at the minimum stays put, a wider one shrinks to the minimum
  // around the mouse.
  if (int64_t(end) - start < tpZoomMinViewRegion) {
    if (tpViewRegionEnd - tpViewRegionStart <= tpZoomMinViewRegion) return;
    start = tpZoomPoint - (tpZoomMinViewRegion + 1) / 2;
    end = ClampToInt(int64_t(start) + tpZoomMinViewRegion);
  }
  int beforeStart = tpViewRegionStart, beforeEnd = tpViewRegionEnd;
  SetViewRegion(start, end);
  // Zooming out of the full view, for instance, ends with the same region and is not reported.
  if (beforeStart == tpViewRegionStart && beforeEnd == tpViewRegionEnd) return;
  pNotify->tlnViewRegionChanged(nUserData);
}

void LVideoTimeLineControl::EvMouseHWheel(int x, int y, int delta) {
  if (IsCursorInsideParent(x, y)) ScrollHorizontal(delta);
}

void LVideoTimeLineControl::ScrollHorizontal(int delta) {
  int a = 0, b = 0;
  GetViewRegion(a, b);
  int64_t w = int64_t(b) - a;
  // A delta of 120 scrolls by one full region, 30 by a quarter: 250 for a region of 1000.
  int64_t shift = w * delta / 120;
  int64_t start = a + shift, stop = b + shift;
  // Hitting either end moves the region up against it with its length kept.
  if (start < 0) {
    start = 0;
    stop = w;
  }
  if (stop > tpEnd) {
    start = tpEnd - w;
    stop = tpEnd;
  }
  SetViewRegion(ClampToInt(start), ClampToInt(stop));
  pNotify->tlnViewRegionChanged(nUserData);
}

// ---- bookmarks and the head ----

void LVideoTimeLineControl::SetBookmarkPosition(LTimeLineBookmark& bookmark, int position) {
  bookmark.position = position;
}

void LVideoTimeLineControl::EditBookmark(LListIterator<LTimeLineBookmark>& at, const char* name, int position,
                                         const LGuiColorRef& colour) {
  if (!at.IsValid()) return;
  at->SetName(name);
  at->position = position;
  at->colour = colour;
  Update();
}

void LVideoTimeLineControl::SetActiveBookmark(const LTimeLineBookmark* bookmark) {
  // Cleared first, so null or a bookmark that is not in the list leaves none active. The match is
  // by address, not by content.
  liActive = LListIterator<LTimeLineBookmark>();
  for (LListIterator<LTimeLineBookmark> it(lBookmarks); it.IsValid(); it.Next()) {
    if (it.Get() == bookmark) {
      liActive = it;
      return;
    }
  }
}

void LVideoTimeLineControl::SetUpsideDownCursor(bool upsideDown) {
  // Each change turns the picture by half again, so a repeated call with the same value must not
  // get past here.
  if (upsideDown == bDrawCursorIconUpsideDown) return;
  bDrawCursorIconUpsideDown = upsideDown;
  if (ibSliderImage.GetWidth() <= 0) return;
  LImageBuffer turned(ibSliderImage.GetFormat());
  // Rotated into a separate buffer and taken over only on success, so a failed rotation keeps the
  // old picture.
  if (LImage::Rotate(ibSliderImage, turned, 0.5) == kLProcessCompleted) ibSliderImage = std::move(turned);
}

void LVideoTimeLineControl::EditBookmarkDialog(LListIterator<LTimeLineBookmark>& at) {
  if (!at.IsValid()) return;
  LQMTimelineEditBookmarkDialog dialog(at->GetName(), at->colour);
  // When Open returns false, the bookmark stays as it was and nothing is reported.
  if (!dialog.Open(pWindow != nullptr ? pWindow->GetWindowRef() : nullptr)) return;
  int before = at->position;
  // The dialog supplies name and colour; the position is passed through unchanged. EditBookmark
  // does not notify, so the listener is told here.
  EditBookmark(at, dialog.GetName(), before, dialog.GetColor());
  pNotify->tlnBookmarkChanged(*at, before);
}

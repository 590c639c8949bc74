/*
 * Draws the storyboard's ruler and handles the mouse on it, with every mapping between positions
 * and pixels taken from the storyboard's layout. Paint takes one layout and uses it for ticks,
 * labels, bookmarks and cursor, so they agree within a frame; it also stores iLastPixel, the right
 * limit for the mouse code. A press in the lower part may select a bookmark in pSelected;
 * otherwise it starts a cursor drag through bCursorDrag. EvMouseMove reads these two to decide
 * what to move, and changes go out through pNotify.
 */
#include "ui/storyboard_ruler.h"

#include <algorithm>
#include <cstdlib>

#include "llib/gui/image_draw.h"
#include "llib/gui/paint_line_batch.h"
#include "llib/gui/paint_text_batch.h"
#include "llib/gui/window.h"
#include "project/text_values.h"
#include "ui/storyboard_view.h"

namespace {

const LGuiColorRef kWhite(255, 255, 255);
const LGuiColorRef kGrey(173, 173, 173);
const LGuiColorRef kBlack(0, 0, 0);

}  // namespace

QMNonLinearVideoTimeLineControl::QMNonLinearVideoTimeLineControl(QMStoryboardView& storyboard)
    : LVideoTimeLineControl(false), StoryboardWindow(storyboard) {}

QMNonLinearVideoTimeLineControl::~QMNonLinearVideoTimeLineControl() = default;

int QMNonLinearVideoTimeLineControl::GetPixelFromPosition(int position) const {
  return StoryboardWindow.Layout().GetPixelFromPosition(position);
}

int QMNonLinearVideoTimeLineControl::GetPositionFromPixel(int x) const {
  return StoryboardWindow.Layout().GetPositionFromPixel(x);
}

void QMNonLinearVideoTimeLineControl::GetViewRegion(int& start, int& end) const {
  StoryboardWindow.GetViewRegion(start, end);
}

void QMNonLinearVideoTimeLineControl::Paint(LPaintContext& ctx) {
  if (StoryboardWindow.IsProjectLoading())
    return;
  const QMStoryboardLayout layout = StoryboardWindow.Layout();
  const int width = surfaceWidth, height = surfaceHeight;
  const int P = GetTimeLinePartHeight();
  layout.GetViewRegion(tpViewRegionStart, tpViewRegionEnd);
  tpViewRegion = tpViewRegionEnd - tpViewRegionStart;
  iLastPixel = width;
  SetPen(ctx, LGuiSolidPen(kGrey));
  FillRect(ctx, kWhite, 0, 0, width - 1, height - 1);
  DrawRectangle(ctx, 0, 0, width - 1, height - 1);
  // Height left below the label part, less the bottom frame line: a height of 40 with P at 20
  // gives 19. With 0 or 1 the gradient is left out.
  const int band = std::max(height - P - 1, 0);
  if (band > 1)
    FillRectGradientVertical(ctx, crZoomTop, crZoomBottom, 1, P, width - 1, band);

  ctx.SetFont(LGuiFont(std::max(P, 1), 400, 0, false, false, nullptr));
  ctx.SetTextColor(kBlack);
  LDrawMultiLines lines(*this, ctx, kGrey);
  LDrawMultiText labels(ctx);
  const QMStoryboardBlocks& blocks = layout.Blocks();
  const int n = blocks.GetTotalBlocks(), s = layout.Scroll();
  char text[260];
  int r = 0;
  bool first = true;
  int previousRight = 0;
  // Runs once more than there are blocks. Passes below n put a tick at the right edge of block i
  // with its end time; the last pass carries r on by the track's duration difference. With no
  // blocks r is still 0 there, so the single tick stands at that difference.
  for (int i = 0; i <= n; ++i) {
    int x = 0;
    if (i < n) {
      x = (i < n - 1 ? layout.GetPixelForBlockIndex(i + 1) : layout.GetTrackWidth(false)) - s;
      r = blocks.GetPositionForBlockIndex(i) + blocks.GetDurationForBlockIndex(i);
    } else {
      r += blocks.GetTrackDurationDifference();
      x = layout.GetPixelFromPosition(r) - s;
    }
    lines.Add(x, P, x, P - iKeyPointsHeight);
    lines.Add(x, P, x, P + iKeyPointsHeight);
    QMPositionToText(r, text);
    // Measured from the first label and then kept, so later labels are centred and spaced with the
    // same width.
    if (sizeText.cx == 0) {
      int w = 0, h = 0;
      _MeasureText(ctx, text, 0, w, h);
      sizeText.cx = w;
      sizeText.cy = h;
    }
    const int W = sizeText.cx;
    int left = x - W / 2;
    if (left + W <= 0 || left > width)
      continue;
    // Keeps the end labels inside the control. With W at 60 and ticks every 39 px, the first label
    // spans 9 to 69; the tick at 78 would start its label at 48, short of 69 + 10, and goes
    // without; the one at 117 starts at 87 and gets one.
    left = std::clamp(left, 0, std::max(width - W, 0));
    if (!first && left < previousRight + 10)
      continue;
    first = false;
    previousRight = left + W;
    labels.Add(text, left, 0);
  }
  lines.DrawAndClear();
  labels.DrawAndClear();

  for (const LTimeLineBookmark& bookmark : lBookmarks) {
    const int x = GetPixelFromPosition(bookmark.position) - s;
    if (x < 0 || x > iLastPixel)
      continue;
    SetPen(ctx, LGuiDashPen(bookmark.colour));
    DrawLine(ctx, x, 0, x, height);
    // Nine rows going up from the bottom edge form a small triangle: w falls from 11 to 1 while
    // shade rises from 0.443 to 0.771. As shade stays below 1, the products fit in a byte.
    for (int k = 0; k <= 8; ++k) {
      const int w = int(11 - k * 1.2222222222222223);
      const double shade = 0.443 + 0.041 * k;
      LGuiColorRef c(uint8_t(bookmark.colour.GetRed() * shade), uint8_t(bookmark.colour.GetGreen() * shade),
                     uint8_t(bookmark.colour.GetBlue() * shade));
      SetPen(ctx, LGuiSolidPen(c));
      DrawLine(ctx, x - w / 2, height - 1 - k, x + w / 2 + 1, height - 1 - k);
    }
  }

  // Used as a control x as it stands; s is not subtracted here as it is for the ticks and
  // bookmarks.
  const int cursor = layout.GetPixelForTimelinePosition(tpCursor);
  if (cursor >= 0 && cursor <= iLastPixel) {
    SetPen(ctx, LGuiSolidPen(crCursor));
    DrawLine(ctx, cursor, 0, cursor, height);
  }
  if (bDrawCursorIcon && ibSliderImage.GetWidth() > 0)
    LImageAlphaDraw(ctx.target, ibSliderImage, cursor - kCursorHeadLeft,
                    bDrawCursorIconUpsideDown ? height - 18 : 0, 1.0);
}

// Of the bookmarks within 10 px of x, keeps the earliest and the latest and lets the midpoint
// between them decide. With the two at 700 and 708 the midpoint is 704, so 703 picks the first and
// 705 the second. A bookmark at position 0 can only be the earliest. Returns null when none is
// near.
LTimeLineBookmark* QMNonLinearVideoTimeLineControl::GetBookmarkAtPixel(int x) {
  const QMStoryboardLayout layout = StoryboardWindow.Layout();
  auto pixel = [&](int position) { return layout.GetPixelFromPosition(position) - layout.Scroll(); };
  LTimeLineBookmark* smallest = nullptr;
  LTimeLineBookmark* largest = nullptr;
  for (LTimeLineBookmark& bookmark : lBookmarks) {
    if (std::abs(pixel(bookmark.position) - x) > 10)
      continue;
    if (smallest == nullptr || bookmark.position < smallest->position)
      smallest = &bookmark;
    if (bookmark.position > 0 && (largest == nullptr || bookmark.position > largest->position))
      largest = &bookmark;
  }
  if (smallest == nullptr || largest == nullptr || smallest == largest)
    return smallest != nullptr ? smallest : largest;
  const int p1 = pixel(smallest->position), p2 = pixel(largest->position);
  return x < p1 + (p2 - p1) / 2 ? smallest : largest;
}

void QMNonLinearVideoTimeLineControl::EvLButtonDown(int x, int y) {
  if (pWindow != nullptr && controlId_ != 0)
    pWindow->SetFocus(controlId_);
  if (iLastPixel <= 0)
    return;
  const int P = GetTimeLinePartHeight();
  if ((nUserEdit & kDragBookmarks) && y >= P && y < surfaceHeight) {
    // A hit returns before the cursor code, so bCursorDrag stays as it was and EvMouseMove can
    // tell the two drags apart.
    if (LTimeLineBookmark* bookmark = GetBookmarkAtPixel(x)) {
      pSelected = bookmark;
      pNotify->tlnBookmarkLButtonDown(*bookmark);
      SetCapture();
      return;
    }
  }
  const int p = GetPositionFromPixel(x);
  if (!bCursorDrag)
    pNotify->tlnCursorDrag();
  if (nUserEdit & kMoveCursor) {
    SetPosition(p, true);
    pNotify->tlnPositionChanged(nUserData);
  }
  bCursorDrag = true;
  SetCapture();
}

void QMNonLinearVideoTimeLineControl::EvMouseMove(int x, int y) {
  if (iLastPixel < 1)
    return;
  char text[600] = {};
  char at[260];
  // The tip is composed before the move below, so during a drag it shows the position held until
  // this event.
  if (pSelected != nullptr) {
    GetPositionText(pSelected->position, at);
    std::snprintf(text, sizeof text, "%s: %s", pSelected->GetName(), at);
  } else if (x >= 0 && x <= surfaceWidth && y >= 0 && y <= surfaceHeight && y >= GetTimeLinePartHeight()) {
    if (LTimeLineBookmark* bookmark = GetBookmarkAtPixel(x)) {
      GetPositionText(bookmark->position, at);
      std::snprintf(text, sizeof text, "%s: %s", bookmark->GetName(), at);
    }
  }
  if (text[0] != '\0')
    TipShow(text, x + 11);
  else
    TipHide();
  // Clamped so that a captured drag past either edge stops at the first or last pixel.
  const int p = GetPositionFromPixel(std::clamp(x, 0, iLastPixel));
  if (p == tpCursor)
    return;  // a bookmark dragged onto the cursor's place waits there
  if (!bCursorDrag && pSelected != nullptr) {
    if (pSelected->position != p) {
      const int old = pSelected->position;
      SetBookmarkPosition(*pSelected, p);
      pNotify->tlnBookmarkChanged(*pSelected, old);
    }
  } else if (bCursorDrag && (nUserEdit & kMoveCursor)) {
    SetPosition(p, true);
    pNotify->tlnPositionChanged(nUserData);
  }
  UpdateNow();
}

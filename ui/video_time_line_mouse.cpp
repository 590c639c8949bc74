// What the mouse does on the time ruler: drags of the cursor, the in and out points and
// bookmarks, selections, bubble tips and the context menu. Every action is reported to the
// listener; the ruler changes only its own state.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/gui/gui_cursor.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kPointingHand = 10;

void PointingHand() { LGuiCursor::SetCursor(kPointingHand); }

}  // namespace

// The head can be hit only where it was last drawn, and not at all while bDrawCursorIcon is off;
// the right and bottom edges lie outside.
bool LVideoTimeLineControl::InCursorHead(int x, int y) const {
  return bDrawCursorIcon && x >= rcSliderImage.left && x < rcSliderImage.right && y >= rcSliderImage.top &&
         y < rcSliderImage.bottom;
}

bool LVideoTimeLineControl::NearCursorLine(int x) const { return std::abs(GetPixelFromPosition(tpCursor) - x) <= 2; }

// Looks at the bookmarks within 10 px and chooses between the lowest and the highest position
// among them, by the side of their midpoint on which x lies. With bookmarks at pixels 0 and 5 the
// midpoint is 2, so x = 1 gives the first and x = 2 the second. A bookmark at position 0 can only
// be the lowest. The result is null when none is near.
LTimeLineBookmark* LVideoTimeLineControl::GetBookmarkAtPixel(int x) {
  LTimeLineBookmark* smallest = nullptr;
  LTimeLineBookmark* largest = nullptr;
  for (LTimeLineBookmark& bookmark : lBookmarks) {
    if (std::abs(GetPixelFromPosition(bookmark.position) - x) > 10) continue;
    if (smallest == nullptr || bookmark.position < smallest->position) smallest = &bookmark;
    if (bookmark.position > 0 && (largest == nullptr || bookmark.position > largest->position)) largest = &bookmark;
  }
  if (smallest == nullptr || largest == nullptr || smallest == largest) return smallest != nullptr ? smallest : largest;
  int p1 = GetPixelFromPosition(smallest->position), p2 = GetPixelFromPosition(largest->position);
  return x < p1 + (p2 - p1) / 2 ? smallest : largest;
}

// Tries the targets in a fixed order: cursor head, cursor line, in and out brackets, bookmarks in
// the lower part, then the bare ruler. The flag or pointer set here tells EvMouseMove what to drag
// and EvLButtonUp what to report.
void LVideoTimeLineControl::EvLButtonDown(int x, int y) {
  if (iLastPixel < 1) return;
  if (pWindow != nullptr && controlId_ != 0) pWindow->SetFocus(controlId_);
  LRectangle in, out;
  bool flipped = false;
  GetInOutPointRectangles(in, out, flipped);
  auto inside = [x, y](const LRectangle& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  int P = GetTimeLinePartHeight();
  if (InCursorHead(x, y)) {
    PointingHand();
    pNotify->tlnCursorDrag();
    bCursorDrag = true;
  } else if (NearCursorLine(x)) {
    PointingHand();
    bCursorDrag = true;
  } else if (bShowInOutPoints && (inside(in) || inside(out))) {
    bool isIn = inside(in);
    (isIn ? bDraggingIn : bDraggingOut) = true;
    PointingHand();
    pNotify->tlnInPointStartDrag(isIn);
    // Remembers how far the press was from the point itself, so that the point does not jump to
    // the mouse on the first move: a point at 300 pressed at 295 gives 5.
    iDragOffset = GetPixelFromPosition(isIn ? tpIn : tpOut) - x;
  } else if (LTimeLineBookmark* bookmark = (nUserEdit & kDragBookmarks) && y >= P && y < surfaceHeight
                                               ? GetBookmarkAtPixel(x)
                                               : nullptr) {
    pSelected = bookmark;
    PointingHand();
    pNotify->tlnBookmarkLButtonDown(*bookmark);
  } else {
    int p = GetPositionFromPixel(x);
    if (nUserEdit & kMarkSelection) {
      // Shift keeps the old start only when the selection ends at the cursor, so this has to be
      // tested before SetPosition moves tpCursor below.
      if (!(LKeyHandler::IsKeyPressed(LKey(LKey::kShift)) && tpMarkEnd == tpCursor)) tpMarkStart = p;
      tpMarkEnd = p;
    }
    if (!bCursorDrag) pNotify->tlnCursorDrag();
    if (nUserEdit & kMoveCursor) {
      PointingHand();
      SetPosition(p, true);
      pNotify->tlnPositionChanged(nUserData);
    }
    bCursorDrag = true;
  }
  // EvMouseMove treats a move as a drag only while the mouse is captured, so this is needed after
  // every kind of press.
  SetCapture();
}

void LVideoTimeLineControl::EvMouseMove(int x, int y) {
  if (iLastPixel < 1) return;
  char text[260] = {};
  char a[260], b[260];
  if (bDraggingIn || bDraggingOut) x += iDragOffset;
  // The out point may go one past the end, so with tpEnd = 400 it reaches 401, while everything
  // else stops at 400.
  int p = std::clamp(GetPositionFromPixel(x), 0, bDraggingOut ? tpEnd + 1 : tpEnd);
  int tipX = 0;
  if (IsCaptured()) {
    if (bDraggingIn || bDraggingOut) {
      PointingHand();
      int& point = bDraggingIn ? tpIn : tpOut;
      if (point != p) {
        // Stored before the call, because the listener is told only which point moved and not its
        // new value.
        point = p;
        pNotify->tlnInPointDragging(bDraggingIn);
        UpdateNow();
      }
      GetPositionText(p, a);
      GetPositionText(tpOut - tpIn, b);
      std::snprintf(text, sizeof text, "%s: %s\r\n%s: %s", bDraggingIn ? "Start Time" : "End Time", a, "Duration", b);
      tipX = x + surfaceHeight;
    } else if (bCursorDrag) {
      PointingHand();
      if (nUserEdit & kMarkSelection) tpMarkEnd = p;
      if ((nUserEdit & kMoveCursor) && p != tpCursor) {
        SetPosition(p, true);
        pNotify->tlnPositionChanged(nUserData);
        UpdateNow();
      }
      // Shows the cursor's time, not the mouse's: without kMoveCursor the two differ during the
      // drag.
      GetPositionText(tpCursor, text);
      tipX = x + ibSliderImage.GetWidth();
    } else if (pSelected != nullptr) {
      PointingHand();
      if (pSelected->position != p) {
        int old = pSelected->position;
        SetBookmarkPosition(*pSelected, p);
        pNotify->tlnBookmarkChanged(*pSelected, old);
        UpdateNow();
      }
      GetPositionText(pSelected->position, a);
      std::snprintf(text, sizeof text, "%s: %s", pSelected->GetName(), a);
      tipX = x + 11;
    }
  } else {
    LRectangle in, out;
    bool flipped = false;
    GetInOutPointRectangles(in, out, flipped);
    auto inside = [x, y](const LRectangle& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    int P = GetTimeLinePartHeight();
    if (InCursorHead(x, y) || NearCursorLine(x)) {
      PointingHand();
    } else if (bShowInOutPoints && inside(in)) {
      PointingHand();
      std::snprintf(text, sizeof text, "Click and drag to change the Start Time");
      tipX = in.right;
    } else if (bShowInOutPoints && inside(out)) {
      PointingHand();
      std::snprintf(text, sizeof text, "Click and drag to change the End Time");
      tipX = out.right;
    } else if (y >= P && y < surfaceHeight && pWindow != nullptr) {
      if (LTimeLineBookmark* bookmark = GetBookmarkAtPixel(x)) {
        PointingHand();
        GetPositionText(bookmark->position, a);
        std::snprintf(text, sizeof text, "%s: %s", bookmark->GetName(), a);
        tipX = x + 11;
      }
    }
  }
  if (text[0] != '\0')
    TipShow(text, tipX);
  else
    TipHide();
}

void LVideoTimeLineControl::EvLButtonUp(int x, int y) {
  (void)x, (void)y;
  ReleaseCapture();
  if (bCursorDrag) pNotify->tlnCursorDrop();
  if (bDraggingIn || bDraggingOut) pNotify->tlnInPointEndDrag(bDraggingIn);
  if (pSelected != nullptr) {
    // pSelected is cleared before the call, so the ruler no longer points at the bookmark if the
    // listener removes it.
    LTimeLineBookmark* released = pSelected;
    pSelected = nullptr;
    pNotify->tlnBookmarkLButtonUp(*released);
  }
  // Cleared last, since the reports above depend on these flags.
  bCursorDrag = bDraggingIn = bDraggingOut = false;
}

void LVideoTimeLineControl::EvMouseIn() {
  if (pWindow != nullptr && controlId_ != 0 && !pWindow->IsEditControlFocus()) pWindow->SetFocus(controlId_);
}

// Ends whatever drag is under way. Only a cursor drag is reported, and a button release that
// follows finds nothing left to report.
void LVideoTimeLineControl::EvMouseOut() {
  if (bCursorDrag) pNotify->tlnCursorDrop();
  bCursorDrag = bDraggingIn = bDraggingOut = false;
  TipHide();
  pSelected = nullptr;
  ReleaseCapture();
}

void LVideoTimeLineControl::TipShow(const char* text, int x) {
  if (pWindow == nullptr) return;
  // Mouse moves come in quick succession, so a tip that already shows the same text at the same x
  // is left alone.
  if (bTipShowing && std::strncmp(text, szTipText, sizeof szTipText) == 0 && x == iTipX) return;
  LUTF8CopyCut(szTipText, text, sizeof szTipText - 1);
  iTipX = x;
  int sx = 0, sy = 0;
  if (platform::ui::View* view = GetView()) LWindow::GetControlAbsoluteScreenPositionPixels(view, sx, sy);
  pWindow->GetBubbleTip().Show(*pWindow, sx + x, sy + surfaceHeight, "", szTipText);
  bTipShowing = true;
}

void LVideoTimeLineControl::TipHide() {
  if (!bTipShowing) return;
  bTipShowing = false;
  szTipText[0] = '\0';
  if (pWindow != nullptr) pWindow->GetBubbleTip().Hide(false);
}

void LVideoTimeLineControl::BuildContextMenu(LPopupMenu& menu, int x, int y) {
  if (nUserEdit & kZoom) {
    menu.AppendMenuItem(kCmZoomIn, "Zoom In", tpZoomMinViewRegion < tpViewRegion);
    menu.AppendMenuItem(kCmZoomOut, "Zoom Out", tpViewRegion != tpEnd);
    menu.AppendMenuItem(kCmZoomFull, "Zoom Full", tpViewRegion != tpEnd);
    if (nUserEdit & kMarkSelection) menu.AppendMenuItem(kCmZoomToSelection, "Zoom to selection", tpMarkStart != tpMarkEnd);
  }
  if (nUserEdit & kBookmarkMenu) {
    if (nUserEdit & kZoom) menu.AppendSeparator();
    // Forgets the bookmark of the previous menu, so that a click on the bare ruler does not offer
    // to edit or remove it.
    liActive = LListIterator<LTimeLineBookmark>();
    int P = GetTimeLinePartHeight();
    if (y >= P && y < surfaceHeight) SetActiveBookmark(GetBookmarkAtPixel(x));
    if (liActive.IsValid()) {
      menu.AppendMenuItem(kCmEditBookmark, "Edit Bookmark...");
      menu.AppendMenuItem(kCmRemoveBookmark, "Remove Bookmark");
    } else {
      menu.AppendMenuItem(kCmSetBookmark, "Set Bookmark...", bEnableAddBookmark);
      // Keeps the place of the click, as the mouse may have moved by the time the menu command is
      // carried out.
      tpContextMenu = GetPositionFromPixel(x);
    }
  }
}

void LVideoTimeLineControl::EvRButtonUp(int x, int y) {
  if (pWindow == nullptr) return;
  // The listener is asked first; a true answer means that it deals with the click, and no menu is
  // built here.
  if (pNotify->tlnContextMenu(x)) return;
  LPopupMenu menu;
  BuildContextMenu(menu, x, y);
  if (menu.GetNumberOfItems() > 0) pWindow->DisplayPopupMenu(menu);
}

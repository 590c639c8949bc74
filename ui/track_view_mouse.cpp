// The track view's hit test and mouse: what lies under the point, the gestures of the left
// button, the right-button and double-click messages, cursors and hover tips.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "llib/effects/transition.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/gui/gui_cursor.h"
#include "llib/gui/key.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/mouse_handler.h"
#include "llib/media/video_position_text.h"
#include "project/clip_type_string.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "project/volume_percent.h"
#include "ui/timeline_messages.h"
#include "ui/track_view.h"
#include "ui/video_time_line_control.h"

namespace {

// Resolves a point to one zone in HitTest, which leaves its answer in HitHandle, pHitClip,
// iHitTrack, HitBar and rcHotHandle for the event handlers to act on. A left press turns that
// answer into one gesture flag, moves follow the flag and the release sends the closing message
// and clears it. Edits leave as messages to the owner, while the ruler marks and position are
// written directly to Timeline. While a gesture runs, the zone found at the press stays in force.
constexpr int kEdgeReach = 7;
constexpr int kBarReach = 8;
constexpr int kDragThreshold = 7;
constexpr int kStartEdgeCursor = 613;
constexpr int kEndEdgeCursor = 614;
constexpr int kBarLeftCursor = 615;
constexpr int kBarRightCursor = 616;
constexpr int kResizeCursor = 17;

// Setting a cursor costs the desktop a round trip at every move: only a change is set.
bool Wanted(int theme, int icon) {
  // Theme and icon are compared together because each helper sets just one of them and leaves the
  // other 0: an arrow is (0, 0), a picture (0, id), the resize cursor (17, 0).
  return LMouseHandler::iMouseHandlerCursorType == theme && LMouseHandler::iMouseHandlerIconId == icon;
}
void Arrow() {
  if (!Wanted(0, 0)) LGuiCursor::Restore();
}
void Picture(int id) {
  if (Wanted(0, id)) return;
  LGuiCursor::Restore();
  LGuiCursor::SetResource(id);
}
void ResizeCursor() {
  if (Wanted(kResizeCursor, 0)) return;
  LGuiCursor::Restore();
  LGuiCursor::SetCursor(kResizeCursor);
}

// The clip edges and the bar edges, but not the cursor or the selection marks. EvMouseMove
// repaints the whole view when the pointer enters or leaves one of these.
bool IsEdge(QMTrackViewHandle zone) {
  return zone == kQMTrackViewHandleStart || zone == kQMTrackViewHandleEnd ||
         zone == kQMTrackViewHandleTransitionLeft || zone == kQMTrackViewHandleFadeRight;
}

// A default-made rectangle stands for "no hot button"; HitTest resets to it and fills it in only
// for a button.
bool HasHotHandle(const LRectangle& r) { return !(r == LRectangle()); }

intptr_t Object(const void* p) { return reinterpret_cast<intptr_t>(p); }

}  // namespace

// Null for an index outside the tracks, such as the -1 that GetTrackAtPosition gives off the rows,
// and also when the entry itself has no track.
const QMTrack* QMTrackView::HitTrack() const {
  return iHitTrack >= 0 && iHitTrack < iTrackCount ? arTrackData[size_t(iHitTrack)]->track : nullptr;
}

uint32_t QMTrackView::HitTrackHandle() const {
  const QMTrack* track = HitTrack();
  return track ? track->handle : 0;
}

// Tries the buttons of one clip and, on a hit, sets both HitHandle and rcHotHandle. On a miss both
// stay as HitTest reset them, so the point counts as the clip's body.
bool QMTrackView::HitClipButton(const QMTrackClip& clip, const QMTrack& track, int row, int x, int y) {
  const bool collapsed = IsCollapsed(track);
  const int height = collapsed ? kCollapsedHeight : GetExpandedTrackHeight(iTrackCount, FirstTrackEmpty(), surfaceHeight);
  auto within = [&](int l, int t, QMTrackViewHandle zone) {
    // Both far sides belong to the button: with l = 100, x from 100 up to and including 100 +
    // kButtonSize hits.
    if (x < l || x > l + kButtonSize || y < t || y > t + kButtonSize) return false;
    HitHandle = zone;
    rcHotHandle = LRectangle(l, t, l + kButtonSize, t + kButtonSize);
    return true;
  };
  int bx = 0, by = 0;
  GetEffectButtonPosition(clip, track, row, height, bx, by);
  if (within(bx, by, kQMTrackViewHandleEffects)) return true;
  // The second button depends on the kind of view: volume on anything but video, fade-in on video,
  // and the latter only where the clip can show it.
  if (Type != kQMTrackVideo) {
    GetVolumeButtonPosition(clip, row, height, collapsed, bx, by);
    return within(bx, by, kQMTrackViewHandleVolume);
  }
  if (!CanClipShowFadeInButton(clip, track)) return false;
  GetFadeInButtonPosition(clip, row, height, collapsed, bx, by);
  return within(bx, by, kQMTrackViewHandleFadeIn);
}

// The order of the tests is the priority where zones overlap: selection marks, cursor, transition
// buttons, bar edges, then clips. A hit in the first four returns before iHitTrack is updated, so
// the row may still be that of an earlier point.
void QMTrackView::HitTest(int x, int y) {
  pHitClip = nullptr;
  HitHandle = kQMTrackViewHandleNone;
  rcHotHandle = LRectangle();
  const QMSequence* sequence = Sequence();
  // Equal marks mean no selection, so there is nothing to grab. Otherwise a mark at pixel 100
  // takes x from 93 to 107, and the start mark wins where both are in reach.
  if (Timeline.tpMarkStart != Timeline.tpMarkEnd) {
    if (std::abs(Timeline.GetPixelFromPosition(Timeline.tpMarkStart) - x) <= kEdgeReach) {
      HitHandle = kQMTrackViewHandleSelectionStart;
      return;
    }
    if (std::abs(Timeline.GetPixelFromPosition(Timeline.tpMarkEnd) - x) <= kEdgeReach) {
      HitHandle = kQMTrackViewHandleSelectionEnd;
      return;
    }
  }
  if (std::abs(Timeline.GetPixelFromPosition(Timeline.GetPosition()) - x) <= kEdgeReach) {
    HitHandle = kQMTrackViewHandleCursor;
    return;
  }
  for (const QMClipTransitionButton& b : lTransitionButtons) {
    if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) continue;
    // The rectangles come from the last paint, so the clip is looked up again by its handle; a
    // button whose clip is gone is passed over.
    const QMTrackClip* clip = sequence ? sequence->GetTrackClip(b.hClip) : nullptr;
    if (!clip) continue;
    HitHandle = kQMTrackViewHandleTransition;
    pHitClip = clip;
    rcHotHandle = LRectangle(b.left, b.top, b.left + kTransitionButtonWidth, b.top + kButtonSize);
    return;
  }
  for (int i = 0; i < iTrackCount; ++i) {
    QMTrackViewData& data = *arTrackData[size_t(i)];
    if (!data.track || IsCollapsed(*data.track)) continue;
    for (const QMClipTransitionFadeBar& bar : data.bars) {
      if (y < bar.rect.top || y > bar.rect.bottom) continue;
      // The test is strict, so 7 pixels away hits and 8 does not. The left edge belongs to
      // transitions only; the right edge to fade-in bars and to transition bars with
      // bTransitionRight set.
      if (bar.bTransition && std::abs(bar.rect.left - x) < kBarReach)
        HitHandle = kQMTrackViewHandleTransitionLeft;
      else if (!(bar.bTransition && !bar.bTransitionRight) && std::abs(bar.rect.right - x) < kBarReach)
        HitHandle = kQMTrackViewHandleFadeRight;
      else
        continue;
      // A copy, which DragBar can change and EvLButtonUp can read even if data.bars is filled anew
      // by a repaint during the drag.
      HitBar = bar;
      return;
    }
  }
  int row = 0;
  iHitTrack = GetTrackAtPosition(y, &row);
  const QMTrack* track = HitTrack();
  if (!track) return;
  const QMTrackViewData& data = *arTrackData[size_t(iHitTrack)];
  for (int j = 0; j < data.clipCount; ++j) {
    const QMTrackClip* clip = data.clips[size_t(j)].clip;
    if (!clip) continue;
    const QMTrackClip* previous = j > 0 ? data.clips[size_t(j - 1)].clip : nullptr;
    const QMTrackClip* next = j + 1 < data.clipCount ? data.clips[size_t(j + 1)].clip : nullptr;
    const int x0 = Timeline.GetPixelFromPosition(clip->offset);
    const int x1 = Timeline.GetPixelFromPosition(clip->GetOffsetEnd(true));
    // Where two clips touch, the joint is shared out by side. If one ends and the next starts at
    // pixel 200, x = 203 gives the start of the next clip, while 198 and 200 give the end of the
    // previous one.
    if (std::abs(x - x0) <= kEdgeReach &&
        (!previous || Timeline.GetPixelFromPosition(previous->GetOffsetEnd(true)) < x)) {
      pHitClip = clip;
      HitHandle = kQMTrackViewHandleStart;
      return;
    }
    if (std::abs(x - x1) <= kEdgeReach && (!next || !(Timeline.GetPixelFromPosition(next->offset) < x))) {
      pHitClip = clip;
      HitHandle = kQMTrackViewHandleEnd;
      return;
    }
    if (x0 <= x && x <= x1) {
      // A clip with HitHandle still None means its body: pressing it starts a move and
      // double-clicking it opens the clip.
      pHitClip = clip;
      // A placement whose project clip is gone shows no buttons either.
      if (CanClipShowButtons(*clip, *track) && Project.GetClip(clip->shownClip))
        HitClipButton(*clip, *track, row, x, y);
      return;
    }
  }
}

// Unlike HitTest, takes the whole area of a transition bar, not just its edges, and skips locked
// tracks. It leaves the hit fields alone. The first bar under the point decides, even if its clip
// is no longer found and the result is null.
const QMTrackClip* QMTrackView::TransitionBarClipAt(int x, int y) const {
  const QMSequence* sequence = Sequence();
  if (!sequence) return nullptr;
  for (int i = 0; i < iTrackCount; ++i) {
    const QMTrackViewData& data = *arTrackData[size_t(i)];
    if (!data.track || data.track->locked || IsCollapsed(*data.track)) continue;
    for (const QMClipTransitionFadeBar& bar : data.bars) {
      if (!bar.bTransition || y < bar.rect.top || y > bar.rect.bottom || x < bar.rect.left || x > bar.rect.right)
        continue;
      return sequence->GetTrackClip(bar.hClip);
    }
  }
  return nullptr;
}

// ---- the left button ----

void QMTrackView::EvLButtonDown(int x, int y) {
  TipHide();
  // Must come before HitTest, which clears rcHotHandle; otherwise the old button would keep its
  // hot look.
  if (HasHotHandle(rcHotHandle)) Redraw(rcHotHandle);
  HitTest(x, y);
  lastMouseX_ = x, lastMouseY_ = y;
  if (HitHandle == kQMTrackViewHandleTransitionLeft) {
    bResizingTransitionLeft = true;
  } else if (HitHandle == kQMTrackViewHandleFadeRight) {
    bResizingTransitionFadeRight = true;
  } else if (pHitClip) {
    // Relies on the enum order: Effects, FadeIn, Transition and Volume are 1 to 4 with nothing
    // else between. The button's message waits for the release.
    if (HitHandle >= kQMTrackViewHandleEffects && HitHandle <= kQMTrackViewHandleVolume) {
      Redraw(rcHotHandle);
      bHandlePressed = true;
      return;
    }
    bHandlePressed = false;
    SendMessage(kQMMsgSelectClip, pHitClip->handle, 0);
    if (HitHandle == kQMTrackViewHandleStart) {
      SendMessage(kQMMsgStartResizeBegins, x, 0);
      SendMessage(kQMMsgStartResizing, x, 0);
      Picture(kStartEdgeCursor);
    } else if (HitHandle == kQMTrackViewHandleEnd) {
      SendMessage(kQMMsgEndResizeBegins, x, 0);
      SendMessage(kQMMsgEndResizing, x, 0);
      Picture(kEndEdgeCursor);
    } else {
      SendMessage(kQMMsgMoveBegins, iHitTrack, x);
      SendMessage(kQMMsgMoving, iHitTrack, x);
    }
    bDragging = true;
  } else if (HitHandle == kQMTrackViewHandleSelectionStart || HitHandle == kQMTrackViewHandleSelectionEnd) {
    bool start = HitHandle == kQMTrackViewHandleSelectionStart;
    (start ? bSelectingStart : bSelectingEnd) = true;
    Timeline.SetPosition(start ? Timeline.tpMarkStart : Timeline.tpMarkEnd, true);
    SendMessage(kQMMsgSelectionChanged, 0, 0);
  } else {
    SendMessage(kQMMsgEmptyPressed, 0, 0);
    SendMessage(kQMMsgSelectTrack, HitTrackHandle(), 0);
    // Read before SetPosition moves the cursor, because a shift press selects from the old
    // position to the new one. With the cursor at 500, shift at 300 selects 300 to 500 and drags
    // the start; shift at 800 selects 500 to 800 and drags the end.
    const int old = Timeline.GetPosition();
    const int p = Timeline.GetPositionFromPixel(x);
    qmSelectionStart = p;
    Timeline.SetPosition(p, true);
    SendMessage(kQMMsgCursorFollows, 0, 0);
    iSelectMouseDownX = x;
    if (LKeyHandler::IsKeyPressed(LKey(LKey::kShift))) {
      bEnableInitialSelection = true;
      SetRulerSelection(std::min(p, old), std::max(p, old));
      (p <= old ? bSelectingStart : bSelectingEnd) = true;
      SendMessage(kQMMsgSelectionChanged, 0, 0);
    } else {
      // An empty selection at the press point; DragSelection widens it once the pointer has moved
      // far enough.
      SetRulerSelection(p, p);
      bSelecting = true;
    }
    SendMessage(kQMMsgCursorAt, p, 0);
  }
  SetCapture();
}

// Stores the marks as given, even in reverse order; DragSelection puts them right afterwards.
// Timeline.Update runs only on a real change.
void QMTrackView::SetRulerSelection(int start, int end) {
  if (Timeline.tpMarkStart == start && Timeline.tpMarkEnd == end) return;
  Timeline.tpMarkStart = start;
  Timeline.tpMarkEnd = end;
  Timeline.Update();
}

// Changes HitBar alone; the clip hears of the new length when EvLButtonUp sends it.
void QMTrackView::DragBar(int x) {
  const int p = Timeline.GetPositionFromPixel(x);
  int start = HitBar.qmOffset, end = HitBar.qmOffsetEnd;
  const int middle = HitBar.qmCenter;
  if (bResizingTransitionLeft) {
    if (HitBar.bTransitionRight) {
      // This bar stays symmetric about its centre. With the centre at 100, a left edge dragged to
      // 80 gives 80 to 120; one dragged past the centre to 130 is held at 100, a length of 0.
      start = std::min(p, middle);
      end = 2 * middle - start;
    } else {
      start = std::min(p, end);
    }
    Picture(kBarLeftCursor);
  } else {
    if (HitBar.bTransition) {
      end = std::max(p, middle);
      start = 2 * middle - end;
    } else {
      // A fade-in bar keeps its start and only its end moves, never before the start.
      end = std::max(p, start);
    }
    Picture(kBarRightCursor);
  }
  HitBar.qmOffset = start;
  HitBar.qmOffsetEnd = end;
  char duration[260];
  char text[300];
  std::snprintf(text, sizeof text, "Duration: %s", LVideoPositionToText(end - start, duration, true));
  TipShow(text);
  HitBar.rect.left = Timeline.GetPixelFromPosition(start);
  HitBar.rect.right = Timeline.GetPixelFromPosition(end);
  MarkAllForRepaint();
}

void QMTrackView::DragSelection(int x) {
  // The inner max keeps the upper bound from falling below 0 on a view with no width, which
  // std::clamp does not allow.
  const int p = Timeline.GetPositionFromPixel(std::clamp(x, 0, std::max(surfaceWidth - 1, 0)));
  Timeline.SetPosition(p, true);
  const QMSequence* sequence = Sequence();
  const int duration = sequence ? sequence->GetDuration(false) : 0;
  int start = Timeline.tpMarkStart, end = Timeline.tpMarkEnd;
  if (bSelecting) {
    // Up to 7 pixels of travel still counts as a click. Once passed, the flag stays set until the
    // release, so coming back near the press point does not end the selection.
    if (std::abs(x - iSelectMouseDownX) > kDragThreshold) bEnableInitialSelection = true;
    if (bEnableInitialSelection) {
      // Both ends stop at the sequence's duration: with a duration of 1000, a press at 900 dragged
      // to 1200 selects 900 to 1000.
      start = std::min(std::min(qmSelectionStart, p), duration);
      end = std::min(std::max(qmSelectionStart, p), duration);
    } else {
      start = end = std::min(qmSelectionStart, duration);
    }
  } else {
    (bSelectingStart ? start : end) = p;
  }
  SetRulerSelection(start, end);
  // A mark dragged across the other trades roles with it. With marks 300 and 500, dragging the
  // start to 700 gives 500 to 700, and the swapped flags make later moves drag the end.
  if (Timeline.tpMarkEnd < Timeline.tpMarkStart) {
    SetRulerSelection(Timeline.tpMarkEnd, Timeline.tpMarkStart);
    if (bSelectingStart || bSelectingEnd) std::swap(bSelectingStart, bSelectingEnd);
  }
  if (Timeline.tpMarkStart != Timeline.tpMarkEnd) {
    char a[260], b[260], text[600];
    std::snprintf(text, sizeof text, "Selection Start: %s\nSelection End: %s", QMPositionToText(Timeline.tpMarkStart, a),
                  QMPositionToText(Timeline.tpMarkEnd, b));
    TipShow(text);
  }
  if (Timeline.tpMarkEnd == Timeline.GetEnd() && sequence)
    SetRulerSelection(Timeline.tpMarkStart, sequence->GetDuration(true));
  SendMessage(kQMMsgSelectionChanged, 0, 0);
  ResizeCursor();
}

void QMTrackView::EvMouseMove(int x, int y) {
  // A repeated event at the same point is dropped, so it does not hide a tip that is showing.
  if (x == lastMouseX_ && y == lastMouseY_) return;
  lastMouseX_ = x, lastMouseY_ = y;
  if (bResizingTransitionLeft || bResizingTransitionFadeRight) {
    DragBar(x);
    return;
  }
  if (bSelecting || bSelectingStart || bSelectingEnd) {
    DragSelection(x);
    return;
  }
  if (bDragging) {
    if (HitHandle == kQMTrackViewHandleStart) {
      SendMessage(kQMMsgStartResizing, x, 0);
      Picture(kStartEdgeCursor);
    } else if (HitHandle == kQMTrackViewHandleEnd) {
      SendMessage(kQMMsgEndResizing, x, 0);
      Picture(kEndEdgeCursor);
    } else {
      // The height is clamped into the view, so a clip dragged above or below it is still looked
      // up at the nearest visible row.
      iHitTrack = GetTrackAtPosition(std::clamp(y, 0, std::max(surfaceHeight - 1, 0)), nullptr);
      SendMessage(kQMMsgMoving, iHitTrack, x);
    }
  } else {
    if (HasHotHandle(rcHotHandle)) Redraw(rcHotHandle);
    const bool wasEdge = IsEdge(HitHandle);
    HitTest(x, y);
    switch (HitHandle) {
      case kQMTrackViewHandleStart: Picture(kStartEdgeCursor); break;
      case kQMTrackViewHandleEnd: Picture(kEndEdgeCursor); break;
      case kQMTrackViewHandleTransitionLeft: Picture(kBarLeftCursor); break;
      case kQMTrackViewHandleFadeRight: Picture(kBarRightCursor); break;
      case kQMTrackViewHandleCursor:
      case kQMTrackViewHandleSelectionStart:
      case kQMTrackViewHandleSelectionEnd: ResizeCursor(); break;
      default:
        Arrow();
        if (HasHotHandle(rcHotHandle)) Redraw(rcHotHandle);
    }
    if (wasEdge || IsEdge(HitHandle)) MarkAllForRepaint();
  }
  // Reached by clip drags and plain moves only; bar and selection drags return earlier and so keep
  // the tip they have just shown.
  TipHide();
}

void QMTrackView::EvLButtonUp(int x, int) {
  TipHide();
  ReleaseCapture();
  if (bResizingTransitionLeft || bResizingTransitionFadeRight) {
    // The length is sent as end minus start from the dragged copy, with the clip's handle, for
    // fades and transitions alike.
    SendMessage(HitBar.bTransition ? kQMMsgTransitionLength : kQMMsgFadeInLength, HitBar.hClip,
                HitBar.qmOffsetEnd - HitBar.qmOffset);
    bResizingTransitionLeft = bResizingTransitionFadeRight = false;
    MarkAllForRepaint();
  } else if (bSelecting || bSelectingStart || bSelectingEnd) {
    bSelecting = bSelectingStart = bSelectingEnd = bEnableInitialSelection = false;
    qmSelectionStart = -1;
    SendMessage(kQMMsgSelectionDropped, 0, 0);
  } else if (bHandlePressed) {
    bHandlePressed = false;
    Redraw(rcHotHandle);
    int id = 0;
    switch (HitHandle) {
      case kQMTrackViewHandleEffects: id = kQMMsgEffectsButton; break;
      case kQMTrackViewHandleFadeIn: id = kQMMsgFadeInButton; break;
      case kQMTrackViewHandleTransition: id = kQMMsgTransitionButton; break;
      case kQMTrackViewHandleVolume: id = kQMMsgVolumeButton; break;
      default: break;
    }
    // A release with no button under the pointer leaves id at 0 and sends nothing.
    if (id && pHitClip) SendMessage(id, Object(pHitClip), 0);
  } else if (bDragging) {
    Arrow();
    bDragging = false;
    if (HitHandle == kQMTrackViewHandleNone) SendMessage(kQMMsgMoveDropped, x, 0);
    else if (HitHandle == kQMTrackViewHandleStart) SendMessage(kQMMsgStartResizeDropped, x, 0);
    else if (HitHandle == kQMTrackViewHandleEnd) SendMessage(kQMMsgEndResizeDropped, x, 0);
  }
}

// ---- the right button, double clicks, leaving ----

void QMTrackView::EvRButtonDown(int, int) { TipHide(); }

void QMTrackView::EvRButtonUp(int x, int y) {
  ReleaseCapture();
  SendMessage(kQMMsgRightReleased, 0, 0);
  HitTest(x, y);
  if (!IsViewPositionVisible(x, y)) return;
  const int s = Timeline.tpMarkStart, e = Timeline.tpMarkEnd;
  // A selection under the pointer comes first, both ends included, then a transition bar, and only
  // then the clip or the track.
  if (s != e && Timeline.GetPixelFromPosition(s) <= x && x <= Timeline.GetPixelFromPosition(e)) {
    SendMessage(kQMMsgSelectionMenu, 0, 0);
    return;
  }
  // The bar stands for its transition, which has no menu of its own: its properties open.
  if (const QMTrackClip* clip = TransitionBarClipAt(x, y)) {
    SendMessage(kQMMsgTransitionProperties, Object(clip), 0);
    return;
  }
  SendMessage(kQMMsgSelectTrack, HitTrackHandle(), 0);
  if (pHitClip) {
    SendMessage(kQMMsgSelectClip, pHitClip->handle, 0);
    SendMessage(kQMMsgClipMenu, Object(pHitClip), HitHandle);
  } else {
    SendMessage(kQMMsgTrackMenu, HitTrackHandle(), Timeline.GetPositionFromPixel(x));
  }
}

// The sequence window pans the timeline from here on; not in the middle of a gesture of
// another button.
void QMTrackView::EvMButtonDown(int x, int y) {
  TipHide();
  if (leftDown_ || rightDown_) return;
  SendMessage(kQMMsgPan, x, y);
}

void QMTrackView::EvDoubleClick(int x, int y) {
  TipHide();
  if (const QMTrackClip* clip = TransitionBarClipAt(x, y)) {
    SendMessage(kQMMsgTransitionProperties, Object(clip), 0);
    return;
  }
  HitTest(x, y);
  const QMTrack* track = HitTrack();
  // HitTest may have returned before looking up the row, leaving iHitTrack from an earlier point.
  // Comparing it with the row under y now keeps the double click from reaching the wrong track.
  if (!track || iHitTrack != GetTrackAtPosition(y, nullptr)) return;
  if (pHitClip) {
    if (track->locked || HitHandle != kQMTrackViewHandleNone) return;
    SendMessage(kQMMsgSelectClip, pHitClip->handle, 0);
    SendMessage(kQMMsgClipDoubleClicked, pHitClip->handle, 0);
  } else {
    SendMessage(kQMMsgTrackCollapse, track->handle, 0);
  }
}

void QMTrackView::EvMouseOut() {
  const bool was = HitHandle != kQMTrackViewHandleNone;
  pHitClip = nullptr;
  rcHotHandle = LRectangle();
  HitHandle = kQMTrackViewHandleNone;
  if (was) MarkAllForRepaint();
  TipHide();
}

// ---- tips ----

void QMTrackView::TipShow(const char* text) {
  // A clip tip or the drop hint is taken down first; a tip with a drag's running text is simply
  // shown again with the new text.
  if (bTipShowing && bClipTipShowing) TipHide();
  LTipWithCheck<LTrackableToolTip>::TipShow(text, lastMouseX_ + 32, lastMouseY_, "");
  bTipShowing = true;
  bClipTipShowing = false;
}

void QMTrackView::TipHide() {
  // Makes the call free when no tip is up, so handlers call it without checking.
  if (!bTipShowing) return;
  bTipShowing = bClipTipShowing = false;
  ResetTipPosition();
  LTrackableToolTip::TipHide();
}

void QMTrackView::ShowClipTip(const QMTrackClip& clip) {
  // One buffer for each value, since all four texts must be alive in the same snprintf call.
  char duration[260], in[260], out[260], offset[260];
  char text[1400];
  int n = std::snprintf(text, sizeof text, "%s\nType: %s\nDuration: %s\nStart: %s\nEnd: %s\nOffset: %s\n",
                        clip.GetName(), LQMGetClipTypeStringFromClip(Project.GetClip(clip.shownClip)),
                        QMPositionToText(clip.GetDuration(false), duration), QMPositionToText(clip.GetIn(false), in),
                        QMPositionToText(clip.GetOut(false), out), QMPositionToText(clip.offset, offset));
  // snprintf returns the length it wanted, not what it wrote. At 1400 or more the text was cut,
  // and text + n would point past the buffer.
  if (clip.GetNote()[0] != '\0' && n > 0 && size_t(n) < sizeof text)
    std::snprintf(text + n, sizeof text - size_t(n), "Note: %s", clip.GetNote());
  TipShow(text);
  // Has to follow TipShow, which clears this flag.
  bClipTipShowing = true;
}

void QMTrackView::EvMouseHover(int x, int y) {
  if (bDragging || bTipShowing) return;
  lastMouseX_ = x, lastMouseY_ = y;
  HitTest(x, y);
  if (HitHandle == kQMTrackViewHandleCursor || HitHandle == kQMTrackViewHandleSelectionStart ||
      HitHandle == kQMTrackViewHandleSelectionEnd)
    return;
  if (!pHitClip) {
    // No row under the pointer, so the free area offers its drop hint; empty space on a track
    // shows nothing.
    if (GetTrackAtPosition(y, nullptr) == -1) {
      TipShow("Drag and drop any clips here to overlay them on a new track");
      bClipTipShowing = true;
    }
    return;
  }
  const QMTrackClip& clip = *pHitClip;
  char value[260], text[600];
  switch (HitHandle) {
    case kQMTrackViewHandleNone: ShowClipTip(clip); break;
    case kQMTrackViewHandleEffects:
      TipShow(Type == kQMTrackVideo ? "Add or edit video effects" : "Add or edit sound effects");
      break;
    case kQMTrackViewHandleFadeIn:
      if (clip.fadeInDuration < 1) {
        TipShow("Fade In");
      } else {
        std::snprintf(text, sizeof text, "Fade In (%s)", LVideoPositionToText(clip.fadeInDuration, value, true));
        TipShow(text);
      }
      break;
    case kQMTrackViewHandleTransition:
      if (const QMTransitionBase* t = clip.transition ? Project.GetTransition(clip.transition) : nullptr) {
        std::snprintf(text, sizeof text, "Change video transition (%s)", LVideoTransitionGetName(t->GetType()));
        TipShow(text);
      } else {
        TipShow("Set video transition");
      }
      break;
    case kQMTrackViewHandleVolume:
      std::snprintf(text, sizeof text, "Change sound volume (%i%%)",
                    int(QMGetVolumePercentFromDB(clip.GetEffectChain().GetVolume()) * 100 + 0.5));
      TipShow(text);
      break;
    default: break;
  }
}

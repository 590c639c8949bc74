/*
 * Shows the tracks of one type as a column of header windows beside a shared track view, and turns
 * clicks, drags, menus and drops into numbered messages. Track data flows from the project's
 * sequence through UpdateTrackData into the headers, and LayoutControls then places them and
 * leaves the drop area and insertion line for PaintBackground. Type 1 (video) stacks its rows from
 * the bottom up, type 2 from the top down, and much of the arithmetic is mirrored for that reason.
 * Selection and track names are changed here directly, while most other edits are left to the
 * receiver of the messages.
 */
#include "ui/sequence_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "llib/gen/text_functions.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/popup_menu.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "ui/text_entry_dialogs.h"
#include "ui/timeline_messages.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kNameBufferSize = 260;
// The ids the relay takes from the headers and the track view.
constexpr int kRelayedIds[] = {1,  2,  3,  4,  5,  6,  12, 13, 14, 23, 24, 25, 36, 39, 41, 54, 55, 56, 57, 60, 64, 70,
                               75, 76, 77, 82, 90, 2003, 2004, 2005, 2006, 2007, 2008, 2010, 2011, 2012, 2013,
                               2015, 2016, 2017, 2018, 2019, 2020};

}  // namespace

QMSequenceWindow::QMSequenceWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache,
                                   LVideoTimeLineControl& timeline, int type)
    : LEmbeddedWindow(false, true),
      GUICacheManager(guiCache),
      Project(project),
      Engine(engine),
      Timeline(timeline),
      Type(type),
      TrackView(project, engine.GetCacheManager(), guiCache, timeline, type),
      thumbRequests_(project, engine) {
  // The thumbnails a paint misses are rendered by the engine and come back through the GUI cache.
  TrackView.SetThumbFrameRequests(&thumbRequests_);
}

QMSequenceWindow::~QMSequenceWindow() = default;

QMSequence* QMSequenceWindow::Sequence() const { return Project.GetSequence(); }

void QMSequenceWindow::InitDialog() {
  MouseCaptureInit(*this);
  PaintBackgroundInit(*this);
  SetAlwaysShowScrollbarY(true);
  // The relay gets the ids registered here, so a new case in EvInterWinMessage needs its id in
  // kRelayedIds as well.
  for (int id : kRelayedIds) HandleInterWinMessage(*this, id);
  AddPaintControl(kTrackViewId);
  TrackView.Init(*this, kTrackViewId);
  DragDropInit(*this);
  initialised_ = true;
}

void QMSequenceWindow::DestroyDialog() {
  // The windows are destroyed while their objects still exist. The zero count then keeps the loops
  // over the rows away from the emptied list.
  for (auto& header : arTrackWindows) header->Destroy();
  arTrackWindows.clear();
  uTrackCount = 0;
  DragDropDestroy(*this);
  PaintBackgroundDestroy(*this);
  initialised_ = false;
}

// ---- The header column ----

bool QMSequenceWindow::FirstTrackEmpty() const {
  // No header, a header without a track (handle 0) and a handle the sequence no longer knows all
  // count as empty.
  if (uTrackCount == 0 || arTrackWindows.empty() || arTrackWindows[0]->GetTrackHandle() == 0) return true;
  const QMSequence* sequence = Sequence();
  const QMTrack* track = sequence ? sequence->GetTrack(arTrackWindows[0]->GetTrackHandle()) : nullptr;
  return track == nullptr || track->IsEmpty();
}

int QMSequenceWindow::ExpandedHeight() const {
  return QMTrackView::GetExpandedTrackHeight(int(uTrackCount), FirstTrackEmpty(),
                                             const_cast<QMSequenceWindow*>(this)->GetClientAreaHeight());
}

int QMSequenceWindow::HeaderHeight(const QMTrackWindow& header, int expanded) const {
  return header.IsCollapsed() ? QMTrackView::kCollapsedHeight : expanded;
}

// Headers form a pool that grows here and is not shrunk: those past n are hidden and used again
// later. So arTrackWindows may be longer than uTrackCount, and code that walks the rows has to
// stop at uTrackCount.
void QMSequenceWindow::SetVisibleTracks(unsigned n) {
  while (arTrackWindows.size() < n) {
    auto header = std::make_unique<QMTrackWindow>(Project, Engine, GUICacheManager, Type);
    if (IsWindowValid()) header->Init(*this);
    arTrackWindows.push_back(std::move(header));
  }
  bool wasMany = uTrackCount > 1;
  bool firstEmpty = FirstTrackEmpty();
  int h = GetClientAreaHeight();
  int eh = QMTrackView::GetExpandedTrackHeight(int(uTrackCount), firstEmpty, h);
  int sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    arTrackWindows[i]->ShowWindow(true);
    sum += HeaderHeight(*arTrackWindows[i], eh);
  }
  contentHeight_ = wasMany ? sum + QMTrackView::kCollapsedHeight : firstEmpty ? sum : std::max(h - 22, 49);
  SetContentSize(0, contentHeight_);
  for (size_t i = n; i < arTrackWindows.size(); ++i) arTrackWindows[i]->ShowWindow(false);
  uTrackCount = n;
}

// Header i gets the i-th track of this type, in sequence order. With tracks V1, A1, V2 and type 1,
// header 0 shows V1 and header 1 shows V2. Pooled headers left over get handle 0, so they do not
// keep a track they no longer show.
void QMSequenceWindow::UpdateTrackData() {
  QMSequence* sequence = Sequence();
  if (sequence == nullptr) return;
  SetVisibleTracks(unsigned(sequence->GetTrackCount(Type)));
  size_t next = 0;
  for (const QMTrack& track : sequence->tracks)
    if (track.type == Type && next < arTrackWindows.size()) arTrackWindows[next++]->SetTrack(track.handle);
  for (; next < arTrackWindows.size(); ++next) arTrackWindows[next]->SetTrack(0);
  for (unsigned i = 0; i < uTrackCount; ++i) arTrackWindows[i]->UpdateTrack();
}

// The headers must have their tracks before the layout runs, since row heights depend on whether a
// header is collapsed and on whether the first track is empty.
void QMSequenceWindow::UiUpdateSequence() {
  TrackView.UpdateViewData();
  UpdateTrackData();
  Relayout();
}

void QMSequenceWindow::Relayout() {
  if (IsWindowValid()) RelayoutWindow();
  TrackView.Update();
}

void QMSequenceWindow::UpdateAllTracks() {
  for (unsigned i = 0; i < uTrackCount; ++i) arTrackWindows[i]->UpdateTrack();
  TrackView.UpdateViewData();
}

void QMSequenceWindow::ExpandInitialTrack() {
  if (uTrackCount > 0) arTrackWindows[0]->SetCollapsed(false);
  UiUpdateSequence();
}

void QMSequenceWindow::UiResetDBDisplays() {
  for (unsigned i = 0; i < uTrackCount; ++i) arTrackWindows[i]->ResetDBDisplays();
}

void QMSequenceWindow::UiUpdateDBDisplays() {
  for (unsigned i = 0; i < uTrackCount; ++i) arTrackWindows[i]->UpdateDBDisplay();
}

// An index past the shown rows gives null even if the pool has a header there. OnDragOver relies
// on this when it passes ~0ul for "no row".
QMTrackWindow* QMSequenceWindow::GetTrackAtIndex(unsigned long index) const {
  return index < uTrackCount ? arTrackWindows[index].get() : nullptr;
}

// Returns the row on show, or -1. Handle 0 matches nothing, as it marks a header without a track.
int QMSequenceWindow::FindTrack(unsigned handle) const {
  for (unsigned i = 0; i < uTrackCount; ++i) {
    uint32_t shown = arTrackWindows[i]->GetTrackHandle();
    if (shown != 0 && shown == handle) return int(i);
  }
  return -1;
}

QMTrackWindow* QMSequenceWindow::GetControlsForTrack(unsigned handle) const {
  int index = handle == 0 ? -1 : FindTrack(handle);
  return index < 0 ? nullptr : arTrackWindows[size_t(index)].get();
}

// Places the track view, then the headers, and records where the free area and the insertion line
// lie. With type 1, a height of 200 and rows of 50, header 0 starts at y = 150 and header 1 at
// 100. During a header drag a gap of 4 pixels opens at iTrackDragIndex: for index 1, header 1
// moves up to 96 and the line fills 146 to 149.
void QMSequenceWindow::LayoutControls(int x, int y, int w, int h) {
  if (w < 1 || h < 1) return;
  QMSequence* sequence = Sequence();
  SetVisibleTracks(sequence ? unsigned(sequence->GetTrackCount(Type)) : 0);
  // The column is as high as the content when that exceeds the window, and the window scrolls over
  // it.
  int ch = std::max(h, contentHeight_);
  MoveControlPixels(kTrackViewId, x + kHeaderWidth, y, w - kHeaderWidth, ch);
  TrackView.surfaceWidth = w - kHeaderWidth;
  TrackView.surfaceHeight = ch;
  int eh = QMTrackView::GetExpandedTrackHeight(int(uTrackCount), FirstTrackEmpty(), h);
  iTrackInsertLineY = -1;
  int top = y;
  if (Type == 2) {
    for (unsigned i = 0; i < uTrackCount; ++i) {
      QMTrackWindow& header = *arTrackWindows[i];
      if (y - top > ch) {
        header.ShowWindow(false);
        continue;
      }
      if (bDraggingTracks && int(i) == iTrackDragIndex) iTrackInsertLineY = y, y += 4;
      int height = HeaderHeight(header, eh);
      header.ShowWindow(true);
      header.MovePixels(x, y, kHeaderWidth, height);
      y += height;
      iDropAreaY = y;
    }
    iDropAreaHeight = h - iDropAreaY;
  } else {
    y = top + ch;
    for (unsigned i = 0; i < uTrackCount; ++i) {
      QMTrackWindow& header = *arTrackWindows[i];
      if (y < top - 1) {
        header.ShowWindow(false);
        continue;
      }
      int height = HeaderHeight(header, eh);
      // A row that would pass the top is cut to end one pixel above it: with top 0, y 30 and
      // height 50, the height becomes 31 and y becomes -1.
      if (y - height < top - 1) height = y - (top - 1);
      y -= height;
      iDropAreaHeight = y;
      if (bDraggingTracks && int(i) == iTrackDragIndex) y -= 4, iTrackInsertLineY = y + height;
      header.ShowWindow(true);
      header.MovePixels(x, y, kHeaderWidth, height);
    }
    iDropAreaY = 0;
  }
  // An insertion index equal to the row count matches no header in the loops, so the line goes
  // beyond the last row: below it for type 2, above it otherwise.
  if (bDraggingTracks && iTrackInsertLineY == -1) iTrackInsertLineY = Type == 2 ? y : y - 4;
  LPaintBackground::Update();
}

// Draws from the values LayoutControls left, which is why that method ends by asking for a
// repaint. The 6-pixel gradient lies in the free area against the outermost row: with a video drop
// area 100 high it covers y 94 to 99, and for audio it starts right at iDropAreaY.
void QMSequenceWindow::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  height = std::max(height, contentHeight_);
  bool video = Type == 1;
  LGuiColorRef column = video ? LGuiColorRef(173, 191, 206) : LGuiColorRef(204, 199, 219);
  LPaintSurface::FillRect(ctx, column, 0, 0, kHeaderWidth, height);
  if (video)
    LPaintSurface::FillRectGradientVertical(ctx, LGuiColorRef(173, 191, 206), LGuiColorRef(101, 125, 145), 0,
                                            iDropAreaY + iDropAreaHeight - 6, width, 6);
  else
    LPaintSurface::FillRectGradientVertical(ctx, LGuiColorRef(117, 107, 147), LGuiColorRef(204, 199, 219), 0,
                                            iDropAreaY, width, 6);
  if (bDraggingTracks) LPaintSurface::FillRect(ctx, LGuiColorRef(64, 64, 64), 0, iTrackInsertLineY, width, 4);
}

// Gives a row's rectangle in pixels of the visible area, with x counted from the track view's left
// edge. Index -1 means the free area beyond the last row, and an index equal to the row count
// means a new expanded row there. For type 1, a surface of 200 and rows of 50, index 1 gives top
// 200 - 50 - 50 = 100 and bottom 149.
LRectangle QMSequenceWindow::ComputeTrackBounds(int index) {
  int n = index == -1 ? int(uTrackCount) : index;
  int eh = QMTrackView::GetExpandedTrackHeight(int(uTrackCount), FirstTrackEmpty(), GetClientAreaHeight());
  int above = 0;
  for (int i = 0; i < n && i < int(uTrackCount); ++i) above += HeaderHeight(*arTrackWindows[size_t(i)], eh);
  int viewHeight = TrackView.surfaceHeight;
  int rowH = index == -1 ? viewHeight - above
                         : (index < int(uTrackCount) ? HeaderHeight(*arTrackWindows[size_t(index)], eh) : eh);
  int sx = 0, sy = 0;
  GetScrollPosition(sx, sy);
  int top = Type == 1 ? viewHeight - above - rowH : above - sy;
  int bottom = top + rowH - 1;
  int visible = GetClientAreaHeight();
  // Both edges are clamped to the window, so a row scrolled wholly out of sight collapses to top
  // == bottom.
  auto clamp = [visible](int v) { return v <= 0 ? 0 : std::min(v, visible); };
  return {0, clamp(top), TrackView.surfaceWidth, clamp(bottom)};
}

LRectangle QMSequenceWindow::ComputeClipBounds(int index, unsigned clip) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* placed = sequence ? sequence->GetTrackClip(clip) : nullptr;
  // A clip the sequence does not know yields the whole row.
  return placed != nullptr ? ComputeClipBounds(index, *placed) : ComputeTrackBounds(index);
}

LRectangle QMSequenceWindow::ComputeClipBounds(int index, const QMTrackClip& placed) {
  LRectangle row = ComputeTrackBounds(index);
  // The row is out of sight, so there is no horizontal extent to work out.
  if (row.top >= row.bottom) return row;
  row.left = std::max(Timeline.GetPixelFromPosition(placed.offset), 0);
  row.right = std::min(Timeline.GetPixelFromPosition(placed.GetOffsetEnd(true)), int(TrackView.surfaceWidth));
  return row;
}

// Scrolls by the least amount that shows the header, and not at all if it is already in view. With
// scroll 0, a visible height of 200 and a header from 180 to 230, the new scroll is 230 - 200 =
// 30.
void QMSequenceWindow::ScrollToShowTrack(const QMTrackWindow* header) {
  if (header == nullptr) return;
  int sx = 0, sy = 0;
  GetScrollPosition(sx, sy);
  int hx = 0, hy = 0, hw = 0, hh = 0;
  const_cast<QMTrackWindow*>(header)->GetPositionPixels(hx, hy);
  const_cast<QMTrackWindow*>(header)->GetWindowSize(hw, hh);
  // Headers are placed in content pixels, so their y already holds the scroll.
  int top = hy;
  int bottom = top + hh;
  int visible = GetClientAreaHeight();
  if (sy > top)
    SetScrollPositionY(top);
  else if (sy + visible < bottom)
    SetScrollPositionY(bottom - visible);
}

// ---- Drags of clips ----

void QMSequenceWindow::ClearSelection() {
  if (QMSequence* sequence = Sequence()) sequence->selection.Clear();
  UpdateAllTracks();
}

void QMSequenceWindow::BeginDrag(int, int) {
  // A drag already under way keeps its kind and its track offset.
  if (iDragInProgress != 0) return;
  iDragInProgress = 1;
  iTrackOffset = 0;
}

void QMSequenceWindow::EndDrag() {
  iDragInProgress = 0;
  iTrackOffset = 0;
  UpdateAllTracks();
}

// Drops the drag without sending a result. With iDragInProgress at 0, a later button release sends
// just message 26.
void QMSequenceWindow::OnMouseOut() {
  TrackView.ClearGhostClips();
  TrackView.qmSnapLine = -1;
  TrackView.qmInsertionLine = -1;
  iDragInProgress = 0;
  UpdateAllTracks();
  TrackView.Update();
}

void QMSequenceWindow::EvLButtonUp(int x, int y) {
  ReleaseCapture();
  // Letting go above the window cancels a drag in the video view; in the audio view it does not.
  EvEndDrag(x, Type == 1 && y < 0);
}

// Ends a clip drag. The value of iDragInProgress picks the message: 1 sends 1, 2 sends 5, other
// non-zero values send 6, and a cancelled drag sends 51 instead. Message 26 follows even if no
// drag was running.
void QMSequenceWindow::EvEndDrag(int x, bool cancel) {
  if (iDragInProgress != 0) {
    if (cancel)
      SendMessage(51, 0, 0);
    else
      SendMessage(iDragInProgress == 1 ? 1 : iDragInProgress == 2 ? 5 : 6, x, iTrackOffset);
  }
  SendMessage(26, 0, 0);
  iTrackOffsetStart = -1;
}

// ---- Middle-button panning ----

void QMSequenceWindow::BeginPan(int x, int y) {
  int sx = 0, sy = 0;
  GetScrollPosition(sx, sy);
  iPanStartX = iPanLastX = x;
  // The region and scroll at the press are kept because each move is worked out from them, not
  // from the previous move. Rounding errors therefore do not add up during a long pan.
  Timeline.GetViewRegion(qmViewRegionStartPanStart, qmViewRegionEndPanStart);
  iPanScrollbarStartY = sy;
  iPanStartY = iPanLastY = y - sy;
  bPanning = true;
  SetCapture();
  // The press went to the track view: the drag's moves and its release come here.
  middleDown_ = true;
  outsideDrag_ = true;
}

void QMSequenceWindow::EndPan() {
  // Makes a second call harmless: the pan may already have ended in EvMouseMove when the capture
  // was lost, before the button comes up.
  if (!bPanning) return;
  bPanning = false;
  ReleaseCapture();
}

void QMSequenceWindow::EvMButtonUp(int, int) { EndPan(); }

void QMSequenceWindow::EvMouseMove(int x, int y) {
  if (!bPanning) return;
  // Another button's press or release took the capture away: the pan is over.
  if (!IsCaptured()) {
    EndPan();
    return;
  }
  // This window's points are over its visible area (the track view's are over its whole
  // height, hence the scroll taken off at the start).
  if (y != iPanLastY) {
    iPanLastY = y;
    // The content follows the mouse. With a start at y 50 and scroll 300, moving down to y 70
    // gives 50 - 70 + 300 = 280.
    SetScrollPositionY(iPanStartY - y + iPanScrollbarStartY);
  }
  // The start x came from the track view, so the header column is taken off to compare like with
  // like.
  int px = x - kHeaderWidth;
  if (px == iPanLastX) return;
  iPanLastX = px;
  int d = px - iPanStartX;
  // The difference of two positions turns a distance in pixels into a length of time, whatever
  // position the view starts at. The sign is put back below, reversed, as dragging right shows
  // earlier time.
  int delta = Timeline.GetPositionFromPixel(std::abs(d)) - Timeline.GetPositionFromPixel(0);
  if (delta == 0) return;
  int shift = d > 0 ? -delta : delta;
  int span = qmViewRegionEndPanStart - qmViewRegionStartPanStart;
  int start = 0, end = 0;
  // One end is clamped and the other derived from the span, so panning does not change the zoom.
  // With a region of 100 to 300 and a shift of -150, start is max(-50, 0) = 0 and end is 200.
  if (shift > 0) {
    end = std::min(qmViewRegionEndPanStart + shift, Timeline.GetEnd());
    start = end - span;
  } else {
    start = std::max(qmViewRegionStartPanStart + shift, 0);
    end = start + span;
  }
  // The region is not set here; the receiver gets the wanted start and end.
  SendMessage(kQMMsgPan, start, end);
}

// ---- The relay ----

void QMSequenceWindow::EvInterWinMessage(int id, intptr_t a, intptr_t b) {
  // Messages go on unchanged, renumbered, or with the track offset filled in, and some are handled
  // here. An id without a case is passed on as it came.
  switch (id) {
    case kQMMsgMoveDropped:
      // The drop reports the position alone; the track offset is the one the last kQMMsgMoving
      // left.
      SendMessage(1, a, iTrackOffset);
      break;
    case kQMMsgEffectsButton:
    case kQMMsgTransitionButton:
    case kQMMsgVolumeButton:
    case kQMMsgFadeInButton:
    case kQMMsgTransitionProperties:
      FocusFirst();
      SendMessage(id, a, b);
      break;
    case kQMMsgStartResizeDropped:
    case kQMMsgEndResizeDropped:
    case kQMMsgStartResizing:
    case kQMMsgEndResizing:
    case kQMMsgStartResizeBegins:
    case kQMMsgEndResizeBegins:
      SendMessage(id, a, 0);
      break;
    case kQMMsgMoving:
      // Row -1, beyond the last track, counts as row uTrackCount. With 2 tracks and a drag begun
      // on row 0, the offset there is 2, which is one past the last row.
      iTrackOffset = (a == -1 ? int(uTrackCount) : int(a)) - iTrackOffsetStart;
      SendMessage(14, iTrackOffset, b);
      break;
    case kQMMsgMoveBegins:
      if (a == -1) break;
      // The row that later kQMMsgMoving offsets are measured from, so this message has to come
      // before them.
      iTrackOffsetStart = int(a);
      SendMessage(23, b, a);
      break;
    case kQMMsgEmptyPressed:
      FocusFirst();
      ClearSelection();
      SendMessage(20, 0, 0);
      break;
    case kQMMsgSelectClip:
      FocusFirst();
      EvSelectClip(uint32_t(a));
      break;
    case kQMMsgClipMenu:
      EvTrackRightClick(reinterpret_cast<const QMTrackClip*>(a), int(b));
      break;
    case kQMMsgTrackOutput:
    case kQMMsgTrackLock:
    case kQMMsgTrackCollapse:
    case kQMMsgTrackVolumeChanging:
    case kQMMsgTrackPanChanged:
    case kQMMsgTrackVolumeChanged:
    case kQMMsgTrackPanChanging:
    case kQMMsgTrackSolo: {
      // Maps the headers' ids to the numbers the track menu uses where both exist: the output
      // button's 2003 becomes 7, which Command also sends for 3007.
      static constexpr std::pair<int, int> kRenumbered[] = {{2003, 7},  {2004, 8},  {2005, 9},  {2010, 10},
                                                            {2011, 53}, {2012, 52}, {2013, 11}, {2017, 42}};
      FocusFirst();
      for (auto [from, to] : kRenumbered)
        if (from == id) SendMessage(to, a, b);
      break;
    }
    case kQMMsgTrackMenu:
      EvTrackControlPanelRightClick(int(a), int(b));
      break;
    case 2008:
      SendMessage(2008, 0, 0);
      break;
    case kQMMsgCursorAt:
      // The position is set before 76 goes out, so whoever handles it reads the new one.
      Timeline.SetPosition(int(a), true);
      SendMessage(76, 0, 0);
      break;
    case kQMMsgTrackDragging:
      EvTrackDrag(uint32_t(a));
      break;
    case kQMMsgTrackDropped:
      EvTrackDragEnd(uint32_t(a));
      break;
    case kQMMsgPan:
      BeginPan(int(a), int(b));
      break;
    default:
      SendMessage(id, a, b);
      break;
  }
}

// ---- Selection clicks ----

void QMSequenceWindow::EvSelectClip(uint32_t handle) {
  QMSequence* sequence = Sequence();
  const QMTrackClip* clip = sequence ? sequence->GetTrackClip(handle) : nullptr;
  // A handle that no longer names a clip leaves the selection as it is and sends nothing.
  if (clip == nullptr) return;
  // Read before the selection is cleared below, because the main clip is one corner of a Shift
  // range.
  uint32_t main = sequence->GetMainSelection();
  const QMTrackClip* mainClip = main != 0 ? sequence->GetTrackClip(main) : nullptr;
  if (LKeyHandler::IsKeyPressed(LKey::kShift) && mainClip != nullptr) {
    sequence->selection.Clear();
    // Lists the tracks as they appear on screen, top to bottom: video in reverse, then the rest.
    // V1, V2, A1, A2 becomes V2, V1, A1, A2, so a range from V2 to A1 takes in V1.
    std::vector<QMTrack*> order;
    for (QMTrack& track : sequence->tracks)
      if (track.type == kQMTrackVideo) order.insert(order.begin(), &track);
    for (QMTrack& track : sequence->tracks)
      if (track.type != kQMTrackVideo) order.push_back(&track);
    uint32_t clipTrack = sequence->GetTrackForClip(handle), mainTrack = sequence->GetTrackForClip(main);
    // The rows of the two clips in screen order, whichever was clicked first. They are equal when
    // both clips share a track.
    int first = -1, last = -1;
    for (int i = 0; i < int(order.size()); ++i) {
      if (order[size_t(i)]->handle != clipTrack && order[size_t(i)]->handle != mainTrack) continue;
      if (first == -1) first = i;
      last = i;
    }
    int start = std::min(clip->offset, mainClip->offset);
    int end = std::max(std::max(clip->GetOffsetEnd(true), 0), mainClip->GetOffsetEnd(true));
    for (int i = std::max(first, 0); i <= last; ++i) {
      for (const QMTrackClip& k : order[size_t(i)]->clips) {
        // A clip belongs to the range if its middle lies inside it. For a range of 100 to 200, a
        // clip from 80 to 120 is taken (80 + 20 = 100), while one from 70 to 110 is not (90).
        int half = k.GetDuration(true) / 2;
        if (k.offset + half >= start && k.GetOffsetEnd(true) - half <= end) {
          sequence->DeselectClipAndGroup(Project, k.handle);
          sequence->SelectClipAndGroup(Project, k.handle);
        }
      }
    }
    sequence->SelectClip(handle);
  } else if (LKeyHandler::IsKeyPressed(LKey::kCommand)) {
    if (sequence->IsClipSelected(handle))
      sequence->DeselectClipAndGroup(Project, handle);
    else
      sequence->SelectClipAndGroup(Project, handle);
  } else {
    // A plain click on a selected clip keeps the other selected clips; on an unselected one it
    // replaces the selection.
    if (sequence->IsClipSelected(handle)) {
      sequence->DeselectClipAndGroup(Project, handle);
    } else {
      sequence->selection.Clear();
    }
    sequence->SelectClipAndGroup(Project, handle);
  }
  SendMessage(20, sequence->GetMainSelection(), 0);
}

// A right click on a clip adds it and its group to the selection without clearing the rest; on
// empty space it clears the selection. Message 22, carrying the clip or 0, goes out after the
// selection is settled.
void QMSequenceWindow::EvTrackRightClick(const QMTrackClip* clip, int zone) {
  QMSequence* sequence = Sequence();
  if (clip != nullptr && sequence != nullptr)
    sequence->SelectClipAndGroup(Project, clip->handle);
  else if (sequence != nullptr)
    sequence->selection.Clear();
  SendMessage(26, 0, 0);
  SendMessage(22, clip ? clip->handle : 0, zone);
}

// ---- Header drags ----

void QMSequenceWindow::EvTrackDrag(uint32_t track) {
  LPoint mouse = GetMousePoint();
  int source = FindTrack(track);
  int target = -1;
  for (unsigned i = 0; i < uTrackCount; ++i) {
    int hx = 0, hy = 0, hw = 0, hh = 0;
    arTrackWindows[i]->GetPositionPixels(hx, hy);
    arTrackWindows[i]->GetWindowSize(hw, hh);
    if (mouse.x < hx || mouse.x >= hx + hw || mouse.y < hy || mouse.y >= hy + hh) continue;
    // target is a slot between rows, from 0 to uTrackCount. Video rows run upwards, so the upper
    // half of a header means the slot after it; for audio that is the lower half.
    if (Type == 1)
      target = mouse.y < hy + hh / 2 ? int(i) + 1 : int(i);
    else
      target = mouse.y > hy + hh / 2 ? int(i) + 1 : int(i);
    break;
  }
  // Over no header the last slot stays marked.
  if (target == -1) return;
  // The slots on either side of the dragged track would leave it where it is, so they show no line
  // and end without a move.
  int index = target == source || target == source + 1 ? -1 : target;
  bDraggingTracks = index != -1;
  iTrackDragIndex = index;
  TrackView.iTrackDragIndex = index;
  Relayout();
}

void QMSequenceWindow::EvTrackDragEnd(uint32_t track) {
  QMSequence* sequence = Sequence();
  int i = sequence ? sequence->GetTrackIndex(track, Type) : -1;
  if (bDraggingTracks && i >= 0) {
    // Turns the slot into a number of steps. Going to a higher index, the slot also counts the
    // dragged track itself: from 0 to slot 2 gives d = 2 but one step. From 2 to slot 0, d = -2 is
    // two steps.
    int d = iTrackDragIndex - i;
    int count = d > 0 ? std::abs(d) - 1 : std::abs(d);
    CmMoveTrack(Type == 1 ? d > 0 : d < 0, count);
  }
  // Cleared before the layout so that the gap and the line close.
  bDraggingTracks = false;
  iTrackDragIndex = -1;
  TrackView.iTrackDragIndex = -1;
  Relayout();
}

LPoint QMSequenceWindow::GetMousePoint() {
  platform::ui::Point global = platform::ui::View::GetMouseLocation();
  LPoint point(global.x, global.y);
  ScreenToClient(GetWindowRef(), &point);
  return point;
}

// ---- Menus and track commands ----

uint32_t QMSequenceWindow::ActiveTrack() const {
  const QMSequence* sequence = Sequence();
  return sequence ? sequence->currentTrack : 0;
}

void QMSequenceWindow::ShowMenu(const LPopupMenu& menu) { DisplayPopupMenu(menu); }

void QMSequenceWindow::AppendPasteItem(LPopupMenu& menu, bool& answer, int query, int id, const char* text, const char* shortcut) {
  // The receiver writes its answer through the pointer, so the query has to be answered before
  // SendMessage returns.
  SendMessage(query, intptr_t(&answer), 0);
  menu.AppendMenuItemWithShortcutText(id, text, shortcut);
  menu.EnableMenuItem(id, answer);
}

void QMSequenceWindow::EvTrackControlPanelRightClick(int trackHandle, int position) {
  // Kept for the gap commands 3004 and 3005, which Command handles without a position of its own.
  qmRightClicked = position;
  QMSequence* sequence = Sequence();
  if (sequence == nullptr) return;
  LPopupMenu menu;
  // One byte for the three queries: an unanswered query keeps the answer before it.
  bool answer = false;
  const QMTrack* track = trackHandle != 0 ? sequence->GetTrack(uint32_t(trackHandle)) : nullptr;
  if (track != nullptr) {
    SendMessage(49, trackHandle, 0);
    bool up = sequence->IsTrackAbleToMove(track->handle, true);
    bool down = sequence->IsTrackAbleToMove(track->handle, false);
    LList<QMSequenceGapDescriptor> gaps;
    sequence->GetGaps(gaps);
    bool inSeqGap = false;
    for (const QMSequenceGapDescriptor& gap : gaps)
      if (gap.start < position && position < gap.end) inSeqGap = true;
    // It is enough that the track is empty on one side of the position, so a click right at a
    // clip's edge still finds the gap. Empty space after the last clip is no gap.
    bool inTrackGap = !track->IsEmpty() && position < track->GetDuration(false) &&
                      (track->IsRegionEmpty(position, position + 1, 0) || track->IsRegionEmpty(position - 1, position, 0));
    bool locked = track->locked;
    menu.AppendMenuItem(3004, "Close Gap in Track", !locked && inTrackGap);
    menu.AppendMenuItem(3005, "Close Gap in Sequence", !locked && inSeqGap);
    menu.AppendSeparator();
    if (track->type == kQMTrackVideo) {
      menu.AppendMenuItem(3007, "Show Track on Output");
      menu.CheckMenuItem(3007, track->output);
    } else {
      menu.AppendMenuItem(3010, "Mute Track");
      menu.CheckMenuItem(3010, !track->output);
      menu.AppendMenuItem(3011, "Solo Track");
      menu.CheckMenuItem(3011, track->solo);
    }
    menu.AppendMenuItem(3008, "Lock Track");
    menu.CheckMenuItem(3008, locked);
    menu.AppendMenuItem(3009, "Collapse Track");
    menu.CheckMenuItem(3009, track->collapsed[track->GetCurrentTab()]);
    menu.AppendSeparator();
    menu.AppendMenuItem(3000, "Rename Track", !locked);
    bool video = track->type == kQMTrackVideo;
    menu.AppendMenuItemWithShortcutText(3001, "Move Track Up", "Ctrl+Up");
    // Video rows run upwards and audio rows downwards, so the two answers change places for an
    // audio track.
    menu.EnableMenuItem(3001, video ? up : down);
    menu.AppendMenuItemWithShortcutText(3002, "Move Track Down", "Ctrl+Down");
    menu.EnableMenuItem(3002, video ? down : up);
    menu.AppendMenuItem(3003, "Delete Track", !locked);
    menu.AppendSeparator();
    AppendPasteItem(menu, answer, 43, 3012, "Paste (Insert)", "Ctrl+V");
    AppendPasteItem(menu, answer, 44, 3013, "Paste (Overwrite)", "Ctrl+Alt+V");
    AppendPasteItem(menu, answer, 45, 3014, "Paste (Overlay)", "Ctrl+Shift+V");
  } else {
    // The lookup goes through pixels, so a click near a bookmark can find it at the current zoom.
    LTimeLineBookmark* bookmark = Timeline.GetBookmarkAtPixel(Timeline.GetPixelFromPosition(position));
    if (bookmark != nullptr) {
      Timeline.SetActiveBookmark(bookmark);
      menu.AppendMenuItem(80, "Edit Bookmark...");
      menu.AppendMenuItem(70, "Remove Bookmark");
    } else {
      menu.AppendMenuItem(60, "Set Bookmark at Cursor...");
      Timeline.SetNewBookmarkPosition(position);
    }
    menu.AppendSeparator();
    menu.AppendMenuItem(3006, "Delete Empty Tracks",
                        sequence->GetTrackCount(kQMTrackVideo) + sequence->GetTrackCount(kQMTrackAudio) > 1);
    menu.AppendSeparator();
    AppendPasteItem(menu, answer, 45, 3014, "Paste (Overlay)", "Ctrl+Shift+V");
  }
  ShowMenu(menu);
  SendMessage(50, 0, 0);
}

void QMSequenceWindow::Command(int id, int) {
  uint32_t active = ActiveTrack();
  // Commands on a track use the sequence's current track and do nothing when there is none.
  auto onTrack = [&](int message) {
    if (active != 0) SendMessage(message, active, 0);
  };
  switch (id) {
    case 60:
    case 70:
    case 80:
      SendParentCommand(id);
      break;
    case 3000:
      CmRenameTrack();
      break;
    case 3001:
    case 3002:
      CmMoveTrack(id == 3001, 1);
      break;
    case 3003:
      onTrack(30);
      break;
    case 3004:
      if (active != 0 && qmRightClicked >= 0) SendMessage(31, active, qmRightClicked);
      break;
    case 3005:
      if (qmRightClicked >= 0) SendMessage(40, qmRightClicked, 0);
      break;
    case 3006:
      // Message 30 with -1 stands for the empty tracks; with a handle, as for 3003, it names one
      // track.
      SendMessage(30, -1, 0);
      break;
    case 3007:
      onTrack(7);
      break;
    case 3008:
      onTrack(8);
      break;
    case 3009:
      onTrack(9);
      break;
    case 3010:
      onTrack(37);
      break;
    case 3011:
      onTrack(42);
      break;
    case 3012:
    case 3013:
    case 3014:
      // 3012, 3013 and 3014 become 46, 47 and 48.
      SendMessage(46 + (id - 3012), 0, 0);
      break;
    default:
      break;
  }
}

void QMSequenceWindow::CmMoveTrack(bool up, int count) {
  uint32_t active = ActiveTrack();
  if (active == 0) return;
  SendMessage(up ? 28 : 29, active, count);
}

bool QMSequenceWindow::AskTrackName(char* buffer) {
  return QMTextEdit(buffer, "Rename Track", GetParent() ? GetParent() : this, "Rename", "Enter a new track name:",
                    "addrename");
}

void QMSequenceWindow::CmRenameTrack() {
  uint32_t active = ActiveTrack();
  QMSequence* sequence = Sequence();
  const QMTrack* track = sequence && active != 0 ? sequence->GetTrack(active) : nullptr;
  if (track == nullptr) return;
  char buffer[kNameBufferSize] = {};
  std::strncpy(buffer, track->GetName(), kNameBufferSize - 1);
  // A name of nothing but blanks is trimmed to empty and asked for again; leaving the dialog ends
  // the command with the track unchanged.
  do {
    if (!AskTrackName(buffer)) return;
    LStringTrim(buffer);
  } while (buffer[0] == '\0');
  SendMessage(90, intptr_t("Rename Track"), 0);
  // Looked up afresh, because the track pointer from before the dialog and message 90 may no
  // longer hold.
  if (QMTrack* again = Sequence() ? Sequence()->GetTrack(active) : nullptr) again->SetName(buffer);
  SendMessage(32, 0, 0);
}

// ---- Drops ----

LPoint QMSequenceWindow::ConvertRealWindowPointToSequencePoint(int x, int y) {
  LPoint point(x, y);
  // Drop points come relative to the window's content, so the root control's origin is taken off.
  // Without a valid root the point is used as given.
  if (ControlRef root = GetRootControl(); platform::ui::View::IsValid(root)) {
    platform::ui::Point origin = root->GetOriginInContent();
    point.x -= origin.x;
    point.y -= origin.y;
  }
  return point;
}

int QMSequenceWindow::RowAt(int y) {
  int sx = 0, sy = 0;
  GetScrollPosition(sx, sy);
  // y is within the visible area, while the track view counts from the top of the whole content,
  // hence the added scroll.
  return TrackView.GetTrackAtPosition(y + sy, nullptr);
}

void QMSequenceWindow::EvDragging(LDroppedFileData& data) {
  LPoint p = ConvertRealWindowPointToSequencePoint(data.x, data.y);
  OnDragOver(p.x, p.y);
}

void QMSequenceWindow::EvDragging(LDroppedListViewElement element) {
  if (element.drag != nullptr) {
    LPoint p = ConvertRealWindowPointToSequencePoint(element.drag->x, element.drag->y);
    OnDragOver(p.x, p.y);
  }
}

void QMSequenceWindow::EvDragging(LDroppedImageSelectionListElement element) {
  if (element.drag != nullptr) {
    LPoint p = ConvertRealWindowPointToSequencePoint(element.drag->x, element.drag->y);
    OnDragOver(p.x, p.y);
  }
}

void QMSequenceWindow::EvDropListViewElement(LDroppedListViewElement& element) {
  if (element.drag != nullptr) {
    LPoint p = ConvertRealWindowPointToSequencePoint(element.drag->x, element.drag->y);
    OnDrop(p.x, p.y);
  }
}

void QMSequenceWindow::EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) {
  if (element.drag != nullptr) {
    LPoint p = ConvertRealWindowPointToSequencePoint(element.drag->x, element.drag->y);
    OnDrop(p.x, p.y);
  }
}

bool QMSequenceWindow::OnDragOver(int x, int y) {
  // Repeated events at the same point send nothing. Message 38 goes out once, ahead of the first
  // 17 of a drag.
  if (bDragging && ptDragOver.x == x && ptDragOver.y == y) return true;
  ptDragOver = LPoint(x, y);
  if (!bDragging) SendMessage(38, 0, 0);
  bDragging = true;
  // Lives on the stack: the receiver may use the pointer during the message but must not keep it.
  QMTrackWindowDragFilesData record{std::max(x - kHeaderWidth, 0), 0};
  int row = RowAt(y);
  SendMessage(17, intptr_t(GetTrackAtIndex(row < 0 ? ~0ul : unsigned(row))), intptr_t(&record));
  return true;
}

// Common end of both kinds of drop: files send 16 with their data, dragged elements send 15 with
// null. A locked track refuses elements here, while files are passed on without that check.
void QMSequenceWindow::SendDrop(int x, int y, bool files, const LDroppedFileData* data) {
  int row = RowAt(y);
  if (!files) {
    const QMSequence* sequence = Sequence();
    if (row >= 0 && row < int(uTrackCount)) {
      const QMTrack* track = sequence ? sequence->GetTrack(arTrackWindows[size_t(row)]->GetTrackHandle()) : nullptr;
      if (track != nullptr && track->locked) return;
    }
    // When the one track is still empty, an element dropped beside it goes into that track.
    if (row < 0 && uTrackCount == 1 && FirstTrackEmpty()) row = 0;
  }
  bDragging = false;
  int px = files ? x - kHeaderWidth : std::max(x - kHeaderWidth, 0);
  QMTrackDropData record{int32_t(Type), int32_t(row), int32_t(Timeline.GetPositionFromPixel(px))};
  FocusFirst();
  SendMessage(files ? 16 : 15, intptr_t(&record), intptr_t(data));
}

void QMSequenceWindow::OnDrop(int x, int y) { SendDrop(x, y, false, nullptr); }

void QMSequenceWindow::EvDropFiles(LDroppedFileData& data) {
  bDragging = false;
  LPoint p = ConvertRealWindowPointToSequencePoint(data.x, data.y);
  SendDrop(p.x, p.y, true, &data);
}

void QMSequenceWindow::OnLeave() {
  // The next drag to enter then counts as new and sends 38 again.
  bDragging = false;
  SendMessage(2008, 0, 0);
}

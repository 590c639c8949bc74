/*
 * Paints a sequence's clips as a row of equally wide blocks and keeps the scroll offset, scaled
 * stills and opened sounds that painting needs. Geometry comes from a layout built afresh from the
 * sequence, the window size and scroll_. Painting also drives the stills: DrawClip notes a clip
 * without one, DrawClips hands the batch to the engine, and EvQueuedNotifyData stores the result
 * and repaints the block. iLastCursor and qmLastCursor, recorded when the cursor is drawn, tell
 * later updates which column to wipe.
 */
#include "ui/storyboard_window.h"

#include <algorithm>
#include <cstdio>

#include "engine/cache_manager.h"
#include "engine/engine.h"
#include "engine/gui_cache_manager.h"
#include "engine/process_queue_interface.h"
#include "engine/storyboard_thumb_frames_queue.h"
#include "llib/effects/clip_state.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/transition.h"
#include "llib/graphics/image.h"
#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_line_batch.h"
#include "llib/gui/paint_surface.h"
#include "llib/media/sound_time.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_profile.h"
#include "llib/unix/file.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/clip_fade_bar.h"
#include "ui/track_view.h"
#include "ui/video_time_line_control.h"

namespace {

using L = QMStoryboardLayout;

const LGuiColorRef kBackground(173, 191, 206);
const LGuiColorRef kRowColour(144, 161, 175);
const LGuiColorRef kSeparator(101, 125, 145);
const LGuiColorRef kOutline(64, 64, 64);
const LGuiColorRef kArrow(40, 90, 245);
const LGuiColorRef kCacheGrey(212, 212, 212);
const LGuiColorRef kCacheGreen(134, 192, 95);
const LGuiColorRef kTransitionOrange(215, 127, 12);
const LGuiColorRef kCursorRed(255, 0, 0);
const LGuiColorRef kButtonFrame(128, 128, 128);

struct Gradient {
  LGuiColorRef top, bottom;
};
const Gradient kMainSelection{{40, 90, 245}, {15, 40, 145}};
const Gradient kSelection{{172, 162, 245}, {86, 86, 165}};
const Gradient kOther{{182, 182, 182}, {96, 96, 96}};

// Right and bottom are one past the last pixel, as UpdateArea adds the size to the origin.
struct Area {
  int left, top, right, bottom;
};
// The part of the surface being repainted, in whole pixels. The origin is cut down and the size
// rounded: x 12 and width 30.6 give left 12 and right 43.
Area UpdateArea(const LPaintContext& ctx) {
  const int l = int(ctx.updateX), t = int(ctx.updateY);
  return {l, t, l + int(ctx.updateWidth + 0.5f), t + int(ctx.updateHeight + 0.5f)};
}

// An empty picture, as the constructor leaves after a failed load, draws nothing.
void DrawPicture(LPaintContext& ctx, const LImageBuffer& picture, int x, int y) {
  if (picture.GetWidth() > 0 && picture.GetHeight() > 0)
    LImageAlphaDraw(ctx.target, picture, x, y, 1.0);
}

void CentredText(LPaintContext& ctx, const char* text, const LRectangle& r) {
  LPaintSurface::_DrawText(ctx, text, r.left, r.top, r.GetWidth(), r.GetHeight(), kLAlignCenterX, kLAlignCenterY,
                           kLTextNoWrap, 0, true);
}

void Frame(LPaintContext& ctx, const LGuiColorRef& c, const LRectangle& r) {
  LGuiSolidBrush brush(c);
  LPaintSurface::DrawFrame(ctx, brush, r.left, r.top, r.GetWidth(), r.GetHeight());
}

}  // namespace

QMStoryboardWindow::QMStoryboardWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache)
    : Project(project), Engine(engine), GUICacheManager(guiCache), fnt(14, 400, 0, false, false, nullptr),
      fntUnderlined(14, 400, 0, true, false, nullptr) {
  struct Entry {
    LImageBuffer* picture;
    int id;
  };
  for (Entry e : {Entry{&ibVolume, 514}, {&ibVolumeMuted, 515}, {&ibEffects, 516}, {&ibTransitions, 519}}) {
    // A failed load leaves an empty picture, so the window still opens without it.
    if (!LImage::LoadResource(*e.picture, e.id, LImage::kEncodingPNG))
      *e.picture = LImageBuffer();
  }
}

QMStoryboardWindow::~QMStoryboardWindow() = default;

// initialised_ is set last because the scrolling methods touch the scroll bar only when it is
// true. Without the dialog's controls they still keep scroll_ up to date.
void QMStoryboardWindow::InitDialog() {
  AddPaintControl(kRowId);
  row_.Init(*this, kRowId);
  AddHScrollBar(kScrollBarId);
  SBInit(kScrollBarId, 0, 100);
  // Movement of the bar arrives in Command as kScrolledCommand.
  HandleControlEvent(kLNotifyScroll, kScrollBarId, kScrolledCommand);
  _TBSetClearEventQueue(FindControlHandle(kScrollBarId), false);
  TimerInit(*this);
  TrackableToolTipInit(*this, kRowId);
  DragDropInit(*this);
  initialised_ = true;
}

void QMStoryboardWindow::DestroyDialog() {
  HideTip();
  TimerDestroy(*this);
  DragDropDestroy(*this);
  initialised_ = false;
  row_.DestroyPaintControl();
}

// Handles two commands. Closing a gap is passed to the parent with the track's handle and
// gapStart_, where a negative gapStart_ means there is no gap to close; a scroll is applied here
// first and the parent told afterwards.
void QMStoryboardWindow::Command(int id, int) {
  if (id == kCloseGapCommand) {
    const QMSequence* sequence = Sequence();
    const QMTrack* track = Layout().Blocks().GetTrack();
    if (sequence != nullptr && track != nullptr && gapStart_ >= 0)
      SendParentInterWinMessage(31, intptr_t(track->handle), gapStart_);
    return;
  }
  if (id != kScrolledCommand)
    return;
  SetScrollOffset(SBGetPosition(kScrollBarId));
  SendParentInterWinMessage(1100, 0, 0);
}

QMSequence* QMStoryboardWindow::Sequence() const { return Project.GetSequence(); }

// A size set for a test wins over the real client area. The cast is there because GetClientSize is
// not const.
int QMStoryboardWindow::Width() const {
  if (testWidth_ > 0)
    return testWidth_;
  int w = 0, h = 0;
  const_cast<QMStoryboardWindow*>(this)->GetClientSize(w, h);
  return w;
}

int QMStoryboardWindow::Height() const {
  if (testHeight_ > 0)
    return testHeight_;
  int w = 0, h = 0;
  const_cast<QMStoryboardWindow*>(this)->GetClientSize(w, h);
  return h;
}

// Each call returns a new layout holding the scroll of that moment. UiUpdateScroll relies on this
// to compare the layout before and after a scroll, so take a new one after changing scroll_ or the
// window size.
QMStoryboardLayout QMStoryboardWindow::Layout() const {
  return QMStoryboardLayout(Sequence(), Width(), Height(), scroll_);
}

bool QMStoryboardWindow::IsProjectLoading() const { return Project.IsLoading(); }

void QMStoryboardWindow::LayoutControls(int, int, int width, int height) {
  // The row gets what the scroll bar leaves, and never a negative height in a very low window.
  MoveControlPixels(kRowId, 0, 0, width, std::max(height - L::kScrollBarHeight, 0));
  MoveControlPixels(kScrollBarId, 0, height - L::kScrollBarHeight, width, L::kScrollBarHeight);
  const int block = L::BlockSize(width, height);
  // Looking at one entry is enough: a change of block size empties the whole map here, so its
  // entries share one size.
  if (!scaled_.empty() && scaled_.begin()->second.block != block)
    scaled_.clear();
  UpdateScrollBar();
  row_.Update();
}

// Callers pass computed sizes that may come out zero or negative, for instance a strip wholly
// outside the row; those are dropped here.
void QMStoryboardWindow::RepaintRect(int x, int y, int width, int height) {
  if (width > 0 && height > 0)
    row_.Update(x, y, width, height);
}

void QMStoryboardWindow::ScrollRect(int dx, int x, int y, int width, int height) {
  if (width > 0 && height > 0)
    row_.Scroll(dx, 0, x, y, width, height);
}

// ---- scrolling ----

void QMStoryboardWindow::UpdateScrollBar() {
  const QMStoryboardLayout layout = Layout();
  const int width = layout.GetTrackWidth(true);
  const int visible = std::max(layout.Width() - L::kHeaderWidth, 0);
  if (initialised_) {
    SBSetRange(kScrollBarId, 0, width);
    SBSetThumb(kScrollBarId, visible);
  }
  // The limit is the part of the track that does not fit. When clips are removed and the track
  // gets narrower, the clamp pulls scroll_ back: 1800 px with 991 visible allows 809, while 900 px
  // allows only 0.
  iLastScrollWidth = width;
  scroll_ = std::clamp(scroll_, 0, std::max(width - visible, 0));
}

void QMStoryboardWindow::SetScrollOffset(int offset) {
  const QMStoryboardLayout layout = Layout();
  // The same limit as in UpdateScrollBar. With 1800 px of track and 991 visible, a request for
  // 1000 ends at 809, and the bar is set to that clamped value rather than to the request.
  const int most = std::max(layout.GetTrackWidth(true) - std::max(layout.Width() - L::kHeaderWidth, 0), 0);
  scroll_ = std::clamp(offset, 0, most);
  if (initialised_)
    SBSetPosition(kScrollBarId, scroll_);
}

// Only the start counts, since blocks have a fixed width and the region's end cannot change the
// scale. A track that fits entirely goes to offset 0 and its scroll bar is disabled.
void QMStoryboardWindow::SetViewRegion(int start, int) {
  const QMStoryboardLayout layout = Layout();
  const bool scrolls = layout.Width() - L::kHeaderWidth < layout.GetTrackWidth(true);
  SetScrollOffset(scrolls ? std::max(layout.GetPixelFromPosition(start), 0) : 0);
  if (initialised_)
    EnableControl(kScrollBarId, scrolls);
}

void QMStoryboardWindow::ScrollTo(int position) { SetScrollOffset(Layout().ScrollForPosition(position)); }

void QMStoryboardWindow::ScrollToEndPosition(int end) { SetScrollOffset(Layout().ScrollForEndPosition(end)); }

// A handle without a clip in the sequence leaves the scroll as it is.
void QMStoryboardWindow::ScrollToShowClip(unsigned clip) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip != nullptr)
    SetScrollOffset(Layout().ScrollToShow(*trackClip));
}

void QMStoryboardWindow::UiUpdateStoryboard() {
  UpdateScrollBar();
  // Stills of clips no longer on the track are let go.
  const QMStoryboardLayout layout = Layout();
  // Handles of the clips that still have a block; gap blocks have no clip and are passed over.
  std::unordered_set<uint32_t> shown;
  for (const QMStoryboardBlock& block : layout.Blocks().Blocks()) {
    if (block.clip != nullptr)
      shown.insert(block.clip->handle);
  }
  // The iterator is advanced by erase itself or by std::next, never both, so no entry is skipped
  // and no erased iterator is used.
  for (auto it = scaled_.begin(); it != scaled_.end();)
    it = shown.count(it->first) != 0 ? std::next(it) : scaled_.erase(it);
  row_.Update();
}

// Scrolls by moving the pixels already on screen and repainting only what that leaves wrong. It
// needs the layout from before SetViewRegion, because the shift d is the difference between the
// two scroll values.
void QMStoryboardWindow::UiUpdateScroll() {
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  int start = 0, end = 0;
  sequence->GetViewRegion(start, end, true);
  const QMStoryboardLayout before = Layout();
  SetViewRegion(start, end);
  const QMStoryboardLayout layout = Layout();
  int shownStart = 0, shownEnd = 0;
  layout.GetViewRegion(shownStart, shownEnd);
  // Both must be unchanged to skip the work: the shown region can start elsewhere while the pixel
  // offset stays the same.
  if (shownStart == qmLastOffset && layout.Scroll() == before.Scroll())
    return;
  const int d = layout.Scroll() - before.Scroll();
  const int W = layout.Width(), Y = layout.Y(), B = layout.B();
  // Moves the blocks only, starting right of the header's separator column. With W at 1200 and d
  // at 50 the content goes 50 px left and columns 1150 to 1199 need painting.
  ScrollRect(-d, L::kHeaderWidth + 1, Y, W - L::kHeaderWidth - 1, B + 1);
  // What the blit uncovered.
  if (d > 0)
    RepaintRect(std::max(W - d, L::kHeaderWidth + 1), Y, std::min(d, W - L::kHeaderWidth - 1), B + 1);
  else if (d < 0)
    RepaintRect(L::kHeaderWidth + 1, Y, std::min(-d, W - L::kHeaderWidth - 1), B + 1);
  // This column lies just outside the moved area, so a cursor standing in it has to be wiped where
  // it was.
  if (iLastCursor == L::kHeaderWidth)
    RepaintRect(L::kHeaderWidth, 0, 1, layout.Height());
  // The move carried the old cursor line along with the blocks, so it is wiped at its shifted
  // place.
  if (iLastCursor >= 0)
    RepaintRect(iLastCursor - d, 0, 1, layout.Height());
  // The bands above and below the row are not moved, yet the cursor line crosses them, so they are
  // painted anew.
  if (Y > 0) {
    RepaintRect(L::kHeaderWidth + 1, 0, W - L::kHeaderWidth, Y);
    RepaintRect(L::kHeaderWidth + 1, Y + B + 1, W - L::kHeaderWidth, layout.Height() - Y - B - 1);
  }
  // Forgetting the last position keeps UpdateTimelineCursor from returning early when the time is
  // the same but its pixel has moved.
  qmLastCursor = -1;
  qmLastOffset = shownStart;
  UpdateTimelineCursor();
}

int QMStoryboardWindow::GetPixelForTimelinePosition() const {
  return Layout().GetPixelForTimelinePosition(pTimeline != nullptr ? pTimeline->GetPosition() : 0);
}

// Repaints one strip from the old cursor column to the new one, so a single paint wipes the first
// and draws the second: from 500 to 520 that is 21 columns from 500. The last column and position
// are not stored here but in DrawTimelineCursor, once the line is drawn.
void QMStoryboardWindow::UpdateTimelineCursor() {
  const int position = pTimeline != nullptr ? pTimeline->GetPosition() : 0;
  if (position == qmLastCursor)
    return;
  const int x = GetPixelForTimelinePosition() + L::kHeaderWidth - 1;
  const int from = iLastCursor >= 0 ? std::min(iLastCursor, x) : x;
  const int to = iLastCursor >= 0 ? std::max(iLastCursor, x) : x;
  RepaintRect(from, 0, to - from + 1, Height());
}

// ---- stills ----

void QMStoryboardWindow::ReloadThumbForClip(unsigned clip) {
  if (clip == 0)
    return;
  // Only queued here; the handle goes to the engine with the next TmReloadThumbs. Marking it as
  // requested keeps DrawClip from asking for it again meanwhile.
  lRegenerateThumbs.AddHandle(clip);
  requested_.insert(clip);
}

// Sends the collected handles as one job list and empties the list, so the next paint does not
// send them again. Duplicates arise when a clip is reloaded several times between paints.
void QMStoryboardWindow::TmReloadThumbs() {
  if (lRegenerateThumbs.IsEmpty())
    return;
  lRegenerateThumbs.RemoveDuplicateHandles();
  Engine.StartGeneratingStoryboardThumbFrames(lRegenerateThumbs, Project);
  lRegenerateThumbs.Clear();
}

void QMStoryboardWindow::EvQueuedNotifyData(unsigned, const void* data, unsigned long) {
  if (data == nullptr)
    return;
  const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
  if (record.kind != QMProcessQueueNotificationData::kFinished || record.item == nullptr)
    return;
  // Owns the item from here on, so it is freed on each of the returns below. The cast holds only
  // for reports from the storyboard still queue.
  std::unique_ptr<QMQueueItemStoryboardThumbFrames> item(static_cast<QMQueueItemStoryboardThumbFrames*>(record.item));
  // Cleared before the result is looked at, so a clip whose job failed can be requested again by a
  // later paint.
  requested_.erase(item->clipHandle);
  if (record.result != kLProcessCompleted || !item->image.IsValid())
    return;
  const QMSequence* sequence = Sequence();
  const QMTrackClip* clip = sequence != nullptr ? sequence->GetTrackClip(item->clipHandle) : nullptr;
  if (clip == nullptr)
    return;  // gone while its still was made
  GUICacheManager.SetStoryboardThumbframe(item->clipHandle, item->image);
  // The scaled copy is recognised by the address of its source pixels, and a new still could
  // occupy the old address, so the copy is dropped explicitly.
  scaled_.erase(item->clipHandle);
  UpdateClip(item->clipHandle);
}

// Returns the still at block size, resizing only when its pixel data or the block size differs
// from the stored copy. The pointer refers into scaled_, so it is good only until that clip's
// entry is erased or resized again. Null means the resize failed.
const LImageBuffer* QMStoryboardWindow::ScaledThumbFor(uint32_t clip, const LImageBuffer& still, int width,
                                                       int height, int block) {
  ScaledThumb& cached = scaled_[clip];
  if (cached.source == still.GetData() && cached.block == block && cached.image.IsValid())
    return &cached.image;
  if (LImage::Resize(still, cached.image, width, height, false, LImage::kResizeBilinear) != kLProcessCompleted ||
      !cached.image.IsValid()) {
    // Removes the entry that the lookup above created, so no half-filled one remains; cached must
    // not be touched after this.
    scaled_.erase(clip);
    return nullptr;
  }
  ++thumbResizes_;
  cached.source = still.GetData();
  cached.block = block;
  return &cached.image;
}

void QMStoryboardWindow::UpdateClip(uint32_t clip) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* trackClip = sequence != nullptr && clip != 0 ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip == nullptr)
    return;
  const LRectangle r = Layout().GetClipPosition(trackClip);
  // Widened by kButtonReach past the block's right edge, so that what overhangs there is refreshed
  // too.
  RepaintRect(r.left, r.top, r.GetWidth() + L::kButtonReach, r.GetHeight());
}

void QMStoryboardWindow::UpdateCacheBarsForClip(unsigned clip) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip == nullptr)
    return;
  const QMStoryboardLayout layout = Layout();
  const LRectangle r = layout.GetClipPosition(trackClip);
  // Just the 3 px that DrawCacheBar fills; DrawClip then skips the still and the waveform.
  RepaintRect(r.left, layout.Y(), r.GetWidth(), 3);
}

// Returns false and leaves r untouched when the sequence has no such clip.
bool QMStoryboardWindow::GetTransitionsButton(unsigned clip, LRectangle& r) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip == nullptr)
    return false;
  const QMStoryboardLayout layout = Layout();
  r = layout.GetTransitionsButton(layout.GetClipPosition(trackClip));
  return true;
}

bool QMStoryboardWindow::GetSoundEffectsButton(unsigned clip, LRectangle& r) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* trackClip = sequence != nullptr ? sequence->GetTrackClip(clip) : nullptr;
  if (trackClip == nullptr)
    return false;
  const QMStoryboardLayout layout = Layout();
  r = layout.GetSoundEffectsButton(layout.GetClipPosition(trackClip));
  return true;
}

// ---- painting ----

void QMStoryboardWindow::PaintRow(LPaintContext& ctx) {
  // The layers are painted from back to front: background, row, clips, transition buttons, header,
  // separators, drop mark, fades and cursor. Moving one changes what it covers.
  const QMStoryboardLayout layout = Layout();
  const int W = layout.Width(), H = layout.Height();
  const QMSequence* sequence = Sequence();
  if (Project.IsLoading() || sequence == nullptr || !layout.HasTrack())
    return;
  const QMTrack& track = *layout.Blocks().GetTrack();
  const int Y = layout.Y(), B = layout.B();
  const Area area = UpdateArea(ctx);
  LPaintSurface::FillRect(ctx, kBackground, 0, 0, W, Y + 1);
  LPaintSurface::FillRect(ctx, kBackground, 0, Y + B - 1, W, H - (Y + B - 1));
  if (B <= 0)
    return;  // too small for a block: the background only
  LPaintSurface::FillRect(ctx, kRowColour, 0, Y, W, B);
  // An overlap test with exclusive ends: with Y at 40 and B at 300, an update from 340 down does
  // not meet the row.
  const bool meetsRow = area.top < Y + B && area.bottom > Y;
  if (area.right > L::kHeaderWidth - 1 && meetsRow) {
    DrawClips(ctx, layout, track);
    // A pass of its own after all the blocks, so that a neighbouring block's fill cannot cover a
    // button.
    DrawTransitionButtons(ctx, layout, track);
  }
  if (track.clips.IsEmpty()) {
    ctx.SetFont(fnt);
    ctx.SetTextColor(LGuiColorRef(0, 0, 0));
    // The hint moves with the scroll like a block would.
    LPaintSurface::_DrawText(ctx, kHint, 229 - layout.Scroll(), Y, W, B, kLAlignLeft, kLAlignCenterY, kLTextNoWrap,
                             0, true);
  }
  // Painted over the blocks on purpose: a scrolled block can reach under the header, and this fill
  // hides that part.
  if (area.left <= L::kHeaderWidth && meetsRow) {
    LPaintSurface::FillRect(ctx, kRowColour, 0, Y, L::kHeaderWidth, B);
    ctx.SetFont(fnt);
    ctx.SetTextColor(LGuiColorRef(0, 0, 0));
    // Only the vertical extent of this rectangle is used, so any x would do.
    const LRectangle clipRect = layout.GetClipRectAt(0);
    const LRectangle frame = layout.GetVideoFramePosition(clipRect);
    const LRectangle sound = layout.GetSoundFramePosition(clipRect);
    LPaintSurface::_DrawText(ctx, track.GetName(), 0, frame.top, 199, frame.GetHeight(), kLAlignRight,
                             kLAlignCenterY, kLTextNoWrap, 0, true);
    LPaintSurface::_DrawText(ctx, "Linked Audio", 0, sound.top, 199, sound.GetHeight(), kLAlignRight,
                             kLAlignCenterY, kLTextNoWrap, 0, true);
  }
  LPaintSurface::SetPenColor(ctx, kSeparator);
  LPaintSurface::DrawLine(ctx, L::kHeaderWidth, Y, L::kHeaderWidth, Y + B);
  LPaintSurface::DrawLine(ctx, 0, Y - 1, W, Y - 1);
  LPaintSurface::DrawLine(ctx, 0, Y + B, W, Y + B);
  QMFillRectGradientVertical(ctx, kBackground, kSeparator, 0, Y - 6, W, 6);
  QMFillRectGradientVertical(ctx, kSeparator, kBackground, 0, Y + B, W, 6);

  // The drop mark: a bar 6 px wide centred on iGhostClipX and an arrow pointing down at it, its
  // tip 5 px above the row. A negative iGhostClipX means there is no drop place.
  if (bDragging && iGhostClipX >= 0) {
    const LGuiColorRef highlight = LGuiColor::GetSysHighlightColor();
    LPaintSurface::FillRect(ctx, highlight, iGhostClipX - 3, Y, 6, B);
    const int x = iGhostClipX;
    const LPoint arrow[] = {{x, Y - 5},       {x + 10, Y - 15}, {x + 5, Y - 15}, {x + 5, Y - 31},
                            {x - 5, Y - 31},  {x - 5, Y - 15},  {x - 10, Y - 15}};
    LGuiSolidBrush fill(highlight);
    LPaintSurface::FillPolygon(ctx, fill, arrow, 7);
    LPaintSurface::SetPenColor(ctx, kOutline);
    // DrawLines joins the points in order, so the first is repeated to close the outline.
    const LPoint closed[] = {arrow[0], arrow[1], arrow[2], arrow[3], arrow[4], arrow[5], arrow[6], arrow[0]};
    LPaintSurface::DrawLines(ctx, closed, 8);
  }

  // Outside the in and out points.
  const int in = sequence->GetIn(true), out = sequence->GetOut(true);
  const int s = layout.Scroll();
  if (in > 0) {
    // Relative to the block area, so it serves directly as the width of the shade starting at the
    // header's edge.
    const int inX = layout.GetPixelFromPosition(in) - s;
    if (inX > 0)
      LDrawClipFadeBar(ctx, L::kHeaderWidth, 0, inX, H, 175, 175, LGuiColorRef(0, 0, 0));
  }
  // A difference of 1 still counts as an out point at the end, so only an earlier or later one is
  // shaded.
  if (std::abs(sequence->GetMaxDuration(true) - out) > 1) {
    // Here the header is added, since this is a place in the window; the shade runs from it to the
    // right edge.
    const int outX = layout.GetPixelFromPosition(out) + L::kHeaderWidth - s;
    LDrawClipFadeBar(ctx, outX, 0, W - outX, H, 175, 175, LGuiColorRef(0, 0, 0));
  }
  if (bDrawCursor)
    DrawTimelineCursor(ctx, layout);
}

// Walks the blocks from left to right, advancing x for skipped ones too, and draws those meeting
// the update area. nBlocks ends up as the number of blocks passed before the area's right edge,
// not the track's total.
void QMStoryboardWindow::DrawClips(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track) {
  const Area area = UpdateArea(ctx);
  const int B = layout.B(), Y = layout.Y();
  (void)Y;
  nBlocks = 0;
  int x = layout.BlockLeft(0);
  const QMTrackClip* previous = nullptr;
  for (const QMStoryboardBlock& block : layout.Blocks().Blocks()) {
    if (x > area.right)
      break;
    if (x + B >= area.left) {
      if (block.clip != nullptr)
        DrawClip(ctx, layout, track, *block.clip, x);
      else {
        // A gap is drawn from the clip after it, so the list must be contiguous and a gap must not
        // be its last entry.
        const QMStoryboardBlock* next = &block + 1;
        if (next->clip != nullptr)
          DrawGap(ctx, layout, previous, *next->clip, x);
      }
    }
    // Kept up to date for blocks outside the area as well, because a gap further on measures its
    // length from this clip.
    if (block.clip != nullptr)
      previous = block.clip;
    ++nBlocks;
    x += B;
  }
  // Sent after the loop so that clips found without a still in one paint travel as one batch.
  TmReloadThumbs();
}

// Draws a gap as a double arrow with its length. With B at 300 the arrow runs from x + 45 to x +
// 255, with heads 40 px long and 80 px high.
void QMStoryboardWindow::DrawGap(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrackClip* previous,
                                 const QMTrackClip& next, int x) {
  const int B = layout.B(), y = layout.GetClipRectAt(x).top;
  if (x <= -B || x > layout.Width())
    return;
  LPaintSurface::FillRect(ctx, kRowColour, x, y, B, B);
  // The next clip's transitions button sets the height of the arrow, so the two line up.
  const LRectangle button = layout.GetTransitionsButton(layout.GetClipRectAt(x + B));
  const int m = button.top + button.GetHeight() / 2;
  const int e = x + int(B * 0.15), g = int(B * 0.7);
  const LPoint arrow[] = {{e, m},           {e + 40, m - 40},     {e + 40, m - 20}, {e + g - 40, m - 20},
                          {e + g - 40, m - 40}, {e + g, m},       {e + g - 40, m + 40}, {e + g - 40, m + 20},
                          {e + 40, m + 20}, {e + 40, m + 40},     {e, m}};
  LGuiSolidBrush fill(kArrow);
  LPaintSurface::FillPolygon(ctx, fill, arrow, 11);
  LPaintSurface::SetPenColor(ctx, kOutline);
  LPaintSurface::DrawLines(ctx, arrow, 11);
  char text[260];
  // From the end of the clip before to the start of the next: an end at 1000 and a start at 3500
  // give 2500. Without a clip before, the gap counts from 0.
  QMPositionToText(previous != nullptr ? next.offset - previous->GetOffsetEnd(true) : next.offset, text);
  ctx.SetFont(fntUnderlined);
  ctx.SetTextColor(LGuiColorRef(0, 0, 0));
  CentredText(ctx, text, LRectangle(e, m - 20, e + g, m + 20));
}

void QMStoryboardWindow::DrawClip(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track,
                                  const QMTrackClip& clip, int x) {
  const int B = layout.B();
  if (B < 1 || x <= -B || x > layout.Width())
    return;
  const LRectangle r = layout.GetClipRectAt(x);
  const int y = r.top;
  // PaintRow has returned already if there is no sequence, so this may only be reached through it.
  const QMSequence& sequence = *Sequence();
  const bool selected = sequence.IsClipSelected(clip.handle);
  // The main selection is tested first, as such a clip may be selected as well and has to keep its
  // own colours.
  const Gradient& gradient = sequence.GetMainSelection() == clip.handle ? kMainSelection
                             : selected                                 ? kSelection
                                                                        : kOther;
  QMFillRectGradientVertical(ctx, gradient.top, gradient.bottom, x, y, B, B);
  const QMClip* shown = Project.GetProjectClip(clip.shownClip);
  // Without a project clip behind it, the block stays a bare gradient.
  if (shown == nullptr)
    return;
  const Area area = UpdateArea(ctx);
  const LImageBuffer* still = GUICacheManager.GetStoryboardThumbframe(clip.handle);
  // The check of requested_ matters because painting recurs while the job runs; without it each
  // paint would queue the same still again.
  if (still == nullptr && shown->GetProcessingState() == 0 && requested_.count(clip.handle) == 0) {
    lRegenerateThumbs.AddHandle(clip.handle);
    requested_.insert(clip.handle);
  }
  // An update that ends within the top 3 px concerns the cache bar alone, so the still, the
  // waveform and the buttons are skipped.
  if (area.bottom > y + 3) {
    const LRectangle frame = layout.GetVideoFramePosition(r);
    if (still != nullptr && still->IsValid()) {
      if (const LImageBuffer* scaled = ScaledThumbFor(clip.handle, *still, frame.GetWidth(), frame.GetHeight(), B))
        LImageDraw(ctx.target, *scaled, frame.left, frame.top);
    }
    const LRectangle fx = layout.GetVideoEffectsButton(r);
    QMTrackView::PaintClipButton(ctx, ibEffects, fx.left, fx.top, fx.GetWidth(), fx.GetHeight(), false, false);
    // The sound half is drawn only for a clip whose linked clip is still in the sequence.
    const QMTrackClip* linked = clip.GetLinkedClip() != 0 ? sequence.GetTrackClip(clip.GetLinkedClip()) : nullptr;
    if (linked != nullptr) {
      const LRectangle soundFx = layout.GetSoundEffectsButton(r);
      const LRectangle volume = layout.GetVolumeButton(r);
      DrawWaveform(ctx, layout.GetSoundFramePosition(r), *linked);
      QMTrackView::PaintClipButton(ctx, ibEffects, soundFx.left, soundFx.top, soundFx.GetWidth(),
                                   soundFx.GetHeight(), false, false);
      QMTrackView::PaintClipButton(ctx, linked->GetEffectChain().IsMute() ? ibVolumeMuted : ibVolume, volume.left,
                                   volume.top, volume.GetWidth(), volume.GetHeight(), false, false);
    }
    char text[260];
    QMPositionToText(clip.GetOffsetEnd(true) - clip.offset, text);
    ctx.SetFont(fntUnderlined);
    ctx.SetTextColor(selected ? LGuiColorRef(150, 150, 150) : LGuiColorRef(0, 0, 0));
    CentredText(ctx, text, layout.GetDurationButton(r));
  }
  LPaintSurface::SetPenColor(ctx, kOutline);
  LPaintSurface::DrawLine(ctx, x + B - 1, y, x + B - 1, y + B);
  if (area.top <= y + 3)
    DrawCacheBar(ctx, layout, track, clip, x, layout.Y());
}

// Layers the bar from grey for nothing cached, through green for cached regions, to the transition
// and fade parts at both ends, which cover the green.
void QMStoryboardWindow::DrawCacheBar(LPaintContext& ctx, const QMStoryboardLayout& layout, const QMTrack& track,
                                      const QMTrackClip& clip, int x, int y) {
  const int B = layout.B(), s = layout.Scroll();
  // One column short of the block, leaving the outline at its right edge visible.
  LPaintSurface::FillRect(ctx, kCacheGrey, x, y, B - 1, 3);
  auto pixel = [&](int position) { return layout.GetPixelFromPosition(position); };
  // The preview cache's regions of the clip, in its media's time, through its chain to the
  // timeline.
  QMClipState state;
  clip.GetState(state, Project, clip.GetIn(false), clip.GetOut(false), true, nullptr);
  if (const QMGUIVideoCacheRegionSet* regions = GUICacheManager.GetVideoCacheRegions(state.text.GetString())) {
    const LEffectChain& chain = clip.GetEffectChain();
    const int length = clip.GetMaxDuration(false), in = clip.GetIn(false), out = clip.GetOut(false);
    const int timedIn = clip.GetIn(true), timedOut = clip.GetOut(true);
    for (const QMGUIVideoCacheRegion& region : regions->regions) {
      // Regions that merely touch the used part are skipped: with in at 1000, one ending at 1000
      // adds nothing.
      if (region.end <= in || region.start >= out)
        continue;
      int a = chain.MapPosition(region.start, length, false), b = chain.MapPosition(region.end, length, false);
      // The chain may map the region's ends in reverse order, and the clamping below needs the
      // smaller one first.
      if (a > b)
        std::swap(a, b);
      // Cuts the region to the trimmed clip and makes it relative to its start: mapped to 500 to
      // 3000 in a clip from 1000 to 5000, it becomes 0 to 2000.
      a = std::clamp(a, timedIn, timedOut) - timedIn;
      b = std::clamp(b, timedIn, timedOut) - timedIn;
      const int x1 = pixel(clip.offset + a) - s + L::kHeaderWidth;
      const int x2 = pixel(clip.offset + b) - s + L::kHeaderWidth - 1;
      if (x2 > x1)
        LPaintSurface::FillRect(ctx, kCacheGreen, x1, y, x2 - x1, 3);
    }
  }
  // The lookup by second clip is not const; the track is only read through this.
  QMTrack& mutableTrack = const_cast<QMTrack&>(track);
  // How much of a transition the preview cache holds: its first region's share of it.
  auto cachedShare = [&](const QMTransitionBase& transition) {
    QMClipState transitionState;
    Project.GetTransitionState(transition, transitionState);
    const QMGUIVideoCacheRegionSet* cached = GUICacheManager.GetVideoCacheRegions(transitionState.text.GetString());
    const int sum = transition.GetDuration();
    // An empty region set has no first entry, and a duration of 0 would divide by zero; both count
    // as nothing cached.
    if (cached == nullptr || cached->regions.IsEmpty() || sum <= 0)
      return 0.0;
    const QMGUIVideoCacheRegion& first = *cached->regions.begin();
    return double(first.end - first.start) / sum;
  };
  if (const QMTransitionBase* into = mutableTrack.GetTransitionForClipB(clip.handle)) {
    const int width = std::min(pixel(clip.offset + into->durationb) - pixel(clip.offset), B);
    LPaintSurface::FillRect(ctx, kCacheGrey, x, y, width, 3);
    // The clip entered by a transition shows its second half, so only the share beyond 0.5 counts:
    // 0.75 gives f 0.25, which doubled fills half the width.
    const double f = std::clamp(cachedShare(*into) - 0.5, 0.0, 1.0);
    LPaintSurface::FillRect(ctx, kTransitionOrange, x, y, std::min(int(f * 2 * width), width), 3);
  } else if (clip.fadeInDuration > 0) {
    const int width = std::min(pixel(clip.offset + clip.fadeInDuration) - pixel(clip.offset), B);
    LPaintSurface::FillRect(ctx, kTransitionOrange, x, y, width, 3);
  }
  if (const QMTransitionBase* outOf = clip.transition != 0 ? track.GetTransition(clip.transition) : nullptr) {
    const int end = clip.GetOffsetEnd(true);
    const int width = std::min(pixel(end) - pixel(end - outOf->durationa), B);
    const int left = x + B - width;
    LPaintSurface::FillRect(ctx, kCacheGrey, left, y, width, 3);
    // With a second clip this end shows the first half, so the share is doubled and capped: 0.25
    // fills half the width, 0.5 or more all of it. Without one, the whole transition belongs to
    // this clip.
    const double v = cachedShare(*outOf) * (outOf->hclipb != 0 ? 2 : 1);
    LPaintSurface::FillRect(ctx, kTransitionOrange, left, y, std::min(int(width * v), width), 3);
  }
}

void QMStoryboardWindow::DrawTransitionButtons(LPaintContext& ctx, const QMStoryboardLayout& layout,
                                               const QMTrack& track) {
  const Area area = UpdateArea(ctx);
  int x = layout.BlockLeft(0);
  for (const QMStoryboardBlock& block : layout.Blocks().Blocks()) {
    // Kept before x moves on, so the early continues below cannot lose a step.
    const int left = x;
    x += layout.B();
    if (block.clip == nullptr)
      continue;
    const LRectangle button = layout.GetTransitionsButton(layout.GetClipRectAt(left));
    if (button.right < area.left)
      continue;
    if (button.left > area.right)
      break;
    QMFillRectGradientVertical(ctx, LGuiColorRef(55, 155, 255), LGuiColorRef(10, 95, 195), button.left, button.top,
                               button.GetWidth(), button.GetHeight());
    Frame(ctx, kButtonFrame, button);
    const QMTransitionBase* transition =
        block.clip->transition != 0 ? track.GetTransition(block.clip->transition) : nullptr;
    if (transition != nullptr) {
      // A transition adds a box with its length in seconds, 1500 shown as 1.50, and a second frame
      // around button and box together.
      const LRectangle duration = layout.GetTransitionsDurationButton(layout.GetClipRectAt(left), true);
      LPaintSurface::FillRect(ctx, LGuiColorRef(85, 185, 255), duration.left, duration.top, duration.GetWidth(),
                              duration.GetHeight());
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", transition->GetDuration() / 1000.0);
      ctx.SetFont(fnt);
      ctx.SetTextColor(LGuiColorRef(0, 0, 0));
      CentredText(ctx, text, duration);
      Frame(ctx, kButtonFrame, LRectangle(button.left, button.top, button.right, duration.bottom));
    }
    const int cx = button.left + button.GetWidth() / 2, cy = button.top + button.GetHeight() / 2;
    DrawPicture(ctx, ibTransitions, cx - 13, cy - 11);
  }
}

// Draws the linked sound's peaks for the used part of its file. The opened source and the peaks'
// path are kept in sounds_ by file handle, and only after everything was found, so a sound not
// cached yet is looked up again at the next paint.
void QMStoryboardWindow::DrawWaveform(LPaintContext& ctx, const LRectangle& frame, const QMTrackClip& linked) {
  const auto* file = dynamic_cast<const QMClipFile*>(Project.GetProjectClip(linked.shownClip));
  if (file == nullptr || file->GetProcessingState() != 0 || frame.GetWidth() < 1)
    return;
  auto found = sounds_.find(file->handle);
  if (found == sounds_.end()) {
    QMCacheManager& cache = Engine.GetCacheManager();
    QMCacheID id;
    QMCacheFile peaks, decoded;
    // An empty clip state plus the file's fingerprint identifies the file itself, without any
    // clip's effects.
    QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, id);
    QMCacheManager::AppendFingerprint(id.clipState.text, file->GetFilePath());
    if (!cache.GetCacheFile(id, peaks) || !LFile::TestFileExists(peaks.dataFilePath.GetString()))
      return;
    // The same identity with another type finds the decoded sound belonging to those peaks.
    id.type = kQMCacheTypeSoundData;
    if (!cache.GetCacheFile(id, decoded))
      return;
    LSoundSource source = LWaveFile::OpenSource(decoded.dataFilePath.GetString());
    if (source.Error())
      return;  // a later paint tries again
    found = sounds_.emplace(file->handle, Sound{source, peaks.dataFilePath.GetString()}).first;
  }
  const LSoundSource& source = found->second.source;
  const int columns = frame.GetWidth();
  const int rate = source.GetSampleRate();
  const int64_t in = LSoundTime(linked.GetIn(false)).GetSamples(rate);
  const int64_t out = LSoundTime(linked.GetOut(false)).GetSamples(rate);
  // The buffers are reused between clips, so they are sized and zeroed here to keep old peaks out
  // of columns that get none.
  waveUp_.assign(size_t(columns), 0);
  waveDown_.assign(size_t(columns), 0);
  LWaveControl::GenerateWaveProfileGrf(source, waveUp_.data(), waveDown_.data(), columns, in, out,
                                       found->second.peaks.c_str(), source.GetChannels() * (in / 256) * 2);
  const QMSequence* sequence = Sequence();
  const bool main = sequence != nullptr && sequence->GetMainSelection() == linked.handle;
  const LGuiColorRef colour = main ? LGuiColorRef(175, 180, 198) : LGuiColorRef(50, 58, 85);
  const int h = frame.GetHeight() / 2, middle = frame.top + h;
  LDrawMultiLines lines(row_, ctx, colour);
  for (int x = 0; x < columns; ++x) {
    // Scales 0 to 255 onto half the frame: with h at 40, 255 reaches 40 px from the middle and 128
    // reaches 20.
    const int up = int(waveUp_[size_t(x)] / 255.0 * h), down = int(waveDown_[size_t(x)] / 255.0 * h);
    lines.Add(frame.left + x, middle, frame.left + x, middle - up);
    lines.Add(frame.left + x, middle, frame.left + x, middle + down);
  }
  // Keeps a line visible through silent stretches.
  lines.Add(frame.left, middle, frame.right, middle);
  lines.DrawAndClear();
}

void QMStoryboardWindow::DrawTimelineCursor(LPaintContext& ctx, const QMStoryboardLayout& layout) {
  const int position = pTimeline != nullptr ? pTimeline->GetPosition() : 0;
  const int x = layout.GetPixelForTimelinePosition(position) + L::kHeaderWidth - 1;
  // Outside the block area nothing is drawn or recorded. The two values stored below are what
  // UpdateTimelineCursor and UiUpdateScroll use to find the line again.
  if (x > L::kHeaderWidth - 1 && x < layout.Width() - 1) {
    LPaintSurface::FillRect(ctx, kCursorRed, x, 0, 1, layout.Height() - L::kScrollBarHeight);
    iLastCursor = x;
    qmLastCursor = position;
  }
}

// Moving about the selected sequence and changing what of it is shown: zoom, clip borders
// and boundaries, bookmarks, a typed position, a clip's use chosen from the bins, and the
// regions the timeline and the preview's ruler report. The sequence, the sequence window's
// timeline control and the sequence preview are kept in step; only the bookmark edits are
// undo steps.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/edit_commands.h"
#include "llib/gen/random_number.h"
#include "llib/gen/random_seed.h"
#include "project/sequence_navigation.h"
#include "project/text_values.h"
#include "ui/jump_to_sequence_menu.h"

namespace {

// Bits or'ed into the host's pending view updates. They are set before UpdateViews is called, so
// that call can see what changed.
constexpr unsigned kPositionUpdate = 0x04, kViewDataUpdate = 0x10, kViewRegionUpdate = 0x20;
// Menu ids of the bookmarks. EvBookmarksGoto subtracts the first id to get an index in list order,
// so 14000 is the first bookmark and 14001 the second.
constexpr int kFirstBookmarkCommand = 14000, kLastBookmarkCommand = 14999;
constexpr int kSequencePreviewPane = 2;

// Saturates instead of truncating, so a 64-bit value that does not fit keeps its sign and stays
// extreme. For example, 10 << 40 becomes INT32_MAX, where a plain cast would give 0.
int ToInt(intptr_t value) {
  return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

}  // namespace

// One shared host for the time when no window is attached. With it, Navigation() has an object to
// call and the commands need no null checks.
QMSequenceNavigationHost& QMEditCommands::NoNavigation() {
  static QMSequenceNavigationHost none;
  return none;
}

// Keeps the pointer without taking ownership, so the host must outlive its use here. Null detaches
// it and brings back the shared default.
void QMEditCommands::SetNavigationHost(QMSequenceNavigationHost* host) {
  navigation_ = host != nullptr ? host : &NoNavigation();
}

// ---- Zoom ----

void QMEditCommands::CmSequencePlayerZoomIn() {
  if (!Navigation().IsZoomInEnabled()) return;
  Views().ZoomIn();
  Navigation().UiUpdateScroll(false);
}

// Stops once the visible region covers the whole length: 0-5000 of 5000 does nothing, 0-1000 of
// 5000 zooms. The subtraction is done in 64 bits because the two ends could lie further apart than
// an int holds.
void QMEditCommands::CmSequencePlayerZoomOut() {
  const int length = Views().GetTimelineLength();
  int start = 0, end = 1;
  Views().GetTimelineRegion(start, end);
  if (length <= 0 || int64_t(end) - start >= length) return;
  Views().ZoomOut();
  Navigation().UiUpdateScroll(false);
}

void QMEditCommands::CmSequencePlayerZoomEntire() {
  QMSequence& sequence = Sequence();
  sequence.SetViewRegion(0, sequence.GetMaxDuration(true), false);
  Navigation().UpdateSequenceTimelineControls(true, false);
  Navigation().UiUpdateSequence();
}

void QMEditCommands::CmSequenceZoomToSelection() {
  int start = 0, end = 1;
  QMZoomToSelectionRegion(Sequence(), Navigation().GetTimelineEnd(), start, end);
  Sequence().SetViewRegion(start, end, false);
  Navigation().UpdateSequenceTimelineControls(true, true);
  // The controls are already refreshed above. The flag must be set before UpdateViews, or that
  // call would not know that the region changed.
  host_.PendingViewUpdates() |= kViewRegionUpdate;
  host_.UpdateViews();
}

// ---- Positions ----

void QMEditCommands::CmSequencePlayerGotoPosition() {
  QMSequence& sequence = Sequence();
  const int length = sequence.GetMaxDuration(true);
  // An empty sequence has no valid range to offer, so the box is not opened at all.
  if (sequence.IsEmpty() || length <= 0) return;
  char lengthText[260];
  QMPositionToText(length, lengthText);
  const std::string range =
      std::string("Timeline position must be between 0 and the length of the sequence (") + lengthText + ").";
  int position = 0;
  if (!Navigation().AskTimelinePosition(0, length, range.c_str(), position)) return;
  sequence.SetTimelinePosition(position);
  Navigation().UpdateSequenceTimelineControls(true, false);
  Navigation().UiUpdateScroll(true);
  // Reads the position back from the sequence, so the preview gets what was stored rather than
  // what was typed. The seek comes after the preview has its new position.
  Navigation().PreviewSetPosition(sequence.GetTimelinePosition());
  Navigation().PreviewSeek();
}

// A direction above zero steps forward; zero and negative values step back. Storyboard mode steps
// by whole blocks, the timeline by clip borders. Unlike CmNavigateToClipBoundary, the step starts
// from the sequence's stored position, not from the control's cursor.
void QMEditCommands::CmIterateTimeToClipBorder(int direction) {
  QMSequence& sequence = Sequence();
  const bool forward = direction > 0;
  const int position = sequence.GetTimelinePosition();
  int target = position;
  if (Views().IsStoryboard()) {
    const int block = Navigation().GetBlockIndexForPosition(position);
    if (block < 0) return;
    target = Navigation().GetPositionForBlockIndex(forward ? block + 1 : block - 1);
    // A negative answer means there is no block on that side, so the position stays.
    if (target < 0) return;
  } else {
    target = QMFindClipBorder(sequence, position, forward);
  }
  if (target == position) return;
  sequence.SetTimelinePosition(target);
  // The region follows as it does for a clip-edge jump, so the cursor stays in view.
  EvSequenceTimelinePositionChanged(intptr_t(target));
}

void QMEditCommands::CmNavigateToClipBoundary(bool forwards) {
  const int cursor = Views().GetTimelinePosition();
  const int target = QMFindClipBoundary(Sequence(), cursor, forwards, Views().IsStoryboard());
  // Without a boundary on that side the search hands back the cursor itself, and nothing is stored
  // or refreshed.
  if (target == cursor) return;
  Sequence().SetTimelinePosition(target);
  EvSequenceTimelinePositionChanged(intptr_t(target));
}

// Takes a position from outside the timeline control, limits it, and moves the visible region just
// far enough to contain it. With a length of 10000 and region 1000-9000, a time of 309999 is kept
// and the region becomes 301999-309999.
void QMEditCommands::EvSequenceTimelinePositionChanged(intptr_t time) {
  QMSequence& sequence = Sequence();
  const int position = QMClampFollowedPosition(sequence, ToInt(time));
  sequence.SetTimelinePosition(position);
  const bool storyboard = Views().IsStoryboard();
  int start = 0, end = 1;
  sequence.GetViewRegion(start, end, storyboard);
  const bool shifted = QMShiftRegionToPosition(position, start, end);
  sequence.SetViewRegion(start, end, storyboard);
  if (shifted) {
    // The region is read back after storing, since the host must correct what the sequence really
    // holds; the corrected ends are then stored again.
    sequence.GetViewRegion(start, end, storyboard);
    Navigation().CorrectViewRegion(start, end);
    sequence.SetViewRegion(start, end, storyboard);
  }
  // Scroll refresh is requested only if the region moved. The zoom flag stays false because
  // following a position is not treated as a change of span.
  Navigation().UpdateSequenceTimelineControls(shifted, false);
}

// The opposite direction to the overload with a time: the control's cursor is the source and the
// sequence follows. Focus moves first, even when the cursor turns out to be outside the visible
// region and nothing else happens. Both ends of the region count as inside.
void QMEditCommands::EvSequenceTimelinePositionChanged() {
  Navigation().FocusSequenceWindow();
  const int position = Views().GetTimelinePosition();
  int start = 0, end = 1;
  Views().GetTimelineRegion(start, end);
  if (position < start || position > end) return;
  Sequence().SetTimelinePosition(position);
  // The preview follows only while scrubbing; during playback it keeps its own position.
  if (!Navigation().PreviewIsPlayback() && Navigation().PreviewIsScrubbing()) Navigation().PreviewScrub(position, -1);
  host_.PendingViewUpdates() |= kPositionUpdate;
  host_.UpdateViews();
}

void QMEditCommands::EvJumpToClipInSequence(int command, uint32_t clip) {
  if (command < int(kQMJumpToSequenceFirstId) || command > int(kQMJumpToSequenceLastId) || clip == 0) return;
  QMProject& project = Project();
  LList<QMJumpToSequencePopupItemData> places;
  // The list is built again from the project and the clip, and the command is matched against its
  // ids. A command that matches no place leaves trackClip at 0 and ends the jump.
  QMGetJumpToSequencePopupItemList(places, project, clip);
  uint32_t trackClip = 0;
  for (const QMJumpToSequencePopupItemData& place : places) {
    if (place.id == uint32_t(command)) trackClip = place.trackClip;
  }
  if (trackClip == 0) return;
  QMSequence* sequence = nullptr;
  // A place names only the track clip, so the sequence that owns it is found by asking every
  // sequence in the project.
  for (QMClip& item : project.GetCurrentData()->clips) {
    if (item.GetType() != kQMClipSequence) continue;
    auto& candidate = static_cast<QMSequence&>(item);
    if (candidate.GetTrackClip(trackClip) != nullptr) sequence = &candidate;
  }
  if (sequence == nullptr) return;
  const QMTrackClip& placed = *sequence->GetTrackClip(trackClip);
  // The sequence is made current before its tab is shown and before the calls below, which act on
  // the selected sequence's window.
  project.SetSelectedSequence(sequence->handle);
  Navigation().ShowSequenceTab(sequence->handle);
  sequence->selection.Clear();
  sequence->SelectClipAndGroup(project, trackClip);
  host_.ClearBinsSelection();
  if (const uint32_t track = sequence->GetTrackForClip(trackClip)) {
    Navigation().ScrollToTrackControls(track);
    sequence->SetTimelinePosition(placed.offset);
    Navigation().UpdateSequenceTimelineControls(true, false);
    Navigation().PreviewSetPosition(sequence->GetTimelinePosition());
    Navigation().PreviewSeek();
    Views().SetTimelinePosition(placed.offset);
    int start = 0, end = 1;
    Views().GetTimelineRegion(start, end);
    // The span is kept and the region moves only if the clip sticks out. With 0-10000 visible and
    // a clip at 30000-32000 it becomes 22000-32000; a clip starting before the region puts its own
    // start at the left edge. The 64-bit sums are limited before they go back to int.
    const int64_t span = int64_t(end) - start;
    const int clipEnd = placed.GetOffsetEnd(true);
    if (placed.offset < start)
      Views().SetTimelineRegion(placed.offset, int(std::min<int64_t>(placed.offset + span, INT32_MAX)));
    else if (clipEnd > end)
      Views().SetTimelineRegion(int(std::max<int64_t>(clipEnd - span, INT32_MIN)), clipEnd);
    Navigation().UiUpdateTimelineCursor();
  }
  Navigation().UiUpdateSequence();
}

// ---- Regions ----

void QMEditCommands::EvSequenceTimelineViewRegionChanged(intptr_t start, intptr_t end) {
  int s = ToInt(start), e = ToInt(end);
  Navigation().CorrectViewRegion(s, e);
  int oldStart = 0, oldEnd = 1;
  const bool storyboard = Views().IsStoryboard();
  // The old region must be read before the new one is stored, because a difference in span decides
  // whether the zoom refresh is requested.
  Sequence().GetViewRegion(oldStart, oldEnd, storyboard);
  Sequence().SetViewRegion(s, e, storyboard);
  Navigation().UpdateSequenceTimelineControls(true, int64_t(e) - s != int64_t(oldEnd) - oldStart);
}

void QMEditCommands::EvSequenceTimelineViewRegionChanged() {
  QMSequence& sequence = Sequence();
  const bool storyboard = Views().IsStoryboard();
  int oldStart = 0, oldEnd = 1;
  sequence.GetViewRegion(oldStart, oldEnd, storyboard);
  int start = 0, end = 1;
  Views().GetTimelineRegion(start, end);
  const int cursor = Views().GetTimelinePosition();
  // Widens a region that is too narrow, using the old one. In the tests 5000-5040 over an old
  // 0-9000 becomes 4450-4550, which is 100 ms around the old middle.
  QMHoldMinimumSpan(oldStart, oldEnd, start, end);
  sequence.SetViewRegion(start, end, storyboard);
  sequence.SetTimelinePosition(cursor);
  Navigation().UpdateSequenceTimelineControls(true, int64_t(end) - start != int64_t(oldEnd) - oldStart);
}

void QMEditCommands::EvClipPreviewTimelineViewRegionChanged(intptr_t pane) {
  if (pane != kSequencePreviewPane) return;
  int start = 0, end = 1;
  if (!Navigation().PreviewGetViewRegion(start, end)) return;
  // The control has to receive the region first: the overload called below reads it back from
  // there and stores it in the sequence.
  Views().SetTimelineRegion(start, end);
  Navigation().UiUpdateSequence();
  EvSequenceTimelineViewRegionChanged();
}

void QMEditCommands::EvSeqencePan(intptr_t start, intptr_t end) {
  Sequence().SetViewRegion(ToInt(start), ToInt(end), Views().IsStoryboard());
  Navigation().UpdateSequenceTimelineControls(true, false);
  Navigation().UpdateTimelineNow();
  Navigation().UpdateViewsNow();
}

// ---- Bookmarks ----

void QMEditCommands::GoToBookmarkPosition(int position) {
  Sequence().SetTimelinePosition(position);
  Navigation().PreviewSetPosition(Sequence().GetTimelinePosition());
  EvSequenceTimelinePositionChanged(intptr_t(position));
  Navigation().PreviewSeek();
}

void QMEditCommands::CmSequenceBookmarkNext() {
  if (const LTimeLineBookmark* mark = QMFindNeighbourBookmark(Sequence(), Views().GetTimelinePosition(), true))
    GoToBookmarkPosition(mark->position);
}

void QMEditCommands::CmSequenceBookmarkPrev() {
  if (const LTimeLineBookmark* mark = QMFindNeighbourBookmark(Sequence(), Views().GetTimelinePosition(), false))
    GoToBookmarkPosition(mark->position);
}

void QMEditCommands::EvBookmarksGoto(int command) {
  QMSequence& sequence = Sequence();
  if (command < kFirstBookmarkCommand || command > kLastBookmarkCommand || sequence.GetMaxDuration(true) <= 0) return;
  int index = command - kFirstBookmarkCommand;
  for (const LTimeLineBookmark& mark : sequence.bookmarks) {
    // Counts down along the list; an index past its end runs out of the loop and nothing moves.
    if (index-- == 0) {
      GoToBookmarkPosition(mark.position);
      return;
    }
  }
}

void QMEditCommands::CmSequenceBookmarkSet(int position) {
  randomize();
  // Separate initialisers are evaluated from left to right, so the draws have a fixed order. As
  // call arguments their order would be unspecified, and the colour channels could swap.
  const int first = LRandomNumber(), second = LRandomNumber(), third = LRandomNumber();
  LGuiColorRef colour = QMProposedBookmarkColour(first, second, third);
  std::string name;
  if (!Navigation().AskNewBookmark(name, colour)) return;
  // The undo step is taken after the box, so cancelling leaves none. It makes a new copy of the
  // project current, which is why Sequence() is fetched after it.
  PrepareUndo("Set Sequence Bookmark");
  Sequence().AddBookmark(name.c_str(), position, colour);
  host_.AutoSave();
  Navigation().UiUpdateSequence();
  Navigation().UpdateTimelineNow();
}

void QMEditCommands::CmSequenceBookmarkAdd() { CmSequenceBookmarkSet(Sequence().GetTimelinePosition()); }

void QMEditCommands::CmSequenceBookmarkEdit() {
  LTimeLineBookmark before;
  if (!Navigation().GetCurrentBookmark(before)) return;
  Navigation().EditCurrentBookmark();
  LTimeLineBookmark after;
  // Compares the bookmark before and after the box, so closing it unchanged adds no undo step and
  // no save. The old values then find the entry in the project's current copy.
  if (Navigation().GetCurrentBookmark(after) && !QMBookmarksEqual(before, after)) {
    PrepareUndo("Move Sequence Bookmark");
    if (LTimeLineBookmark* mark = QMFindEqualBookmark(Sequence(), before)) {
      mark->colour = after.colour;
      mark->SetName(after.GetName());
    }
    host_.AutoSave();
  }
  Navigation().UiUpdateSequence();
  Navigation().UpdateTimelineNow();
}

void QMEditCommands::CmSequenceBookmarkRemove() {
  LTimeLineBookmark current;
  if (!Navigation().GetCurrentBookmark(current)) return;
  PrepareUndo("Remove Sequence Bookmark");
  // Fetched after PrepareUndo, so the deletion lands in the copy that is now current and the undo
  // step keeps the bookmark.
  QMSequence& sequence = Sequence();
  for (LListIterator<LTimeLineBookmark> it(sequence.bookmarks); it.IsValid(); it.Next()) {
    if (QMBookmarksEqual(*it, current)) {
      sequence.bookmarks.Delete(it);
      // One entry goes even if equal ones follow, and the iterator is not used again after its
      // entry is deleted.
      break;
    }
  }
  host_.AutoSave();
  Navigation().UiUpdateSequence();
  Navigation().UpdateTimelineNow();
}

void QMEditCommands::EvSequenceBookmarksChanged() {
  host_.PendingViewUpdates() |= kViewDataUpdate;
  // With the cursor in view this call already updates the views, carrying both the data and the
  // position flag. If the cursor is out of view it returns early, and the UpdateViews below
  // delivers the data flag.
  EvSequenceTimelinePositionChanged();
  host_.UpdateViews();
}

// The gap arithmetic, the removal of empty tracks and the sequence's visible and marked
// regions as the editing commands use them.
#include <algorithm>

#include "app/edit_commands.h"

void QMEditCommands::GetNewGaps(const LList<QMSequenceGapDescriptor>& before,
                                const LList<QMSequenceGapDescriptor>& after,
                                LList<QMSequenceGapDescriptor>& out) const {
  ::GetNewGaps(before, after, out);
}

void QMEditCommands::CloseGaps(const LList<QMSequenceGapDescriptor>& gaps) { ::CloseGaps(Sequence(), gaps); }

void QMEditCommands::RemoveEmptyTracks() {
  const bool removed = Project().RemoveEmptyTracks();
  // The redraw paints at once: the views must first forget the clips an edit deleted.
  Views().ReloadViewData();
  if (removed) Views().ReloadTrackData();
  Views().Redraw();
}

void QMEditCommands::EnsureRegionIsVisible(int start, int end) {
  int viewStart = 0, viewEnd = 1;
  Views().GetTimelineRegion(viewStart, viewEnd);
  if (!Views().IsStoryboard()) {
    viewStart = std::min(viewStart, start);
    viewEnd = std::max(viewEnd, end);
    Views().SetTimelineRegion(viewStart, viewEnd);
  }
  Sequence().SetViewRegion(viewStart, viewEnd, false);
  Sequence().SetViewRegion(viewStart, viewEnd, true);
  host_.PendingViewUpdates() |= 0x01;
}

void QMEditCommands::ClearSequenceMarkedRegion() {
  Views().ClearMarkedRegion();
  Navigation().PreviewClearMarkRegion();
}

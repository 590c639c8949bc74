// The arithmetic of moving about a sequence's timeline that needs no window: the next clip
// border from a position, the next clip boundary from the ruler's cursor, the region that
// shows the selection, a region shifted to follow a position, the smallest span a region
// may shrink to, and bookmark look-ups. All positions are timeline ms.
#pragma once

#include "project/sequence.h"

// The stored position's upper limit while following: the full length plus 299,999 ms.
inline constexpr int kQMFollowSlackMs = 299999;
// A visible region never gets narrower than this.
inline constexpr int kQMMinimumViewSpanMs = 100;

// The nearest clip start or end after (forward) or before the position over all tracks:
// the clip at the position's neighbouring millisecond on each track, else the track's next
// (forward: or its last) or previous clip. The position itself when there is none.
int QMFindClipBorder(const QMSequence& sequence, int position, bool forward);

// Forward: the first clip start or end after the cursor on each track, the nearest of
// them, the sequence's duration when none comes before it. Backward: the latest clip start
// or end before the cursor, 0 when none. firstVideoTrackOnly for the storyboard.
int QMFindClipBoundary(const QMSequence& sequence, int cursor, bool forward, bool firstVideoTrackOnly);

// The region that shows the selected track clips: at least 101 ms wide at the start, held
// to the timeline's end, at least 100 ms wide; 1..101 with nothing selected.
void QMZoomToSelectionRegion(const QMSequence& sequence, int timelineEnd, int& start, int& end);

// The position held to 0 .. the full length + 299,999 ms.
int QMClampFollowedPosition(const QMSequence& sequence, int position);

// Shifts start..end (keeping its span) so that it reaches the position; false when the
// position already lies within it.
bool QMShiftRegionToPosition(int position, int& start, int& end);

// A region narrower than 100 ms becomes one of about 100 ms centred on the old region;
// false when start..end was wide enough and stays.
bool QMHoldMinimumSpan(int oldStart, int oldEnd, int& start, int& end);

// The bookmark with the smallest position after the cursor (forward) or the largest before
// it; null when none.
const LTimeLineBookmark* QMFindNeighbourBookmark(const QMSequence& sequence, int cursor, bool forward);

// The first of the sequence's bookmarks with the same position, colour and name; null when
// none.
LTimeLineBookmark* QMFindEqualBookmark(QMSequence& sequence, const LTimeLineBookmark& bookmark);
bool QMBookmarksEqual(const LTimeLineBookmark& a, const LTimeLineBookmark& b);

// A new bookmark's proposed colour from three drawn numbers: each channel a multiple of 256
// below 65,280 (red from the third, blue from the first).
LGuiColorRef QMProposedBookmarkColour(int first, int second, int third);

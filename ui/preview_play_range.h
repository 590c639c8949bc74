// The range a preview plays from a start: a clip pane plays its in..out points, the sequence
// pane its marked region (an end of 0, or one equal to the start, means none), the others to
// the end. end -1 = to the end.
#pragma once

struct QMPreviewPlayRange {
  int start;
  int end;
};

// rangeStart/rangeEnd: the in and out points (kind 1) or the mark region (kind 2); unused in
// the other kinds.
QMPreviewPlayRange QMGetPlaybackPositions(int kind, int start, int rangeStart, int rangeEnd);

// The host's answers to what the editing commands and the main window's messages ask of
// the sequence views, over its own timeline, track areas and zoom strip.
#include "ui/super_sequence_window.h"

void QMSuperSequenceWindow::GetTimelineRegion(int& start, int& end) const {
  (IsStoryboard() ? StoryboardTimeline : Timeline).GetViewRegion(start, end);
}

int QMSuperSequenceWindow::GetTimelineLength() const {
  return (IsStoryboard() ? StoryboardTimeline : Timeline).GetEnd();
}

// The ruler spans the track areas, so its pixels are theirs.
int QMSuperSequenceWindow::GetPositionFromPixel(int x) const { return Timeline.GetPositionFromPixel(x); }

int QMSuperSequenceWindow::GetTrackAreaWidth() const { return Timeline.surfaceWidth; }

bool QMSuperSequenceWindow::GetMarkedRegion(int& start, int& end) const {
  if (!IsMarkRegion()) return false;
  start = GetMarkStart();
  end = GetMarkEnd();
  return true;
}

void QMSuperSequenceWindow::AddGhost(const QMGhostClip& ghost, bool audio, int row) {
  // The track areas own what they are given.
  auto* copy = new QMGhostClip(ghost);
  if (audio)
    AddSoundGhostClip(row, copy);
  else
    AddVideoGhostClip(row, copy);
}

void QMSuperSequenceWindow::ZoomIn() { TimelinePanel.CmZoomIn(); }

void QMSuperSequenceWindow::ZoomOut() { TimelinePanel.CmZoomOut(); }

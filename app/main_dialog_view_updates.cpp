// MainDialog's refreshes after an edit: the pending view updates applied once, the rulers
// fitted to the sequence, the sequence preview and the full refresh.
#include <algorithm>

#include "app/main_dialog.h"
#include "ui/clip_preview.h"
#include "project/sequence.h"

bool MainDialog::ApplyViewUpdates(unsigned flags, QMProject& project, QMSequenceViewsPanel& views) {
  QMSequence& sequence = *project.GetSequence();
  if (flags & 0x04) views.SetTimelinePosition(sequence.GetTimelinePosition());
  if (flags & 0x20) {
    int start = 0, end = 1;
    sequence.GetViewRegion(start, end, views.IsStoryboard());
    views.SetTimelineRegion(start, end);
  }
  if (flags & (0x02 | 0x10)) views.ReloadViewData();
  if (flags & 0x08) views.ReloadTrackData();
  if (flags & 0x08) {
    views.Relayout();
  } else if (flags & (0x20 | 0x02 | 0x10 | 0x01)) {
    views.Redraw();
  } else if (flags & 0x04) {
    views.RedrawCursor();
  }
  // The changed marks are read by the repaint just asked for; now they are spent.
  if (QMProjectData* data = project.GetCurrentData()) {
    for (QMClip& clip : data->clips) {
      clip.SetChanged(false);
      if (clip.GetType() != kQMClipSequence) continue;
      for (QMTrack& track : static_cast<QMSequence&>(clip).tracks) {
        for (QMTrackClip& placed : track.clips) placed.SetChanged(false);
      }
    }
  }
  return (flags & 0x02) != 0;
}

void MainDialog::UpdateViews() {
  const unsigned flags = uPendingViewUpdates;
  uPendingViewUpdates = 0;
  QMProject& project = *GetData().GetProject();
  if (flags & 0x04) {
    const QMSequence& sequence = *project.GetSequence();
    SequencePreviewSetPosition(sequence.GetTimelinePosition(), !sequence.IsEmpty());
  }
  if (ApplyViewUpdates(flags, project, GetEditViews())) EnableControls();
}

void MainDialog::FitRegionToLength(int& start, int& end, int length) {
  if (end >= length) {
    start = int(std::max<int64_t>(int64_t(start) - (int64_t(end) - length), INT32_MIN));
    end = length;
  }
  if (start < 0) start = 0;
}

void MainDialog::UpdateTimeline() {
  const QMSequence& sequence = *GetData().GetProject()->GetSequence();
  const int length = std::max(1, sequence.GetMaxDuration(true));
  QMSequenceViewsPanel& views = GetEditViews();
  int start = 0, end = 1;
  views.GetTimelineRegion(start, end);
  FitRegionToLength(start, end, length);
  views.SetTimelineRegion(start, end);
  views.SetTimelineLength(length);
}

void MainDialog::UpdateSequencePreview() {
  const QMSequence& sequence = *GetData().GetProject()->GetSequence();
  if (sequence.GetTotalTrackClips() > 0) {
    SequencePreviewShowSequence(sequence.handle);
  } else if (sequencePreview_.HasInstances()) {
    sequencePreview_->CloseClip();
  }
  UpdateToolbarAndMenu(false);
}


void MainDialog::UpdateGUI() { RefreshAfterEdit(false); }

void MainDialog::UpdateGUIAfterSequenceEdit() { RefreshAfterEdit(true); }

void MainDialog::RefreshAfterEdit(bool sequencesOnly) {
  Handlers().RemoveEmptyTracks();
  if (bins_.HasInstances()) {
    if (sequencesOnly)
      bins_->UiBadgesChangeApply();
    else
      bins_->UiClipsChangeApply();
  }
  const bool held = menusHeld_;
  menusHeld_ = true;
  UpdateClipPreviewText();
  UpdateSequencePreview();
  menusHeld_ = held;
  UpdateToolbarAndMenu(false);
  EnableControls();
  UpdateCaptionDirty();
  // The sequence views show the changed project too: its clips and its tracks.
  uPendingViewUpdates |= 0x02 | 0x08;
  UpdateViews();
}

QMSequenceViewsPanel& MainDialog::GetEditViews() {
  static QMSequenceViewsPanel none;
  return sequenceViews_ ? *sequenceViews_ : none;
}

void MainDialog::SequencePreviewSetPosition(int position, bool seek) {
  QMClipPreview* pane = GetSequencePreviewPane();
  if (pane == nullptr) return;
  pane->SetPosition(position);
  if (seek) pane->Seek();
}

void MainDialog::SequencePreviewShowSequence(uint32_t sequence) {
  QMClipPreview* pane = GetSequencePreviewPane();
  if (pane == nullptr) return;
  if (pane->GetActiveClip() == sequence)
    pane->ReloadSource(false);
  else
    pane->OpenClip(sequence, true);
  // The preview stands where the timeline's cursor stands, also after an undo or a redo
  // brought the sequence back with its cursor (an opened sequence starts at 0). A playing
  // preview leads the cursor itself.
  const QMClip* shown = GetData().GetProject()->GetClip(sequence);
  if (shown != nullptr && shown->GetType() == kQMClipSequence && pane->GetActiveClip() == sequence &&
      !pane->IsPlayback()) {
    const int position = static_cast<const QMSequence*>(shown)->GetTimelinePosition();
    if (pane->GetRuler().GetPosition() != position)
      SequencePreviewSetPosition(position, true);
  }
}

// Find Clips: the dialog over the project's clips, and each match it sends selected in the
// bins (a sequence also opened).
#include "app/main_dialog.h"
#include "project/project.h"
#include "ui/find_clips_dialog.h"

void MainDialog::CmOpenFindClipDialog() { QMOpenFindClipDialog(*this, *data_.GetProject()); }

void MainDialog::CmSelectClipFromFindClipsDialog(uint32_t clipHandle) {
  QMProject& project = *data_.GetProject();
  const QMClip* clip = project.GetProjectClip(clipHandle);
  if (clip == nullptr)
    return;
  bins_->ClearSelection();
  bins_->SelectClip(clipHandle, true);
  if (clip->GetType() == kQMClipSequence)
    EvSequenceOpened(clipHandle);
}

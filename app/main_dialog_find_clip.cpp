// Find Clip: the dialog over the project's clips, and the clip it hands back selected in
// the bins (a sequence also opened).
#include "app/main_dialog.h"
#include "project/project.h"

void MainDialog::CmOpenFindClipDialog() {
  if (!findClipDialog_)
    findClipDialog_ = std::make_unique<QMFindClipDialog>();
  findClipDialog_->Open(*this, *data_.GetProject());
}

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

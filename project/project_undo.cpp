// Undo and redo: moving the current snapshot through the undo list.
#include "project/clip_file.h"
#include "project/project.h"

bool QMProject::Undo(uint32_t steps) {
  if (!CanUndo(steps)) return false;
  index_ -= steps;
  AfterStepChange();
  return true;
}

bool QMProject::Redo(uint32_t steps) {
  if (!CanRedo(steps)) return false;
  index_ += steps;
  AfterStepChange();
  return true;
}

bool QMProject::TakeBackUndoStep() {
  // Only the last snapshot can be dropped, and never the first. The sum is 64 bits wide so that it
  // cannot wrap.
  if (index_ == 0 || uint64_t(index_) + 1 != GetUndoRedoCount()) return false;
  LListIterator<QMProjectData> last(snapshots_);
  for (uint32_t i = 0; i < index_ && last.IsValid(); ++i) last.Next();
  snapshots_.Delete(last);
  --index_;
  AfterStepChange();
  return true;
}

void QMProject::AfterStepChange() {
  // Must come first: the steps below work on current_, which has to follow index_.
  SetCurrentData();
  UpdateAllSequenceDurations();
  // All files go off before the current clips' files go on, so files of clips the step removed
  // stay off.
  bookmarks_.EnableAllFiles(false);
  if (!current_) return;
  for (const QMClip& clip : current_->clips) {
    if (clip.IsClipFile()) bookmarks_.EnableFile(static_cast<const QMClipFile&>(clip).GetFilePath(), true);
  }
}

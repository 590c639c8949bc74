/*
 * Keeps the list of snapshots, index_ and current_ in step, and makes edits in the current
 * snapshot. PrepareUndo comes before an edit: the state so far stays in the older snapshot and a
 * clone becomes current. The name, selected sequence and current bin lie in the snapshot and so
 * change with it, while folder_, the backup paths and bookmarks_ belong to the project as a whole.
 * current_ points into snapshots_, so code that replaces the list or moves the index has to set it
 * again.
 */
#include "project/project.h"

#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"
#include "project/sequence.h"
#include "project/sequence_insert.h"

QMProject::QMProject() : spare_(new QMSequence) { StartWithEmptySnapshot(); }

QMProject::~QMProject() = default;

void QMProject::StartWithEmptySnapshot() {
  snapshots_.Clear();
  index_ = 0;
  snapshots_.AddTop(new QMProjectData);
  // Clearing the list left current_ pointing to a snapshot that is gone, so it is set anew here.
  SetCurrentData();
}

void QMProject::ClearProject() {
  if (current_) current_->DeleteAllClips();
  StartWithEmptySnapshot();
}

void QMProject::CopyFrom(const QMProject& other) {
  // Copying a project onto itself would delete its clips before they could be cloned.
  if (&other == this || !current_ || !other.current_) return;
  current_->DeleteAllClips();
  current_->bins.Clear();
  current_->AppendClonesOf(*other.current_);
  folder_ = other.folder_;
  current_->selectedSequence = other.current_->selectedSequence;
  current_->currentBin = other.current_->currentBin;
}

void QMProject::CopyFrom(const QMProject& other, const std::vector<uint32_t>& clips) {
  if (&other == this || !current_ || !other.current_) return;
  current_->DeleteAllClips();
  current_->bins.Clear();
  // The clones follow the order of the handles given, and a handle the other project lacks is
  // skipped. The selected sequence is copied below even when its clip is not among them.
  for (uint32_t handle : clips) {
    if (const QMClip* clip = other.GetProjectClip(handle)) current_->clips.AddBottom(clip->Clone());
  }
  for (const QMFolder& bin : other.current_->bins) current_->bins.AddBottom(bin.Clone());
  folder_ = other.folder_;
  current_->selectedSequence = other.current_->selectedSequence;
  current_->currentBin = other.current_->currentBin;
}

void QMProject::SetCurrentData() {
  current_ = nullptr;
  uint32_t i = 0;
  for (QMProjectData& snapshot : snapshots_) {
    if (i++ == index_) {
      current_ = &snapshot;
      break;
    }
  }
}

// The edit works on clones, so pointers to clips or bins fetched before this call lead into the
// older snapshot; look them up again by handle.
void QMProject::PrepareUndo(const char* caption) {
  if (!current_) SetCurrentData();
  if (!current_) StartWithEmptySnapshot();
  auto* step = new QMProjectData(*current_);
  step->SetActionName(caption);
  step->AppendClonesOf(*current_);
  // This has to run before the new step is added, since it deletes everything behind index_.
  RemoveRedoActions();
  snapshots_.AddBottom(step);
  LimitUndoActions();
  // Counted after the limit is applied: a 97th snapshot pushes out the oldest, and the index stays
  // 95.
  index_ = GetUndoRedoCount() - 1;
  current_ = step;
}

void QMProject::RemoveRedoActions() {
  LListIterator<QMProjectData> at(snapshots_);
  // With index_ 2 and five snapshots, three moves put the iterator on the fourth, and the last two
  // go.
  for (uint32_t i = 0; i <= index_ && at.IsValid(); ++i) at.Next();
  while (at.IsValid()) snapshots_.Delete(at);
}

void QMProject::LimitUndoActions() {
  uint32_t count = GetUndoRedoCount();
  while (count-- > kMaxUndoSnapshots) {
    LListIterator<QMProjectData> head(snapshots_);
    snapshots_.Delete(head);
  }
}

// A caption is stored with the snapshot its edit produced, so undo reads the current one and redo
// the next.
const char* QMProject::GetUndoName() const { return current_ ? current_->GetActionName() : ""; }

const char* QMProject::GetRedoName() const {
  if (!current_ || !current_->next) return nullptr;
  return static_cast<const QMProjectData*>(current_->next)->GetActionName();
}

void QMProject::GetUndoMenuText(LStringLongTemplate<char>& text) const {
  text = "";
  tsprintfappend(text, "Undo %s", GetUndoName());
}

void QMProject::GetRedoMenuText(LStringLongTemplate<char>& text) const {
  text = "";
  tsprintfappend(text, "Redo %s", GetRedoName());
}

void QMProject::SetProjectName(const char* name) {
  if (!current_) return;
  if (!name) {
    current_->name = "Untitled";
    return;
  }
  // The file part, so that a name that is only the extension (".qmj") counts too.
  LFilePathBuffer file;
  size_t length = LFile::_GetFileFromPath(file, name) ? tstrlen(file) : 0;
  // The length test keeps the suffix pointer inside the buffer. "Holiday.QMJ" has 11 bytes and is
  // ended at 7, leaving "Holiday".
  if (length < 4 || tstricmp(file + length - 4, ".qmj") != 0) {
    current_->name = name;
    return;
  }
  file[length - 4] = 0;
  current_->name = file[0] ? file : "Untitled";
}

const char* QMProject::GetProjectName() const { return current_ ? current_->name.GetString() : ""; }

void QMProject::GetProjectName(char* buffer) const {
  if (buffer) LUTF8CopyCut(buffer, GetProjectName(), 259);
}

void QMProject::SetProjectFilePath(const char* path) {
  LFilePathBuffer folder;
  if (!path || !LFile::_GetFolderFromPath(folder, path)) folder[0] = 0;
  folder_ = folder;
}

bool QMProject::UpdateSecurityBookmarks() {
  LFilePathBuffer path;
  if (!LFile::_MakeFilePath(path, GetProjectFolder(), GetProjectName(), ".qmj")) return false;
  return bookmarks_.SetDocument(path, 0);
}

void QMProject::SetBackupPaths(const char* file, const char* folder) {
  backupFile_ = file ? file : "";
  backupFolder_ = folder ? folder : "";
}

// Paths are never cut: one too long for a path buffer reads as none.
void QMProject::GetBackupPaths(LFilePathBuffer& file, LFilePathBuffer& folder) const {
  file[0] = folder[0] = 0;
  if (backupFile_.GetLength() < kLFilePathSize) tstrcpy(file, backupFile_.GetString());
  if (backupFolder_.GetLength() < kLFilePathSize) tstrcpy(folder, backupFolder_.GetString());
}

void QMProject::SetSelectedSequence(uint32_t sequence) {
  if (current_) current_->selectedSequence = sequence;
}

uint32_t QMProject::GetSelectedSequence() const { return current_ ? current_->selectedSequence : 0; }

void QMProject::SelectFirstSequence() {
  if (!current_) return;
  current_->selectedSequence = 0;
  for (const QMClip& clip : current_->clips) {
    if (clip.GetType() == kQMClipSequence) {
      current_->selectedSequence = clip.handle;
      return;
    }
  }
}

bool QMProject::RemoveEmptySequenceTrackClips() {
  if (!current_) return false;
  bool any = false;
  // Removals can empty the sequence they are made in. If A shows B and B shows only the empty C, B
  // loses its clip first and then A does, in a further pass when A comes before B.
  for (bool changed = true; changed;) {
    changed = false;
    for (QMClip& clip : current_->clips) {
      if (clip.GetType() != kQMClipSequence) continue;
      auto& sequence = static_cast<QMSequence&>(clip);
      // Handles are gathered first, because removing clips would change the lists being walked.
      std::vector<uint32_t> empty;
      for (const QMTrack& track : sequence.tracks) {
        for (const QMTrackClip& placed : track.clips) {
          const QMClip* shown = GetProjectClip(placed.shownClip);
          if (shown && shown->GetType() == kQMClipSequence && static_cast<const QMSequence*>(shown)->IsEmpty())
            empty.push_back(placed.handle);
        }
      }
      if (empty.empty()) continue;
      for (uint32_t handle : empty) {
        // Called before the removal, while the handle still names a clip on the track.
        CallTrackClipDeleteHook(handle);
        sequence.RemoveTrackClip(handle);
      }
      ForgetDeletedTrackClips(sequence);
      sequence.FixBrokenTransitions(nullptr);
      changed = any = true;
    }
  }
  return any;
}

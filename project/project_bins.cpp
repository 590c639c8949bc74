// The bins of a snapshot: adding and finding them, the default bins of each clip kind and
// of recordings, and what the bin window asks of their content.
#include <cstring>

#include "llib/gen/text_functions.h"
#include "project/clip.h"
#include "project/project.h"

// Gives 0 when the snapshot is full. A top-level bin (parent 0) becomes the current bin; a nested
// one leaves currentBin as it was.
uint32_t QMProjectData::AddFolder(const char* name, uint32_t parent) {
  if (bins.GetCount() >= QMFolder::kMaxPerSnapshot) return 0;
  auto* bin = new QMFolder(name, parent);
  bins.AddTop(bin);
  if (parent == 0) currentBin = bin->handle;
  return bin->handle;
}

// Unlike the overload above, this one leaves currentBin alone, and name and type are the caller's
// to set.
QMFolder* QMProjectData::AddFolder(bool atHead) {
  if (bins.GetCount() >= QMFolder::kMaxPerSnapshot) return nullptr;
  auto* bin = new QMFolder;
  if (atHead) {
    bins.AddTop(bin);
  } else {
    bins.AddBottom(bin);
  }
  return bin;
}

namespace {

// Blank and text clips go where images go.
int BinTypeOf(int clipType) {
  return clipType == kQMClipBlank || clipType == kQMClipText ? int(kQMClipImage) : clipType;
}

}  // namespace

uint32_t QMProject::AddFolder(const char* name, uint32_t parent) {
  return current_ ? current_->AddFolder(name, parent) : 0;
}

// Takes out the bin's own entry only; clips and child bins that name the handle are not visited
// here.
void QMProject::DeleteFolder(uint32_t handle) {
  if (!current_) return;
  for (LListIterator<QMFolder> at(current_->bins); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      current_->bins.Delete(at);
      return;
    }
  }
}

const QMFolder* QMProject::GetFolder(uint32_t handle) const {
  return current_ ? QMFindByHandle(static_cast<const LList<QMFolder>&>(current_->bins), handle) : nullptr;
}

QMFolder* QMProject::GetFolder(uint32_t handle) {
  // The outer cast only takes off the const that the inner one put on to reach the const look-up.
  return const_cast<QMFolder*>(static_cast<const QMProject*>(this)->GetFolder(handle));
}

// The first match in list order wins, at whatever depth the bin lies.
uint32_t QMProject::GetFolderWithName(const char* name) const {
  if (!current_ || !name) return 0;
  for (const QMFolder& bin : current_->bins) {
    if (tstricmp(bin.GetName(), name) == 0) return bin.handle;
  }
  return 0;
}

// 0 stands both for a missing bin and for one without a type.
int QMProject::GetClipTypeForBin(uint32_t handle) const {
  const QMFolder* bin = GetFolder(handle);
  return bin ? bin->type : 0;
}

// Nested bins are passed over even when their type matches. A text clip, for example, gets the
// first top-level bin of the image type.
uint32_t QMProject::GetDefaultBin(int clipType) const {
  if (!current_) return 0;
  int type = BinTypeOf(clipType);
  for (const QMFolder& bin : current_->bins) {
    if (bin.parent == 0 && bin.type == type) return bin.handle;
  }
  return 0;
}

// Does not look for an existing bin, so a caller asks GetDefaultBin first or gets a second one. 0
// means no snapshot, no room or a kind without a default bin.
uint32_t QMProject::CreateDefaultBin(int clipType) {
  const char* name = nullptr;
  int type = BinTypeOf(clipType);
  switch (type) {
    case kQMClipImage: name = "Images"; break;
    case kQMClipVideo: name = "Video Files"; break;
    case kQMClipSound: name = "Audio Files"; break;
    case kQMClipSequence: name = "Sequences"; break;
    default: return 0;
  }
  QMFolder* bin = current_ ? current_->AddFolder(true) : nullptr;
  if (!bin) return 0;
  bin->SetName(name);
  bin->type = type;
  return bin->handle;
}

// Keeps the handle only when the bin and its direct parent both take the type; type 0 takes any. A
// sound clip aimed at an untyped bin inside an image bin, for example, goes to the default sound
// bin, or to 0 when there is none.
void QMProject::CorrectFolderToAddTo(uint32_t& handle, int clipType) const {
  int type = BinTypeOf(clipType);
  auto fits = [type](const QMFolder& bin) { return bin.type == 0 || bin.type == type; };
  const QMFolder* bin = GetFolder(handle);
  if (bin && fits(*bin)) {
    const QMFolder* parent = bin->parent ? GetFolder(bin->parent) : nullptr;
    // A parent handle that no bin has fails here too and falls through to the default.
    if (bin->parent == 0 || (parent && fits(*parent))) return;
  }
  handle = GetDefaultBin(type);
}

namespace {

// The name is the only key: once the user renames the bin, the next call adds a new one.
uint32_t RecordingBin(QMProject& project, const char* name) {
  if (uint32_t found = project.GetFolderWithName(name)) return found;
  QMProjectData* snapshot = project.GetCurrentData();
  QMFolder* bin = snapshot ? snapshot->AddFolder(true) : nullptr;
  if (!bin) return 0;
  bin->SetName(name);
  return bin->handle;
}

// Bins whose parents lead round in a circle (a damaged file) are entered once.
bool IsEmptyBin(const QMProjectData& snapshot, uint32_t handle, QMHandleList& entered) {
  // Noted before going down. With A inside B and B inside A, asking for A enters A, then B, and
  // skips A there; without clips the answer is true.
  entered.AddHandle(handle);
  for (const QMClip& clip : snapshot.clips) {
    if (clip.GetFolder() == handle) return false;
  }
  // A bin that holds only empty bins counts as empty; one clip at any depth reached is enough for
  // false.
  for (const QMFolder& bin : snapshot.bins) {
    if (bin.parent == handle && !entered.DoesExist(bin.handle) && !IsEmptyBin(snapshot, bin.handle, entered)) {
      return false;
    }
  }
  return true;
}

}  // namespace

uint32_t QMProject::GetDefaultAudioRecordingBin() { return RecordingBin(*this, "Audio Recordings"); }

uint32_t QMProject::GetDefaultVideoRecordingBin() { return RecordingBin(*this, "Video Recordings"); }

bool QMProject::IsFolderEmpty(uint32_t handle) const {
  if (!current_) return true;
  QMHandleList entered;
  return IsEmptyBin(*current_, handle, entered);
}

bool QMProject::IsFoldersLimitReached() const {
  return current_ && current_->bins.GetCount() >= QMFolder::kMaxPerSnapshot;
}

// Counts the whole snapshot for one answer; for several bins, take the map once instead.
uint32_t QMProject::GetNumFolderItemsDisplayable(uint32_t handle) const {
  const std::unordered_map<uint32_t, uint32_t> counts = GetFolderItemsDisplayableCounts();
  const auto found = counts.find(handle);
  return found != counts.end() ? found->second : 0;
}

// A bin with nothing to show has no entry, so look up with find and take a miss as 0.
std::unordered_map<uint32_t, uint32_t> QMProject::GetFolderItemsDisplayableCounts() const {
  std::unordered_map<uint32_t, uint32_t> counts;
  if (!current_) return counts;
  for (const QMClip& clip : current_->clips) {
    // A sound linked to another clip is left out: a video with its linked sound counts 1, and a
    // child bin beside them makes 2.
    if (!(clip.GetType() == kQMClipSound && clip.GetLinkedClip() != 0)) ++counts[clip.GetFolder()];
  }
  for (const QMFolder& bin : current_->bins) ++counts[bin.parent];
  return counts;
}

// Adds to the list without clearing it, and takes linked sounds too, so it can give more than the
// displayable count.
void QMProject::GetFolderClips(uint32_t handle, QMHandleList& list) const {
  if (!current_) return;
  for (const QMClip& clip : current_->clips) {
    if (clip.GetFolder() == handle) list.AddHandle(clip.handle);
  }
}

// Clips come first, then direct child bins; what lies inside those is not listed.
void QMProject::GetFolderItems(uint32_t handle, QMHandleList& list) const {
  GetFolderClips(handle, list);
  if (!current_) return;
  for (const QMFolder& bin : current_->bins) {
    if (bin.parent == handle) list.AddHandle(bin.handle);
  }
}

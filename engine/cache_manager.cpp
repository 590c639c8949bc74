/*
 * Keeps the index of cache files in step with the files on disk and answers which parts of a range
 * are cached. Look-ups copy the list of one state text under the lock, then filter it and test the
 * disk on the copy; the coverage methods build on those sorted results. A new entry goes through
 * CreateCacheFile, which makes its files, and AddCacheFile, which makes it visible to look-ups;
 * UpdateCacheFileDuration then records how far it has grown. RemoveCacheFile changes only the
 * index and DeleteCacheFile only the disk, while ClearCache does both.
 */
#include "engine/cache_manager.h"

#include "engine/clear_unused_cache.h"

#include <unistd.h>

#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "project/file_fingerprint.h"

void CacheFileRBTreeCopy(QMCacheFileTree& to, const QMCacheFileTree& from) {
  for (const auto& node : from) {
    auto* list = new QMCacheFileList;
    LListAppendCopy(*list, *node.value);
    to.Add(node.key, list);
  }
}

// A path that cannot be had leaves its member empty. With an empty index path SaveToFile returns
// false and LoadFromFile returns true without reading anything.
QMCacheManager::QMCacheManager() {
  LFilePathBuffer path;
  if (QMGetCacheFolder(path)) cacheFolder_ = path;
  if (QMGetCacheManagerDataFilePath(path)) indexFilePath_ = path;
}

QMCacheManager::QMCacheManager(const char* cacheFolder, const char* indexFilePath)
    : cacheFolder_(cacheFolder), indexFilePath_(indexFilePath) {}

// For video and images the id keeps the size it came with, normally the preview size read by its
// constructor. The file version is not touched.
void QMCacheManager::GetCacheID(const QMClipState& state, int type, QMCacheID& id) {
  id.clipState = state;
  id.type = type;
  if (!QMCacheTypeHasSize(type)) id.width = id.height = 0;
}

void QMCacheManager::AppendFingerprint(LStringLongTemplate<char>& text, const char* path) {
  QMAppendFileFingerprint(text, path);
}

// A state text without a list leaves out empty. The callers own the copied entries, so a change of
// the tree by another thread cannot pull them away.
void QMCacheManager::CopyList(const LStringLongTemplate<char>& text, QMCacheFileList& out) {
  out.Clear();
  LLockObjectScope scope(lock_);
  if (const QMCacheFileList* list = tree_.Find(text)) LListAppendCopy(out, *list);
}

bool QMCacheManager::GetCacheFiles(const QMCacheID& id, QMCacheFileList& out, bool overlappingOnly) {
  QMCacheFileList all;
  CopyList(id.clipState.text, all);
  out.Clear();
  const int version = id.GetEffectiveFileVersion();
  // There is no step in the loop head because Detach moves the iterator on to the next entry.
  for (LListIterator<QMCacheFile> at(all); at.IsValid();) {
    const QMCacheFile& entry = *at;
    bool wanted = entry.id.type == id.type && entry.id.GetEffectiveFileVersion() == version &&
                  (!QMCacheTypeHasSize(id.type) || (entry.id.width == id.width && entry.id.height == id.height)) &&
                  (!overlappingOnly || (entry.GetStart() < id.GetEnd() && entry.GetEnd() > id.GetStart())) &&
                  DoesCacheFileExistOnDisk(entry);
    if (wanted) {
      out.AddBottom(all.Detach(at));
    } else {
      at.Next();
    }
  }
  // The tree holds entries newest first, but merging and gap finding need start order.
  QMCacheFileListSort(out);
  return !out.IsEmpty();
}

bool QMCacheManager::GetCacheFile(const QMCacheID& id, QMCacheFile& out) {
  QMCacheFileList all;
  CopyList(id.clipState.text, all);
  for (const QMCacheFile& entry : all) {
    if (entry.id.type == id.type && entry.id.clipState == id.clipState && entry.id.width == id.width &&
        entry.id.height == id.height && DoesCacheFileExistOnDisk(entry)) {
      // The list runs newest first, so the first match is the newest. Without a match, out stays
      // as it was.
      out = entry;
      return true;
    }
  }
  return false;
}

// Adds to out without clearing it, and does not test the disk, so entries whose files are gone are
// listed too. State texts without an entry of the type get no node.
void QMCacheManager::GetCacheFiles(int type, QMCacheFileTree& out) {
  {
    LLockObjectScope scope(lock_);
    for (const auto& node : tree_) {
      auto* list = new QMCacheFileList;
      for (const QMCacheFile& entry : *node.value) {
        if (entry.id.type == type) list->AddBottom(new QMCacheFile(entry));
      }
      if (list->IsEmpty()) {
        delete list;
      } else {
        out.Add(node.key, list);
      }
    }
  }
  for (const auto& node : out) QMCacheFileListSort(*node.value);
}

bool QMCacheManager::IsPositionCached(const QMCacheID& id, int position) {
  QMCacheFileList list;
  GetCacheFiles(id, list, true);
  return IsPositionCached(list, position);
}

bool QMCacheManager::IsPositionCached(const QMCacheFileList& list, int position) {
  return GetCacheFileAtPosition(list, position) != nullptr;
}

const QMCacheFile* QMCacheManager::GetCacheFileAtPosition(const QMCacheFileList& list, int position) {
  for (const QMCacheFile& entry : list) {
    if (entry.GetStart() <= position && position < entry.GetEnd()) return &entry;
  }
  return nullptr;
}

// Grows run over each following entry that starts at or before its end. [0, 1500) and [1000, 2000)
// become [0, 2000); an entry lying inside the run is deleted without shortening it. Delete moves
// the iterator on.
void QMCacheManager::MergeCacheFiles(QMCacheFileList& list) {
  LListIterator<QMCacheFile> run(list);
  if (!run.IsValid()) return;
  LListIterator<QMCacheFile> at(run.Get());
  at.Next();
  while (at.IsValid()) {
    if (at->GetStart() <= run->GetEnd()) {
      if (at->GetEnd() > run->GetEnd()) run->id.clipState.out = at->GetEnd();
      list.Delete(at);
    } else {
      run.Set(at.Get());
      at.Next();
    }
  }
}

// Merges a copy, since merging deletes entries. One run must hold the whole range: [0, 1000) and
// [1000, 2000) cover 0 to 2000, but with 1500 as the second start no run does.
bool QMCacheManager::IsRegionCached(const QMCacheFileList& list, int start, int end) {
  QMCacheFileList runs;
  LListAppendCopy(runs, list);
  MergeCacheFiles(runs);
  for (const QMCacheFile& run : runs) {
    if (run.GetStart() <= start && run.GetEnd() >= end) return true;
  }
  return false;
}

bool QMCacheManager::GetUncachedRegions(const QMCacheID& id, QMCacheFileList& out, bool targetLength) {
  out.Clear();
  QMCacheFileList entries;
  auto addRegion = [&](int start, int end) {
    auto* region = new QMCacheFile;
    region->id = id;
    region->id.clipState.in = start;
    region->id.clipState.out = end;
    out.AddBottom(region);
  };
  if (!GetCacheFiles(id, entries, true)) {
    addRegion(id.GetStart(), id.GetEnd());
    return true;
  }
  int cursor = 0;
  for (const QMCacheFile& entry : entries) {
    if (cursor < entry.GetStart()) addRegion(cursor, entry.GetStart());
    // An entry [0, 500) with target length 3000 covers up to 3000 with the flag, so that a caller
    // does not plan work already under way; without it, up to 500.
    const int covered = targetLength ? entry.GetStart() + entry.targetLength : entry.GetEnd();
    // The cursor only moves forward, so a short entry inside a longer one opens no false gap.
    if (covered > cursor) cursor = covered;
  }
  if (cursor < id.GetEnd()) addRegion(cursor, id.GetEnd());
  return !out.IsEmpty();
}

bool QMCacheManager::IsFullyCached(const QMCacheID& id) {
  QMCacheFileList regions;
  return !GetUncachedRegions(id, regions, false);
}

// Trims the list's entries to the range: for 400 to 2500, [0, 500) becomes [400, 500). Their files
// still hold the full range, so this is meant for copies, not for the index's own lists.
void QMCacheManager::RemoveCacheFilesOutsideOfRegion(QMCacheFileList& list, int start, int end) {
  for (LListIterator<QMCacheFile> at(list); at.IsValid();) {
    if (at->GetEnd() <= start || at->GetStart() >= end) {
      list.Delete(at);
      continue;
    }
    if (at->id.clipState.in < start) at->id.clipState.in = start;
    if (at->id.clipState.out > end) at->id.clipState.out = end;
    at.Next();
  }
}

bool QMCacheManager::IsSoundCached(const char* mediaPath) {
  // Asked on every paint of a sound clip until its cache is there.
  QMCacheID id(0, 0);
  id.type = kQMCacheTypeSoundData;
  // The fingerprint serves as the state text, so a media file whose size or modification time
  // changed no longer finds its old entry.
  AppendFingerprint(id.clipState.text, mediaPath);
  QMCacheFile found;
  return GetCacheFile(id, found);
}

// Only video gets a second file, the index file. The entry is not in the tree until AddCacheFile
// is called, and its target length is left to the caller.
bool QMCacheManager::CreateCacheFile(const QMCacheID& id, QMCacheFile& out) {
  LStringLongTemplate<char> extension;
  LFilePathBuffer path;
  GetFileExtensionForCacheType(id.type, extension, false);
  if (!LFile::GetTempFilePath(cacheFolder_.GetString(), path, extension.GetString())) path[0] = 0;
  out.dataFilePath = path;
  out.indexFilePath = "";
  if (id.type == kQMCacheTypeVideo) {
    GetFileExtensionForCacheType(id.type, extension, true);
    if (!LFile::GetTempFilePath(cacheFolder_.GetString(), path, extension.GetString())) path[0] = 0;
    out.indexFilePath = path;
  }
  out.id.type = id.type;
  out.id.clipState = id.clipState;
  out.id.width = id.width;
  out.id.height = id.height;
  // The index file does not store the speed and loaded entries have 1, so a new entry agrees with
  // its reloaded self.
  if (id.type == kQMCacheTypeVideo) out.id.clipState.speedChange = 1.0;
  return true;
}

// Locks only for the manager's own tree; another tree is the caller's to guard. Lock and Unlock
// are called by hand, so the code between them must not return early.
bool QMCacheManager::AddCacheFile(const QMCacheFile& entry, QMCacheFileTree* tree) {
  const bool own = tree == nullptr;
  if (own) {
    lock_.Lock();
    tree = &tree_;
  }
  bool added = true;
  QMCacheFileList* list = tree->Find(entry.id.clipState.text);
  if (!list) {
    list = new QMCacheFileList;
    tree->Add(entry.id.clipState.text, list);
  }
  for (const QMCacheFile& held : *list) {
    // An equal entry whose files are gone does not block the new one; look-ups pass over it by
    // their disk test.
    if (held == entry && DoesCacheFileExistOnDisk(held)) {
      added = false;
      break;
    }
  }
  if (added) list->AddTop(new QMCacheFile(entry));
  if (own) lock_.Unlock();
  return added;
}

void QMCacheManager::RemoveCacheFile(const QMCacheFile& entry) {
  LLockObjectScope scope(lock_);
  QMCacheFileList* list = tree_.Find(entry.id.clipState.text);
  if (!list) return;
  for (LListIterator<QMCacheFile> at(*list); at.IsValid(); at.Next()) {
    if (*at == entry) {
      list->Delete(at);
      break;
    }
  }
  // Deletes the list as well, so it must not be used after this.
  if (list->IsEmpty()) tree_.Delete(entry.id.clipState.text);
}

// Growing an entry changes its end and never its start. Once the length equals the target length,
// a saved video entry is accepted on loading.
void QMCacheManager::UpdateCacheFileDuration(const QMCacheID& id, int start, int newEnd, int targetLength) {
  LLockObjectScope scope(lock_);
  QMCacheFileList* list = tree_.Find(id.clipState.text);
  if (!list) return;
  for (QMCacheFile& entry : *list) {
    if (entry.id.type == id.type && entry.GetStart() == start) {
      entry.id.clipState.out = newEnd;
      entry.targetLength = targetLength;
      return;
    }
  }
}

// An empty path counts as present, as sound and image entries have no index file.
bool QMCacheManager::DoesCacheFileExistOnDisk(const QMCacheFile& entry) {
  if (!entry.indexFilePath.IsEmpty() && !LFile::TestFileExists(entry.indexFilePath.GetString())) return false;
  if (!entry.dataFilePath.IsEmpty() && !LFile::TestFileExists(entry.dataFilePath.GetString())) return false;
  return true;
}

void QMCacheManager::DeleteCacheFile(const QMCacheFile& entry) {
  if (!entry.dataFilePath.IsEmpty()) unlink(entry.dataFilePath.GetString());
  if (!entry.indexFilePath.IsEmpty()) unlink(entry.indexFilePath.GetString());
}

void QMCacheManager::ClearCache(int type) {
  // Entries leave the index under the lock before their files are deleted outside it, so a later
  // look-up does not find an entry whose files are just going.
  QMCacheFileList removed;
  {
    LLockObjectScope scope(lock_);
    for (auto node = tree_.begin(); node.IsValid();) {
      QMCacheFileList& list = *node.GetValue();
      for (LListIterator<QMCacheFile> at(list); at.IsValid();) {
        if (at->id.type == type) {
          removed.AddBottom(list.Detach(at));
        } else {
          at.Next();
        }
      }
      if (list.IsEmpty()) {
        tree_.Delete(node);
      } else {
        node.Next();
      }
    }
  }
  for (const QMCacheFile& entry : removed) DeleteCacheFile(entry);
}

void QMCacheManager::ClearAllCache() {
  {
    LLockObjectScope scope(lock_);
    tree_.Clear();
  }
  if (!indexFilePath_.IsEmpty()) unlink(indexFilePath_.GetString());
  if (!cacheFolder_.IsEmpty()) LFile::DeleteFolderTree(cacheFolder_.GetString());
}

uint64_t QMCacheManager::GetFolderSizeBytes64(const char* path) {
  uint64_t total = 0;
  LFile::FolderIterator it;
  if (!it.Open(path, "*")) return 0;
  do {
    // Links are not followed: their targets are not counted, and a link to a parent folder cannot
    // cause endless recursion.
    if (it.IsLink()) continue;
    if (it.IsFolder()) {
      LFilePathBuffer inner;
      if (it.GetPath(inner)) total += GetFolderSizeBytes64(inner);
    } else {
      total += it.GetFileSizeBytes64();
    }
  } while (it.Next());
  return total;
}

uint64_t QMCacheManager::GetCacheFileDiskUsage() {
  uint64_t total = 0;
  if (!indexFilePath_.IsEmpty() && LFile::TestFileExists(indexFilePath_.GetString()))
    total += LFile::GetFileSizeBytes64(indexFilePath_.GetString());
  if (!cacheFolder_.IsEmpty()) total += GetFolderSizeBytes64(cacheFolder_.GetString());
  return total;
}

void QMCacheManager::CopyAllCacheFiles(QMCacheFileList& out) {
  out.Clear();
  LLockObjectScope scope(lock_);
  for (const auto& node : tree_) LListAppendCopy(out, *node.value);
}

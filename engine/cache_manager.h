// QMCacheManager: the engine's on-disk render cache. What is computed once and wanted
// again (preview frames of clips, decoded sound and peaks of media files, video file
// indexes, prepared still images) lies in files of one cache folder, listed in one index
// keyed by the render state text; the index is saved to "cache.cmdt" and read back at
// start. Worker threads, previews and views call in at once: the tree changes under one
// lock, and look-ups copy the one list they need so that disk tests run outside it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/cache_file.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/rb_tree.h"
#include "llib/gen/string_long_key.h"
#include "llib/unix/lock_object.h"

// The index tree: one list per state text, newest entry first, all types and sizes mixed.
using QMCacheFileTree = LRBTree<LStringLongKey, QMCacheFileList>;

class QMClearCacheThread;
class QMProcessQueueDataRepository;
class QMProject;

// Appends a copy of every key and list of from to to.
void CacheFileRBTreeCopy(QMCacheFileTree& to, const QMCacheFileTree& from);

class QMCacheManager {
public:
  // The cache folder of QMGetCacheFolder and the index file of
  // QMGetCacheManagerDataFilePath.
  QMCacheManager();
  // A folder and index file of the caller's.
  QMCacheManager(const char* cacheFolder, const char* indexFilePath);
  ~QMCacheManager();
  QMCacheManager(const QMCacheManager&) = delete;
  QMCacheManager& operator=(const QMCacheManager&) = delete;

  // Types other than video and image get size 0: they do not depend on the preview size.
  static void GetCacheID(const QMClipState& state, int type, QMCacheID& id);
  // "&filename=&filesize=&filemodifiedtime=" of a media file; nothing for a file that
  // cannot be opened.
  static void AppendFingerprint(LStringLongTemplate<char>& text, const char* path);

  // Look-ups.
  // The entries of the id's state text of its type and version (and size, for pictures)
  // whose files exist, with the flag only those overlapping the id's range; by start.
  bool GetCacheFiles(const QMCacheID& id, QMCacheFileList& out, bool overlappingOnly);
  // The newest existing entry of exactly the id's type, state and size.
  bool GetCacheFile(const QMCacheID& id, QMCacheFile& out);
  // Every entry of the type, one list per state text (by start).
  void GetCacheFiles(int type, QMCacheFileTree& out);
  bool IsPositionCached(const QMCacheID& id, int position);
  // The gaps of the id's range; with the flag an entry being written covers its whole
  // planned length. One region equal to the id when nothing is cached.
  bool GetUncachedRegions(const QMCacheID& id, QMCacheFileList& out, bool targetLength);
  bool IsFullyCached(const QMCacheID& id);
  bool IsSoundCached(const char* mediaPath);

  static bool IsPositionCached(const QMCacheFileList& list, int position);
  static const QMCacheFile* GetCacheFileAtPosition(const QMCacheFileList& list, int position);
  // The list must be in start order. Touching or overlapping entries join; gaps never do.
  static bool IsRegionCached(const QMCacheFileList& list, int start, int end);
  static void MergeCacheFiles(QMCacheFileList& list);
  static void RemoveCacheFilesOutsideOfRegion(QMCacheFileList& list, int start, int end);

  // Entries and files.
  // New empty files in the cache folder; an empty path for one that could not be made.
  bool CreateCacheFile(const QMCacheID& id, QMCacheFile& out);
  // Into the manager's tree (null) or another; false when an equal entry with its files
  // is there already.
  bool AddCacheFile(const QMCacheFile& entry, QMCacheFileTree* tree = nullptr);
  void RemoveCacheFile(const QMCacheFile& entry);
  void UpdateCacheFileDuration(const QMCacheID& id, int start, int newEnd, int targetLength);
  static bool DoesCacheFileExistOnDisk(const QMCacheFile& entry);
  static void DeleteCacheFile(const QMCacheFile& entry);
  void ClearCache(int type);
  void ClearAllCache();
  static uint64_t GetFolderSizeBytes64(const char* path);
  uint64_t GetCacheFileDiskUsage();

  // Copies of every entry of the index.
  void CopyAllCacheFiles(QMCacheFileList& out);

  // Clearing (clear_unused_cache.cpp). Deletes every cache file that no clip of the project
  // uses and nobody holds; the bytes freed (so far, for a stopped run).
  uint64_t ClearUnusedCache(const QMProject& project, LProcessInterface& process);
  uint64_t ClearUnusedCache(const QMProject& project);
  // Starts the size-limit thread, which reads the project from the repository. It ends by
  // itself at a tick that finds "LimitCache" off; when the setting is switched on again,
  // the options call this once more to start it again.
  void StartClearThread(QMProcessQueueDataRepository& repository);
  QMClearCacheThread* GetClearThread() const { return clearThread_.get(); }

  // The index file.
  bool SaveToFile();
  // True for a missing file and for a stop; false, the tree kept, for a damaged one.
  bool LoadFromFile(LProcessInterface& process);

  const char* GetCacheFolder() const { return cacheFolder_.GetString(); }
  const char* GetIndexFilePath() const { return indexFilePath_.GetString(); }

private:
  // A copy of the list of one state text.
  void CopyList(const LStringLongTemplate<char>& text, QMCacheFileList& out);

  LStringLongTemplate<char> cacheFolder_;
  LStringLongTemplate<char> indexFilePath_;
  LLockObject lock_;
  QMCacheFileTree tree_;
  std::unique_ptr<QMClearCacheThread> clearThread_;
};

// The render cache's records: the cache types and their file names, QMCacheID (what an
// entry is wanted for: a render state, a type and, for pictures, a size) and
// QMCacheFile (one entry of the index: the range its files hold and their paths).
#pragma once

#include <cstdint>

#include "llib/effects/clip_state.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

enum : int {
  kQMCacheTypeVideoFileIndex = 2,
  kQMCacheTypeSoundData = 4,
  kQMCacheTypeSoundPeaks = 5,
  kQMCacheTypeVideo = 6,
  kQMCacheTypeImage = 7,
};

// "videoFileIndex", "soundData", "soundPeaks", "video", "image"; "unknown" otherwise.
const char* GetCacheTypeName(int type);
// ".<name>.cache", with ".INDEX" before ".cache" for the index file of a video entry.
void GetFileExtensionForCacheType(int type, LStringLongTemplate<char>& out, bool indexFile);
// 1 for types 2, 4, 5 and 7, 5 for type 6, -1 otherwise.
int QMGetCurrentCacheFileVersion(int type);
// Only pictures depend on the preview size.
inline bool QMCacheTypeHasSize(int type) { return type == kQMCacheTypeVideo || type == kQMCacheTypeImage; }

class QMCacheID {
public:
  // The preview size of the moment.
  QMCacheID();
  // A size of its own, without reading the preview size's settings.
  QMCacheID(int width, int height) : width(width), height(height) {}

  int GetStart() const { return clipState.in; }
  int GetEnd() const { return clipState.out; }
  // The version, with -1 read as the type's current one.
  int GetEffectiveFileVersion() const;

  QMClipState clipState;
  int type = -1;
  int width = 0;
  int height = 0;
  int fileVersion = -1;
};

class QMCacheFile : public LListable {
public:
  QMCacheFile() = default;
  QMCacheFile(const QMCacheFile& other) = default;
  // Leaves the file version as it is.
  QMCacheFile& operator=(const QMCacheFile& other);

  // Type, clip state, size and both paths.
  bool operator==(const QMCacheFile& other) const;
  // By start position, for the list sorts.
  bool operator<(const QMCacheFile& other) const { return id.GetStart() < other.id.GetStart(); }

  int GetStart() const { return id.GetStart(); }
  int GetEnd() const { return id.GetEnd(); }

  int targetLength = 0;
  QMCacheID id;
  LStringLongTemplate<char> indexFilePath;
  LStringLongTemplate<char> dataFilePath;
};

using QMCacheFileList = LList<QMCacheFile>;

// Ascending by start; equal starts keep their order.
void QMCacheFileListSort(QMCacheFileList& list);

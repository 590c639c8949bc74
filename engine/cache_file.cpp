/*
 * Ties a cache entry to its type's file names and file version, and defines copying, equality and
 * order of entries. An id with file version -1 stands for its type's current version, so raising a
 * number in QMGetCurrentCacheFileVersion makes GetCacheFiles pass over entries stored with the
 * earlier one.
 */
#include "engine/cache_file.h"

#include "llib/sys/product_preferences.h"

const char* GetCacheTypeName(int type) {
  switch (type) {
    case kQMCacheTypeVideoFileIndex: return "videoFileIndex";
    case kQMCacheTypeSoundData: return "soundData";
    case kQMCacheTypeSoundPeaks: return "soundPeaks";
    case kQMCacheTypeVideo: return "video";
    case kQMCacheTypeImage: return "image";
    default: return "unknown";
  }
}

// The flag counts only for video: type 6 gives ".video.INDEX.cache" with it and ".video.cache"
// without, while type 7 gives ".image.cache" either way.
void GetFileExtensionForCacheType(int type, LStringLongTemplate<char>& out, bool indexFile) {
  out.sprintf(".%s%s.cache", GetCacheTypeName(type), indexFile && type == kQMCacheTypeVideo ? ".INDEX" : "");
}

int QMGetCurrentCacheFileVersion(int type) {
  switch (type) {
    case kQMCacheTypeVideoFileIndex:
    case kQMCacheTypeSoundData:
    case kQMCacheTypeSoundPeaks:
    case kQMCacheTypeImage: return 1;
    case kQMCacheTypeVideo: return 5;
    default: return -1;
  }
}

QMCacheID::QMCacheID() { QMGetPreviewResolution(width, height); }

int QMCacheID::GetEffectiveFileVersion() const {
  return fileVersion == -1 ? QMGetCurrentCacheFileVersion(type) : fileVersion;
}

QMCacheFile& QMCacheFile::operator=(const QMCacheFile& other) {
  if (this == &other) return *this;
  // Kept aside because assigning the id brings the other's version along. The copy constructor
  // does take the version over, so copying and assigning differ here.
  const int version = id.fileVersion;
  id = other.id;
  id.fileVersion = version;
  targetLength = other.targetLength;
  indexFilePath = other.indexFilePath;
  dataFilePath = other.dataFilePath;
  return *this;
}

// File version and target length do not count.
bool QMCacheFile::operator==(const QMCacheFile& other) const {
  return id.type == other.id.type && id.clipState == other.id.clipState && id.width == other.id.width &&
         id.height == other.id.height && indexFilePath.Equals(other.indexFilePath) &&
         dataFilePath.Equals(other.dataFilePath);
}

void QMCacheFileListSort(QMCacheFileList& list) {
  list.Sort([](const QMCacheFile& a, const QMCacheFile& b) { return a.GetStart() < b.GetStart(); });
}

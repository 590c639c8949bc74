/*
 * Copies import results so that they outlive their job: a file record gets a thumbnail buffer of
 * its own, and merging two jobs appends such copies while joining the clip handles, counts and
 * last clip.
 */
#include "project/media_import.h"

#include <cstring>
#include <vector>

QMAddedMediaFileInfo::QMAddedMediaFileInfo(const QMAddedMediaFileInfo& other)
    : LListable(other), clipHandle(other.clipHandle), linkedClipHandle(other.linkedClipHandle) {
  std::memcpy(path, other.path, sizeof path);
  // Without a source thumbnail, or when the allocation fails, the copy simply has none.
  if (other.thumbnail.IsValid()) {
    thumbnail.AllocateNewBuffer(other.thumbnail.GetFormat());
    if (thumbnail.IsValid()) LImageBufferCopy(thumbnail, other.thumbnail);
  }
}

QMProcessMediaFilesBase& QMProcessMediaFilesBase::operator<<(const QMProcessMediaFilesBase& other) {
  for (const QMAddedMediaFileInfo& file : other.addedFiles) addedFiles.AddBottom(new QMAddedMediaFileInfo(file));
  // The other's clips are the newer ones: they go on top in their own order.
  std::vector<uint32_t> handles;
  for (const QMHandle& node : other.added) handles.push_back(node.handle);
  // AddHandle puts each handle on top, hence the reverse walk: merging 9, 8 into 5, 4 adds 8, then
  // 9, and gives 9, 8, 5, 4.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) added.AddHandle(*it);
  count += other.count;
  // Kind 0 means the other job added no clip, so the last clip known here stays.
  if (other.lastType != 0) {
    lastAdded = other.lastAdded;
    lastType = other.lastType;
  }
  return *this;
}

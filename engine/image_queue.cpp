/*
 * Handles one image job: copies a still file into the render cache and files the copy only after
 * it has decoded. Process first looks for an entry under the id from GetCacheID and stops early
 * when its data file can be opened. Otherwise it creates an entry, renames and fills its data
 * file, and tests the copy through QMImageVideoSourceBase. The index is extended and saved last,
 * after each of these steps has succeeded.
 */
#include "engine/image_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "engine/image_video_source_base.h"
#include "llib/effects/clip_state.h"
#include "llib/media/preview_format.h"
#include "llib/unix/file.h"

namespace {

bool IsReadable(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

bool QMQueueItemImage::operator==(const QMQueueItemImage& other) const {
  // The same path queued for two cache managers counts as two jobs, since each manager needs its
  // own copy.
  return std::strcmp(path.GetString(), other.path.GetString()) == 0 && cacheManager == other.cacheManager;
}

void QMQueueItemImage::GetCacheID(QMCacheID& id) const {
  QMClipState state;
  state.text = path.GetString();
  QMCacheManager::GetCacheID(state, kQMCacheTypeImage, id);
}

LProcessResult Process(LProcessInterface& process, const QMQueueItemImage& item, const QMProcessQueueDataRepository&) {
  process.SetStatus(item.path.GetString(), 0);
  QMCacheID id;
  item.GetCacheID(id);
  QMCacheFile file;
  // Being listed in the index is not enough: when the data file can no longer be opened, the image
  // is copied again.
  if (item.cacheManager->GetCacheFile(id, file) && IsReadable(file.dataFilePath.GetString()))
    return kLProcessCompleted;
  if (!item.cacheManager->CreateCacheFile(id, file) || file.dataFilePath.GetString()[0] == 0) return kLProcessFailed;
  // The still loader picks its codec by the extension: the copy keeps the image's.
  LFilePathBuffer extension, renamed;
  LFile::_GetFileExtensionFromPath(extension, item.path.GetString());
  if (!LFile::_ApplyNewFileExtension(renamed, file.dataFilePath.GetString(), extension)) {
    QMCacheManager::DeleteCacheFile(file);
    return kLProcessFailed;
  }
  ::unlink(file.dataFilePath.GetString());
  // From here the entry names the renamed copy, so the later delete and add calls act on that
  // file.
  file.dataFilePath = static_cast<const char*>(renamed);
  const char* copy = file.dataFilePath.GetString();
  if (LFile::TestFileExists(copy)) return kLProcessFailed;
  if (!LFile::CopyFile(item.path.GetString(), copy)) {
    QMCacheManager::DeleteCacheFile(file);
    return kLProcessFailed;
  }
  LVideoFormat format;
  QMGetPreviewFormat(format, 0);
  QMImageVideoSourceBase proof(item.cacheManager, copy, format, 3000, stereoformat_t(-1), stereoformat_t(-1), false, 0,
                               LAspectRatio(), LAspectRatio(), false, false);
  LImageBuffer decoded;
  // The constructor has already tried to prepare the picture. With load off, this call succeeds on
  // a stored entry of the right size, or else prepares the picture once more.
  if (proof.Error() || !proof.GetImageBufferFromCache(decoded, false)) {
    QMCacheManager::DeleteCacheFile(file);
    return kLProcessFailed;
  }
  item.cacheManager->AddCacheFile(file);
  item.cacheManager->SaveToFile();
  return kLProcessCompleted;
}

/*
 * Walks a drag's file paths, copying each usable one into path_; the constructor already steps to
 * the first.
 */
#include "llib/gui/dropped_file_data.h"

#include <cstring>

#include "llib/sys/sandbox_bookmarks.h"

LDroppedFilesIterator::LDroppedFilesIterator(const LDroppedFileData& data)
    : data_(data), count_(uint32_t(data.drag->GetFilePaths().size())) {
  Next();
}

void LDroppedFilesIterator::Next() {
  const auto& paths = data_.drag->GetFilePaths();
  path_[0] = 0;
  while (index_ < count_) {
    const std::string& path = paths[index_++];
    if (path.empty() || path.size() >= sizeof(path_)) continue;
    std::memcpy(path_, path.c_str(), path.size() + 1);
    LSandboxBookmarkManager::AddFilePath(path_, false, false, nullptr);
    return;
  }
  // The last path leaves index_ equal to count_, so the end needs one more: 1 against 0 for an
  // empty drag.
  index_ = count_ + 1;
}

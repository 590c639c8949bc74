#include "llib/sys/sandbox_document_bookmarks.h"

#include <strings.h>

#include "llib/sys/sandbox_bookmarks.h"
#include "llib/unix/file.h"

LSandboxDocumentBookmarkManager::LSandboxDocumentBookmarkManager(int slots)
    : documents_(size_t(slots > 0 ? slots : 0)) {}

bool LSandboxDocumentBookmarkManager::SetDocument(const char* path, int slot) {
  if (!path || slot < 0 || slot >= GetSlotCount()) return false;
  Document& document = documents_[size_t(slot)];
  long created = 0;
  if (!LFile::GetFileCreateTime(created, path)) created = 0;
  // A file made anew at the same path (saved again after going to the wastebasket) is
  // another document; the same file is no change.
  if (!document.path.empty() && strcasecmp(document.path.c_str(), path) == 0 && document.created == created)
    return false;
  document.path = path;
  document.created = created;
  return true;
}

bool LSandboxDocumentBookmarkManager::HasDocument(int slot) const {
  return slot >= 0 && slot < GetSlotCount() && !documents_[size_t(slot)].path.empty();
}

const char* LSandboxDocumentBookmarkManager::GetDocument(int slot) const {
  return slot >= 0 && slot < GetSlotCount() ? documents_[size_t(slot)].path.c_str() : "";
}

void LSandboxDocumentBookmarkManager::AddFile(const char* path) {
  if (!path || !*path || files_.count(path) != 0) return;
  files_[path] = true;
  // The process's grant of the file lives while a project refers to it.
  LSandboxBookmarkManager::Retain(path);
}

void LSandboxDocumentBookmarkManager::DeleteAllFiles(bool stopAccess) {
  // Each file goes back to the process's grants, which forget it once no project holds it.
  for (const auto& file : files_) {
    if (stopAccess)
      LSandboxBookmarkManager::StopAccessingSecurityScopedResource(file.first.c_str());
    else
      LSandboxBookmarkManager::AddFilePath(file.first.c_str(), false, false, nullptr);
    LSandboxBookmarkManager::Release(file.first.c_str());
  }
  files_.clear();
}

void LSandboxDocumentBookmarkManager::EnableAllFiles(bool enable) {
  for (auto& file : files_) file.second = enable;
}

bool LSandboxDocumentBookmarkManager::EnableFile(const char* path, bool enable) {
  if (!path) return false;
  auto found = files_.find(path);
  if (found == files_.end()) return false;
  found->second = enable;
  return true;
}

bool LSandboxDocumentBookmarkManager::IsFileRecorded(const char* path) const {
  return path && files_.count(path) != 0;
}

bool LSandboxDocumentBookmarkManager::IsFileEnabled(const char* path) const {
  if (!path) return false;
  auto found = files_.find(path);
  return found != files_.end() && found->second;
}

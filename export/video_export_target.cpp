#include "export/video_export_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool CopyPath(LFilePathBuffer& out, const char* path) {
  if (path == nullptr || path[0] == 0 || strlen(path) >= sizeof out) return false;
  strcpy(out, path);
  return true;
}

// The folder a path lies in; "." for a bare name.
bool ParentFolder(LFilePathBuffer& out, const char* path) {
  if (!LFile::_GetFolderFromPath(out, path)) return false;
  if (out[0] == 0) strcpy(out, ".");
  return true;
}

}  // namespace

bool LVideoExportTarget::PrepareFile(const char* target) {
  Discard();
  folder_ = false;
  LFilePathBuffer parent, extension;
  if (!CopyPath(target_, target) || !ParentFolder(parent, target) ||
      !LFile::_GetFileExtensionFromPath(extension, target) || !LFile::GetTempFilePath(parent, work_, extension)) {
    work_[0] = 0;
    return false;
  }
  return true;
}

bool LVideoExportTarget::PrepareFolder(const char* target) {
  Discard();
  folder_ = true;
  LFilePathBuffer trimmed, parent;
  if (!CopyPath(trimmed, target)) return false;
  // "a/b/" names the folder b, whose parent is a.
  for (size_t n = strlen(trimmed); n > 1 && trimmed[n - 1] == '/'; --n) trimmed[n - 1] = 0;
  if (!CopyPath(target_, trimmed) || !ParentFolder(parent, trimmed) || !MakeWorkFolder(parent)) {
    work_[0] = 0;
    return false;
  }
  return true;
}

bool LVideoExportTarget::MakeWorkFolder(const char* parent) {
  // The name has no dot, so a sink that names its folder after a path without its
  // extension writes into exactly this folder.
  if (!LFile::_MakeFilePath(work_, parent, "0XXXXXX") || mkdtemp(work_) == nullptr) {
    work_[0] = 0;
    return false;
  }
  return true;
}

void LVideoExportTarget::AddCompanion(const char* extension) { companion_ = extension; }

bool LVideoExportTarget::Commit() {
  if (work_[0] == 0) return false;
  if (!folder_) {
    if (!LFile::MoveFile(work_, target_)) return false;
    if (companion_ != nullptr) {
      LFilePathBuffer from, to;
      if (LFile::_ApplyNewFileExtension(from, work_, companion_) && LFile::IsFile(from) &&
          (!LFile::_ApplyNewFileExtension(to, target_, companion_) || !LFile::MoveFile(from, to))) {
        unlink(from);
        work_[0] = 0;
        return false;
      }
    }
    work_[0] = 0;
    return true;
  }
  if (!LFile::IsFolder(target_)) LFile::CreateFolderTree(target_);
  if (!LFile::IsFolder(target_)) return false;
  // Names first: the folder is not changed under its own iteration.
  std::vector<std::string> names;
  LFile::FolderIterator files;
  if (files.Open(work_, "*")) {
    do names.emplace_back(files.GetName());
    while (files.Next());
  }
  files.Close();
  bool moved = true;
  for (const std::string& name : names) {
    LFilePathBuffer from, to;
    moved = LFile::_MakeFilePath(from, work_, name.c_str()) && LFile::_MakeFilePath(to, target_, name.c_str()) &&
            LFile::MoveFile(from, to);
    if (!moved) break;
  }
  if (!moved) return false;
  LFile::DeleteFolderTree(work_);
  work_[0] = 0;
  return true;
}

void LVideoExportTarget::Discard() {
  if (work_[0] == 0) return;
  if (folder_) {
    LFile::DeleteFolderTree(work_);
  } else {
    unlink(work_);
    LFilePathBuffer companion;
    if (companion_ != nullptr && LFile::_ApplyNewFileExtension(companion, work_, companion_)) unlink(companion);
  }
  work_[0] = 0;
}

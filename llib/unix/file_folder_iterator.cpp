// Iteration over the entries of one folder.
#include <sys/stat.h>

#include <cstring>

#include "llib/unix/file.h"

namespace {

// Compares only the first 8 characters, so "__MACOSX_old" is hidden too, as are "." and "..".
bool IsHiddenName(const char* name) { return name[0] == '.' || strncmp(name, "__MACOSX", 8) == 0; }

}  // namespace

bool LFile::FolderIterator::OpenStream(const char* folder, const char* pattern) {
  Close();
  // Joining to an empty folder serves as a bounded copy: a folder or pattern too long for its
  // buffer is refused.
  if (!LFile::IsFolder(folder) || !_MakeFilePath(folder_, "", folder) || !_MakeFilePath(pattern_, "", pattern)) return false;
  stream_ = opendir(folder_);
  if (!stream_) return false;
  // Moves to the first match, so an open iterator already stands on an entry and callers read it
  // before calling Next. Without a match, Next has closed the stream again.
  return Next();
}

bool LFile::FolderIterator::Open(const char* folder, const char* pattern) { return OpenStream(folder, pattern); }

bool LFile::FolderIterator::Open(const char* path) {
  if (LFile::IsFile(path)) {
    LFilePathBuffer folder, name;
    if (!_GetFolderFromPath(folder, path) || !_GetFileFromPath(name, path)) return false;
    // A bare name such as "a.txt" has an empty folder part, which stands for the current folder.
    return OpenStream(folder[0] ? folder : ".", name);
  }
  return OpenStream(path, "*");
}

// Also works from the constructor: by then the base is built, so Next reaches this class's
// _Matches.
bool LFile::FolderIteratorAllFiles::Open(const char* folder) { return OpenStream(folder, "*"); }

bool LFile::FolderIterator::Next() {
  if (!stream_) return false;
  // The entry belongs to the stream and holds only until the next read or close.
  while ((entry_ = readdir(stream_)) != nullptr) {
    if (_Matches(entry_->d_name)) return true;
  }
  Close();
  return false;
}

void LFile::FolderIterator::Close() {
  if (stream_) closedir(stream_);
  stream_ = nullptr;
  entry_ = nullptr;
}

bool LFile::FolderIterator::_Matches(const char* name) {
  return !IsHiddenName(name) && IsMatchInsensitive(pattern_, name);
}

bool LFile::FolderIterator::IsFolder() const {
  LFilePathBuffer path;
  return entry_ && GetPath(path) && LFile::IsFolder(path);
}

bool LFile::FolderIterator::IsLink() const {
  LFilePathBuffer path;
  struct stat st;
  // Uses lstat, whereas IsFolder follows links: a link to a folder answers true to both.
  return entry_ && GetPath(path) && lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

uint64_t LFile::FolderIterator::GetFileSizeBytes64() const {
  LFilePathBuffer path;
  return entry_ && GetPath(path) ? LFile::GetFileSizeBytes64(path) : 0;
}

long LFile::FolderIterator::GetFileCreateTime() const {
  LFilePathBuffer path;
  return entry_ && GetPath(path) ? LFile::GetFileCreateTime(path) : 0;
}

bool LFile::FolderIterator::IsDotFolder() const {
  const char* name = GetName();
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

bool LFile::FolderIterator::IsHiddenFolder() const { return IsHiddenName(GetName()); }

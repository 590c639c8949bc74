/*
 * Copies each listed file from one folder tree to the other after two kinds of check. The path's
 * text is tested first; then the folders are resolved on disk, because a link can lead elsewhere
 * even when the text looks plain. A refused path is noted and the run goes on, while a failed copy
 * ends it.
 */
#include "app/backup_files_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "llib/unix/file.h"

namespace {

// The real path of the folder, with a separator at its end; empty when it cannot be found.
std::string RealFolder(const std::string& folder) {
  // Given a null buffer, realpath allocates the result, which must be freed. It fails for a path
  // that does not exist.
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr)
    return {};
  std::string path(real);
  free(real);
  if (path.back() != '/')
    path.push_back('/');
  return path;
}

// The folder must end with a separator, as RealFolder leaves it: "/a/backup2/" does not begin with
// "/a/backup/", though it does begin with "/a/backup".
bool IsInside(const std::string& path, const std::string& folder) {
  const std::string real = RealFolder(path);
  return !real.empty() && !folder.empty() && real.compare(0, folder.size(), folder) == 0;
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool IsLink(const std::string& path) {
  // lstat describes the link itself, where stat would follow it to its target.
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Makes the folders of relative below root one by one, never through a link.
bool MakeFoldersBelow(const std::string& root, const std::string& relative) {
  // For "a/b/c.mov" this makes "a", then "a/b"; the last part is the file's name and is not made.
  for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
    const std::string folder = root + relative.substr(0, slash);
    if (IsLink(folder))
      return false;
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
  }
  return true;
}

}  // namespace

bool QMIsSafeBackupRelativePath(const std::string& relative) {
  if (relative.empty() || relative[0] == '/')
    return false;
  size_t start = 0;
  // The equality lets a trailing slash show up as an empty last part, so "a/" is refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos)
      end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return false;
    start = end + 1;
  }
  return true;
}

bool QMCopyBackupFiles(QMBackupFilesCopy& copy) {
  // Made before it is resolved, since RealFolder finds only what exists.
  LFile::CreateFolderTree(copy.to.c_str());
  const std::string from = RealFolder(copy.from), to = RealFolder(copy.to);
  if (from.empty() || to.empty()) {
    copy.failed = from.empty() ? copy.from : copy.to;
    return false;
  }
  for (const std::string& relative : copy.relativePaths) {
    if (!QMIsSafeBackupRelativePath(relative)) {
      copy.refused.push_back(relative);
      continue;
    }
    const std::string source = from + relative, target = to + relative;
    // A link inside either tree may still lead out of it: the folders are checked as found.
    if (IsLink(source) || !IsInside(FolderPart(source), from) || !MakeFoldersBelow(to, relative) ||
        !IsInside(FolderPart(target), to) || IsLink(target)) {
      copy.refused.push_back(relative);
      continue;
    }
    // Files copied before the failure stay in place.
    if (!LFile::CopyFile(source.c_str(), target.c_str())) {
      copy.failed = relative;
      return false;
    }
  }
  return true;
}

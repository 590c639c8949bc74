/*
 * The start folder is resolved once, and one object then carries the count and the output list
 * through a depth-first recursion. Each level reads its folder whole, sorts the names, takes files
 * at once and keeps sub-folders back until its own files are done. When the count passes the
 * limit, every level returns.
 */
#include "llib/unix/folder_files.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

class Walk {
public:
  Walk(std::string root, size_t limit, std::vector<std::string>* paths)
      : root_(std::move(root)), limit_(limit), paths_(paths) {}

  size_t Run(const std::string& folder) {
    Visit(folder);
    return found_;
  }

private:
  // With limit 2 the walk ends at the third file, so a caller can tell exactly 2 files from more
  // than 2.
  bool Full() const { return found_ > limit_; }

  // Inside the walk's folder, once every link on the way is resolved.
  bool Inside(const char* real) const {
    const size_t n = root_.size();
    // The prefix must end at a slash: for root /a/media, /a/media2/x is outside. Root "/" already
    // ends in one, so there the next character is the name's first letter.
    return std::strncmp(real, root_.c_str(), n) == 0 && (real[n] == '/' || (n == 1 && root_[0] == '/'));
  }

  void Take(const std::string& path) {
    if (paths_ && found_ < limit_) paths_->push_back(path);
    ++found_;
  }

  void Visit(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
    }
    // Closed before the recursion, so a deep tree does not hold one open descriptor per level.
    closedir(dir);
    std::sort(names.begin(), names.end());
    std::vector<std::string> folders;
    for (const std::string& name : names) {
      if (Full()) return;
      const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
      struct stat st = {};
      // lstat reports a link as a link, so a linked folder never gets into folders.
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        folders.push_back(path);
      } else if (S_ISREG(st.st_mode)) {
        Take(path);
      } else if (S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        struct stat target = {};
        if (realpath(path.c_str(), real) && stat(real, &target) == 0 && S_ISREG(target.st_mode) && Inside(real))
          Take(path);
      }
    }
    for (const std::string& sub : folders) {
      if (Full()) return;
      Visit(sub);
    }
  }

  const std::string root_;
  const size_t limit_;
  std::vector<std::string>* paths_;
  size_t found_ = 0;
};

}  // namespace

size_t LListFolderFiles(const char* folder, size_t limit, std::vector<std::string>* paths) {
  char real[PATH_MAX];
  if (!folder || !realpath(folder, real)) return 0;
  struct stat st = {};
  if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  // Listed paths begin with the folder as the caller wrote it; the resolved form serves only the
  // test for links.
  std::string start(folder);
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  return Walk(real, limit, paths).Run(start);
}

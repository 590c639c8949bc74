/*
 * Builds the tree of files and folders for a data disc by walking a folder on this computer. Each
 * node owns its children and points back to its parent without owning it, so dropping the root
 * frees the whole tree. The walk calls itself for each subfolder, passing the node it has just
 * added as the next target.
 */
#include "llib/disc/burn_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

LAbstractBurnFile::LAbstractBurnFile(const char* path, bool folder, LAbstractBurnFile* parent, uint64_t size,
                                     long time, int)
  : path_(path ? path : ""), folder_(folder), parent_(parent), size_(folder ? 0 : size), time_(time) {
  // The name comes from a trimmed copy while path_ keeps its slash: "/a/b/" gives "b". A lone "/"
  // is not trimmed and gives an empty name.
  std::string trimmed = path_;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  name_ = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

LAbstractBurnFile* LAbstractBurnFile::AddSubFile(std::unique_ptr<LAbstractBurnFile> file) {
  if (!folder_ || !file) return nullptr;
  // Replaces whatever parent the constructor was given, so the link matches the real owner.
  file->parent_ = this;
  children_.push_back(std::move(file));
  return children_.back().get();
}

uint64_t LAbstractBurnFile::GetTotalSize() const {
  uint64_t total = size_;
  for (const auto& child : children_) total += child->GetTotalSize();
  return total;
}

LAbstractFileSystem::LAbstractFileSystem(const char* volumeLabel)
  : label_(volumeLabel ? volumeLabel : ""), root_("", true, nullptr, 0, 0) {}

bool LBurnFileAddFolderContent(LAbstractBurnFile& into, const char* folder) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Closed before the recursion, so a deep tree holds one directory handle at a time.
  closedir(dir);
  // readdir promises no order; sorting by bytes makes the tree repeatable, with "B" before "a".
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const std::string& name : names) {
    std::string path = std::string(folder) + "/" + name;
    struct stat st;
    // lstat does not follow links, so a link back to an upper folder cannot make the walk endless.
    // An entry that fails here is skipped without changing the result.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      LAbstractBurnFile* sub =
          into.AddSubFile(std::make_unique<LAbstractBurnFile>(path.c_str(), true, &into, 0, st.st_mtime));
      // The call stands before "&& ok" so that an earlier failure does not short-circuit it and
      // leave later folders empty.
      ok = LBurnFileAddFolderContent(*sub, path.c_str()) && ok;
    } else if (S_ISREG(st.st_mode)) {
      into.AddSubFile(std::make_unique<LAbstractBurnFile>(path.c_str(), false, &into, st.st_size, st.st_mtime));
    }
  }
  return ok;
}

#include "export/video_export_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/atomic_save.h"

namespace {

constexpr size_t kRandomPart = 6;  // the XXXXXX of mkostemps
// Beyond this a hidden name made from the target's would pass the file system's limit.
constexpr size_t kLongestNamedTarget = 200;
constexpr char kNotesFolder[] = "Exports";
constexpr char kNoteExtension[] = ".export";
constexpr char kLockExtension[] = ".export-lock";

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Every work file of an export of target starts so; a random part and the target's
// extension follow.
std::string WorkPrefix(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return name.size() <= kLongestNamedTarget ? "." + name + ".exporting-" : ".qumara-exporting-";
}

// The name up to the end of its random part when it is a work file's of prefix (the
// output or a companion, which differ in their extensions only); empty otherwise.
std::string_view WorkStem(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix) return {};
  for (char c : name.substr(prefix.size(), kRandomPart))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
  if (name.size() > prefix.size() + kRandomPart && name[prefix.size() + kRandomPart] != '.') return {};
  return name.substr(0, prefix.size() + kRandomPart);
}

// A plain file of ours, opened without following a link; -1 otherwise.
int OpenOwnFile(int folder, const char* name, struct stat& st) {
  int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes name when it still is the file fd was opened on.
void UnlinkIfSame(int folder, const char* name, const struct stat& held) {
  struct stat named = {};
  if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    unlinkat(folder, name, 0);
}

// A new file from the pattern (its last suffix bytes kept, the pattern then naming it),
// locked; -1 when none can be made. One that a cleaner took before the lock was held is
// given up for another.
int MakeLockedFile(std::string& pattern, size_t suffix, mode_t mode) {
  const std::string templ = pattern;
  for (int attempt = 0; attempt < 16; ++attempt) {
    pattern = templ;
    int fd = mkostemps(pattern.data(), int(suffix), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st = {};
    if (!TryLock(fd) || fstat(fd, &st) != 0 || st.st_nlink == 0) {
      close(fd);
      continue;
    }
    fchmod(fd, mode);
    return fd;
  }
  return -1;
}

bool CopyPath(LFilePathBuffer& out, const char* path) {
  if (path == nullptr || path[0] == 0 || strlen(path) >= sizeof out) return false;
  strcpy(out, path);
  return true;
}

}  // namespace

bool LVideoExportTarget::FolderOf(LFilePathBuffer& out, const char* path) {
  if (!LFile::_GetFolderFromPath(out, path)) return false;
  if (out[0] == 0) strcpy(out, ".");
  return true;
}

bool LVideoExportTarget::IsDriveNearlyFull() const {
  constexpr uint64_t kFullDiskBytes = uint64_t(512) << 10;
  LFilePathBuffer folder;
  return FolderOf(folder, work_) && LFile::GetDriveFreeSpace(folder) < kFullDiskBytes;
}

bool LVideoExportTarget::PrepareFile(const char* target) {
  Discard();
  folder_ = false;
  LFilePathBuffer parent, extension;
  if (!CopyPath(target_, target) || !FolderOf(parent, target) ||
      !LFile::_GetFileExtensionFromPath(extension, target) || strchr(extension, '/') != nullptr) {
    work_[0] = 0;
    return false;
  }
  LVideoExportRemoveStaleWork(target);
  // The writer locks its output itself, and two opens of one file in a process conflict:
  // the export holds a lock file of the same stem beside it instead, made first so that
  // no cleaner takes the output for a killed export's.
  const std::string stem = std::string(parent) + "/" + WorkPrefix(target) + "XXXXXX";
  for (int attempt = 0; attempt < 16 && work_[0] == 0; ++attempt) {
    std::string lock = stem + kLockExtension;
    if (lock.size() - strlen(kLockExtension) + strlen(extension) >= sizeof work_) break;
    workLock_ = MakeLockedFile(lock, strlen(kLockExtension), 0600);
    if (workLock_ < 0) break;
    const std::string work = lock.substr(0, lock.size() - strlen(kLockExtension)) + extension;
    int fd = open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      lock_ = lock;
      strcpy(work_, work.c_str());
    } else {
      unlink(lock.c_str());
      close(workLock_);
      workLock_ = -1;
    }
  }
  if (work_[0] == 0) return false;
  // The note that lets the next start remove the file should this export be killed; an
  // export goes on without one.
  LFilePathBuffer notes;
  if (LFile::GetUserDataFolderAppSubFolder(kNotesFolder, notes)) {
    std::string note = std::string(notes) + "/XXXXXX" + kNoteExtension;
    noteLock_ = MakeLockedFile(note, strlen(kNoteExtension), 0600);
    if (noteLock_ >= 0) {
      note_ = note;
      // The work file's own name, so that the start can say which file it removed.
      const std::string text = std::string(target_) + "\n" + work_ + "\n";
      if (!platform::sys::WriteAll(noteLock_, text.data(), text.size())) DropNote();
    }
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
  if (!CopyPath(target_, trimmed) || !FolderOf(parent, trimmed) || !MakeWorkFolder(parent)) {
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
        Release();
        return false;
      }
    }
    work_[0] = 0;
    Release();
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
  if (work_[0] != 0) {
    if (folder_) {
      LFile::DeleteFolderTree(work_);
    } else {
      unlink(work_);
      LFilePathBuffer companion;
      if (companion_ != nullptr && LFile::_ApplyNewFileExtension(companion, work_, companion_)) unlink(companion);
    }
    work_[0] = 0;
  }
  Release();
}

void LVideoExportTarget::DropNote() {
  // The note goes while still locked, so that no start takes it for a killed export's.
  if (noteLock_ >= 0) {
    unlink(note_.c_str());
    close(noteLock_);
    noteLock_ = -1;
  }
  note_.clear();
}

void LVideoExportTarget::Release() {
  DropNote();
  // Like the note, the lock file goes while still locked.
  if (workLock_ >= 0) {
    unlink(lock_.c_str());
    close(workLock_);
    workLock_ = -1;
  }
  lock_.clear();
}

void LVideoExportRemoveStaleWork(const char* target) {
  if (target == nullptr || target[0] == 0) return;
  const std::string prefix = WorkPrefix(target);
  DIR* dir = opendir(FolderOfPath(target).c_str());
  if (dir == nullptr) return;
  int folder = dirfd(dir);
  std::map<std::string, std::vector<std::string>> stems;
  while (dirent* entry = readdir(dir)) {
    std::string_view stem = WorkStem(entry->d_name, prefix);
    if (!stem.empty()) stems[std::string(stem)].emplace_back(entry->d_name);
  }
  for (const auto& [stem, names] : stems) {
    // An export still running holds its lock file locked: its output and companions stay.
    struct Held {
      const std::string* name;
      int fd;
      struct stat st;
    };
    std::vector<Held> files;
    bool running = false;
    for (const std::string& name : names) {
      Held file{&name, -1, {}};
      file.fd = OpenOwnFile(folder, name.c_str(), file.st);
      if (file.fd < 0) continue;
      if (!TryLock(file.fd)) running = true;
      files.push_back(file);
    }
    for (const Held& file : files) {
      if (!running) UnlinkIfSame(folder, file.name->c_str(), file.st);
      close(file.fd);
    }
  }
  closedir(dir);
}

std::vector<LVideoExportCutShort> LVideoExportRemoveCutShort(const char* notesFolder) {
  std::vector<LVideoExportCutShort> killed;
  DIR* dir = opendir(notesFolder);
  if (dir == nullptr) return killed;
  int folder = dirfd(dir);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    const size_t n = strlen(kNoteExtension);
    if (name.size() > n && name.substr(name.size() - n) == kNoteExtension) names.emplace_back(name);
  }
  for (const std::string& name : names) {
    struct stat st = {};
    int fd = OpenOwnFile(folder, name.c_str(), st);
    if (fd < 0) continue;
    // A note held locked belongs to an export that runs in another process.
    if (TryLock(fd)) {
      std::string text(2 * sizeof(LFilePathBuffer) + 2, '\0');
      ssize_t got = read(fd, text.data(), text.size());
      text.resize(got > 0 ? size_t(got) : 0);
      // Killed before its note was whole: nothing can be said of it.
      const size_t end = text.find('\n');
      if (end != std::string::npos && end > 0) {
        const std::string target = text.substr(0, end);
        // Killed while writing the second line: the target alone is known.
        const size_t workEnd = text.find('\n', end + 1);
        const std::string work =
            workEnd == std::string::npos ? "" : text.substr(end + 1, workEnd - end - 1);
        LVideoExportRemoveStaleWork(target.c_str());
        killed.push_back({target, work});
      }
      UnlinkIfSame(folder, name.c_str(), st);
    }
    close(fd);
  }
  closedir(dir);
  return killed;
}

std::vector<LVideoExportCutShort> LVideoExportRemoveCutShort() {
  LFilePathBuffer notes;
  if (!LFile::GetUserDataFolderAppSubFolder(kNotesFolder, notes)) return {};
  return LVideoExportRemoveCutShort(notes);
}

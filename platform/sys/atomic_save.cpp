#include "platform/sys/atomic_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

namespace platform::sys {

namespace {

constexpr size_t kRandomPart = 6;  // the XXXXXX of mkostemp
// Beyond this a hidden name made from the target's would pass the file system's limit.
constexpr size_t kLongestNamedTarget = 200;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name of every temporary file of a save of target, less its random part.
std::string TemporaryPrefix(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return name.size() <= kLongestNamedTarget ? "." + name + ".saving-" : ".qumara-saving-";
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix)
    return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A rename lasts only once the folder is on disk too.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

bool MakeFolders(const std::string& folder, mode_t mode) {
  struct stat st = {};
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    if (folder[at - 1] == '/') continue;
    // Failures (a folder made meanwhile, a parent we may not write) show in the last test.
    mkdir(folder.substr(0, at).c_str(), mode);
  }
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const void* data, size_t n) {
  const char* at = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t written = write(fd, at, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    at += written;
    n -= size_t(written);
  }
  return true;
}

std::string SaveTargetOf(const std::string& path) {
  struct stat st = {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char real[PATH_MAX];
  if (realpath(path.c_str(), real)) return real;
  // A link to a file not made yet: its text, taken from the link's own folder.
  char linked[PATH_MAX];
  ssize_t n = readlink(path.c_str(), linked, sizeof linked - 1);
  if (n <= 0) return std::string();
  linked[n] = 0;
  if (linked[0] == '/') return linked;
  return FolderOf(path) + "/" + linked;
}

void RemoveStaleSaveTemporaries(const std::string& target) {
  std::string prefix = TemporaryPrefix(target);
  DIR* dir = opendir(FolderOf(target).c_str());
  if (!dir) return;
  int folder = dirfd(dir);
  uid_t me = geteuid();
  while (dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    int fd =
        openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // Only a plain file of ours that no save holds locked, still under the name it was
    // opened by: a save that renamed it over its target meanwhile leaves no such name.
    struct stat held = {};
    struct stat named = {};
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == me && held.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
      unlinkat(folder, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

bool AtomicSave::Begin(const std::string& target, mode_t mode) {
  Abandon();
  if (target.empty()) return false;
  RemoveStaleSaveTemporaries(target);
  std::string pattern = FolderOf(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = pattern;
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Locked at once. A cleaner that came in before the lock holds it or has removed the
    // file already; either way this one is given up for another.
    int rc;
    do { rc = flock(fd, LOCK_EX | LOCK_NB); } while (rc != 0 && errno == EINTR);
    bool refused = rc != 0 && errno == EWOULDBLOCK;
    struct stat st = {};
    if (refused || fstat(fd, &st) != 0 || st.st_nlink == 0) {
      close(fd);
      continue;
    }
    if (fchmod(fd, mode) != 0) {
      // a file system without modes: the file stays private
    }
    target_ = target;
    temporary_ = std::move(temporary);
    fd_ = fd;
    return true;
  }
  return false;
}

bool AtomicSave::Commit(int* keep) {
  if (fd_ < 0) return false;
  if (fsync(fd_) != 0 || rename(temporary_.c_str(), target_.c_str()) != 0) {
    Abandon();
    return false;
  }
  temporary_.clear();
  flock(fd_, LOCK_UN);
  SyncFolder(FolderOf(target_));
  int fd = std::exchange(fd_, -1);
  if (keep) {
    *keep = fd;
  } else {
    close(fd);
  }
  return true;
}

void AtomicSave::Abandon() {
  // Removed while still locked, so that no cleaner takes it for a dead save's.
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  if (fd_ >= 0) close(std::exchange(fd_, -1));
}

}  // namespace platform::sys

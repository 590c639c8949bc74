// Creating, copying, moving and deleting files and folder trees. Everything is done with
// system calls; links inside trees are handled as links and never followed.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"
#include "platform/sys/atomic_save.h"

namespace {

constexpr mode_t kFolderMode = 0755;
// Deeper trees are refused rather than walked (a link loop made of real folders, or a
// copy that would nest without end).
constexpr int kMaxTreeDepth = 256;

std::string Join(const std::string& folder, const char* name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool CopyBytes(int from, int to) {
  for (;;) {
    // Null offsets make the kernel use and advance the positions of both descriptors. Each round
    // therefore continues where the last one ended, and so does the fallback below if this call
    // stops working midway.
    ssize_t n = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    // These errors mean that the call does not work for this pair of files; others, such as a full
    // disk, end the copy.
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    break;
  }
  // File systems that cannot copy between themselves: plain reads and writes.
  static constexpr size_t kPiece = 1 << 20;
  auto* buffer = static_cast<char*>(malloc(kPiece));
  if (!buffer) return false;
  bool ok = true;
  LFileRef source(from), target(to);
  for (;;) {
    size_t got = source._Read(buffer, kPiece);
    if (got == 0) break;
    if (target._Write(buffer, got) != got) {
      ok = false;
      break;
    }
    if (got < kPiece) break;
  }
  free(buffer);
  return ok;
}

// A new link beside `to`, then renamed over it, so an existing target is replaced whole.
bool CopyLink(const char* from, const char* to) {
  char text[PATH_MAX];
  ssize_t n = readlink(from, text, sizeof text - 1);
  if (n < 0) return false;
  // readlink adds no terminator, which is why one byte was held back above.
  text[n] = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[64];
    snprintf(name, sizeof name, ".qumara-link-%d-%d-%d", static_cast<int>(getpid()), attempt, rand() & 0xFFFF);
    LFilePathBuffer folder, temporary;
    // The temporary link must lie in the target's own folder, because rename cannot cross volumes.
    if (!LFile::_GetFolderFromPath(folder, to)) return false;
    if (!LFile::_MakeFilePath(temporary, folder[0] ? folder : ".", name)) return false;
    if (symlink(text, temporary) == 0) {
      if (rename(temporary, to) == 0) return true;
      unlink(temporary);
      return false;
    }
    // Only a name already taken is worth another attempt, up to 16 in all.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CopyRegularFile(const char* from, const char* to, const struct stat& st) {
  int source = open(from, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (source < 0) return false;
  LAtomicFileWriter target;
  // Bytes go to the writer's descriptor, and Commit is reached only after a complete copy, so a
  // failure leaves an existing target as it was.
  bool ok = target.Open(to) && CopyBytes(source, target.GetDescriptor());
  if (ok) {
    // The copy has the source's permissions (never set-id) and times.
    fchmod(target.GetDescriptor(), st.st_mode & 01777);
    // Set after the last byte is written, since writing would change the modification time again.
    timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(target.GetDescriptor(), times);
    ok = target.Commit();
  }
  close(source);
  return ok;
}

bool IsInside(const char* inner, const char* outer) {
  char a[PATH_MAX], b[PATH_MAX];
  // Resolves links and ".." first, which needs both paths to exist; a path that cannot be resolved
  // counts as not inside.
  if (!realpath(inner, a) || !realpath(outer, b)) return false;
  size_t n = strlen(b);
  // The character after the prefix decides: "/a/bc" is not inside "/a/b", while "/a/b/c" and
  // "/a/b" itself are. The root needs its own case because its one character is already the
  // separator.
  return strncmp(a, b, n) == 0 && (a[n] == '/' || a[n] == 0 || (n == 1 && b[0] == '/'));
}

// Goes on after a failed entry and reports it at the end, so false can mean a partly filled
// target.
bool CopyTree(const std::string& from, const std::string& to, int depth) {
  if (depth > kMaxTreeDepth) return false;
  DIR* folder = opendir(from.c_str());
  if (!folder) return false;
  bool ok = true;
  while (dirent* entry = readdir(folder)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    std::string source = Join(from, entry->d_name), target = Join(to, entry->d_name);
    if (source.size() >= kLFilePathSize || target.size() >= kLFilePathSize) {
      ok = false;
      continue;
    }
    struct stat st;
    // Examines the link itself, so a link to a folder is copied as a link and not entered.
    if (lstat(source.c_str(), &st) != 0) {
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      // A folder already in the target is merged into, not refused.
      if (mkdir(target.c_str(), kFolderMode) != 0 && errno != EEXIST) ok = false;
      else if (!CopyTree(source, target, depth + 1)) ok = false;
    } else if (!LFile::CopyFile(source.c_str(), target.c_str())) {
      ok = false;
    }
  }
  closedir(folder);
  return ok;
}

bool CopyFolder(const char* from, const char* to) {
  if (!LFile::IsFolder(from)) return false;
  if (!LFile::IsFolder(to) && !LFile::CreateFolderTree(to)) return false;
  // Tested after the target is created, because the test needs a path that exists. Copying "/a"
  // into "/a/b" would otherwise keep finding its own output.
  if (IsInside(to, from)) return false;
  return CopyTree(from, to, 0);
}

int RemoveEntry(const char* path, const struct stat*, int type, FTW*) {
  // FTW_DP is a folder whose contents were visited already; FTW_DNR is one that could not be read,
  // which rmdir removes only when it is empty.
  if (type == FTW_DP || type == FTW_DNR)
    rmdir(path);
  else
    unlink(path);
  return 0;  // go on: delete as much as can be deleted
}

// Before deleting: clear the flags that forbid it and let the owner change each folder.
int PrepareEntry(const char* path, const struct stat* st, int type, FTW*) {
  // Opening or changing the mode would act on the link's target, which may lie outside the tree.
  if (type == FTW_SL || type == FTW_SLN) return 0;
  // O_NONBLOCK keeps the open from waiting for a writer when the entry is a named pipe.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) {
      flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
  // Adds to the existing bits: 0550 becomes 0750.
  if (type == FTW_D || type == FTW_DNR) chmod(path, (st->st_mode & 07777) | S_IRWXU);
  return 0;
}

// Files gain reading and writing but not execution, so 0440 becomes 0640; links and other types
// are left alone.
int GrantOwner(const char* path, const struct stat* st, int type, FTW*) {
  if (type == FTW_D)
    chmod(path, (st->st_mode & 07777) | S_IRWXU);
  else if (type == FTW_F)
    chmod(path, (st->st_mode & 07777) | S_IRUSR | S_IWUSR);
  return 0;
}

bool DeleteTree(const char* folder, bool always) {
  if (folder == nullptr || folder[0] == 0) return false;
  struct stat st;
  if (lstat(folder, &st) != 0) return false;
  if (always) {
    // Done before the walk, which could not list a top folder closed to its owner.
    if (S_ISDIR(st.st_mode)) chmod(folder, (st.st_mode & 07777) | S_IRWXU);
    nftw(folder, PrepareEntry, 16, FTW_PHYS);
  }
  // FTW_DEPTH visits contents before their folder, as rmdir needs it empty; 16 limits the
  // descriptors the walk holds open.
  nftw(folder, RemoveEntry, 16, FTW_PHYS | FTW_DEPTH);
  // Judged by whether the path is gone, because the callback ignores single failures.
  return lstat(folder, &st) != 0 && errno == ENOENT;
}

}  // namespace

unsigned LFile::GetFileCreationMask() {
  FILE* status = fopen("/proc/self/status", "re");
  // The value returned when the status file cannot be opened or has no Umask line. The umask call
  // is no substitute: it can only report the mask by setting a new one for the whole process.
  unsigned mask = 022;
  if (status) {
    char line[256];
    while (fgets(line, sizeof line, status)) {
      if (sscanf(line, "Umask: %o", &mask) == 1) break;
    }
    fclose(status);
  }
  return mask & 0777;
}

bool LFile::CreateFolderTree(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  LFilePathBuffer folder;
  if (!_MakeFilePath(folder, "", path)) return false;
  // False for a folder that was there already.
  struct stat st;
  // Anything at the path makes this false, even a file or a dangling link.
  return lstat(folder, &st) != 0 && platform::sys::MakeFolders(folder, kFolderMode);
}

bool LFile::CopyFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return false;
  struct stat st;
  if (lstat(from, &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return CopyLink(from, to);
  if (S_ISDIR(st.st_mode)) return CopyFolder(from, to);
  if (S_ISREG(st.st_mode)) return CopyRegularFile(from, to, st);
  // Pipes, sockets and devices are not copied.
  return false;
}

bool LFile::MoveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return false;
  if (rename(from, to) == 0) return true;
  // Only a move between volumes falls back to copying; other errors leave both paths alone.
  if (errno != EXDEV) return false;
  struct stat st;
  if (lstat(from, &st) != 0) return false;
  // The source is deleted only after every entry was copied, so a partial copy loses nothing.
  if (S_ISDIR(st.st_mode)) return CopyFolder(from, to) && DeleteTree(from, false);
  return CopyFile(from, to) && unlink(from) == 0;
}

bool LFile::RenameFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return false;
  // The kernel checks and renames in one step, so a target that appears meanwhile is not
  // overwritten.
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: test, then rename.
  struct stat st;
  // lstat lets a dangling link count as an existing target.
  if (lstat(to, &st) == 0) return false;
  return rename(from, to) == 0;
}

bool LFile::DeleteFolderTree(const char* folder) { return DeleteTree(folder, false); }

bool LFile::DeleteFolderTreeAlways(const char* folder) { return DeleteTree(folder, true); }

void LFile::CopyFolderFiles(const char* from, const char* to) { CopyFolder(from, to); }

void LFile::SetFolderSecurityAllAccess(const char* path) {
  if (path == nullptr || path[0] == 0) return;
  nftw(path, GrantOwner, 16, FTW_PHYS);
}

bool LFile::LoadFile(const char* path, void* buffer, size_t n) {
  LReadFile file(path);
  // A file shorter than n bytes fails; what follows the first n bytes of a longer one is ignored.
  return file.IsOpen() && file._Read(buffer, n) == n;
}

bool LFile::SaveFile(const char* path, const void* data, size_t n) { return LSaveFileAtomically(path, data, n); }

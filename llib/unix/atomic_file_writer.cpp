#include "llib/unix/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/unix/flock_timed.h"

namespace {

// The folder of a path as the system sees it: only '/' separates.
void FolderOf(const char* path, LFilePathBuffer& out) {
  const char* slash = strrchr(path, '/');
  if (!slash) {
    tstrcpy(out, ".");
  } else if (slash == path) {
    tstrcpy(out, "/");
  } else {
    memcpy(out, path, static_cast<size_t>(slash - path));
    out[slash - path] = 0;
  }
}

// The file a path names once a link in its last place is followed.
bool ResolveTarget(const char* path, LFilePathBuffer& out) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return LFile::_MakeFilePath(out, "", path);
  char real[PATH_MAX];
  if (realpath(path, real)) return LFile::_MakeFilePath(out, "", real);
  // A link to a file not made yet: its text, taken from the link's own folder.
  LFilePathBuffer linked;
  ssize_t n = readlink(path, linked, sizeof linked - 1);
  if (n <= 0) return false;
  linked[n] = 0;
  if (linked[0] == '/') return LFile::_MakeFilePath(out, "", linked);
  LFilePathBuffer folder;
  FolderOf(path, folder);
  return LFile::_MakeFilePath(out, folder, linked);
}

}  // namespace

bool LAtomicFileWriter::Open(const char* path, mode_t mode, unsigned lockWaitMs) {
  Abandon();
  if (path == nullptr || path[0] == 0 || !ResolveTarget(path, target_)) {
    target_[0] = 0;
    return false;
  }
  mode_ = mode;

  struct stat existing;
  bool exists = stat(target_, &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return false;
    int fd = open(target_, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      int rc = flocktimed(fd, LOCK_EX, lockWaitMs);
      if (rc != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return false;
      }
      targetLock_ = fd;
    }
  }

  LFilePathBuffer folder, name;
  FolderOf(target_, folder);
  const char* slash = strrchr(target_, '/');
  tstrcpy(name, slash ? slash + 1 : target_);
  // A hidden name beside the target; a long name would pass the file system's limit.
  bool made = strlen(name) <= 200 ? LFile::_MakeFilePath(temporary_, folder, ".", name) &&
                                        LFile::_MakeFilePath(temporary_, "", temporary_, ".XXXXXX")
                                  : LFile::_MakeFilePath(temporary_, folder, ".qumara-save-XXXXXX");
  int fd = made ? mkostemp(temporary_, O_CLOEXEC) : -1;
  if (fd < 0) {
    temporary_[0] = 0;
    Abandon();
    return false;
  }
  mode_t permissions;
  if (exists) {
    permissions = existing.st_mode & 0777;
    if ((mode & 077) == 0) permissions &= 0700;
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      // only the owner's own files keep their group; others become ours
    }
  } else {
    permissions = mode & ~static_cast<mode_t>(LFile::GetFileCreationMask()) & 0777;
  }
  fchmod(fd, permissions);
  Adopt(fd);
  return true;
}

size_t LAtomicFileWriter::_Write(const void* data, size_t n) {
  size_t done = LWriteFileRef::_Write(data, n);
  if (done != n) failed_ = true;
  return done;
}

size_t LAtomicFileWriter::_WriteAt(int64_t position, const void* data, size_t n) {
  size_t done = LWriteFileRef::_WriteAt(position, data, n);
  if (done != n) failed_ = true;
  return done;
}

bool LAtomicFileWriter::Commit() {
  if (!IsOpen() || failed_ || fsync(fd_) != 0 || rename(temporary_, target_) != 0) {
    Abandon();
    return false;
  }
  temporary_[0] = 0;
  // The rename itself lasts only once the folder is on disk too.
  LFilePathBuffer folder;
  FolderOf(target_, folder);
  int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  Abandon();
  return true;
}

void LAtomicFileWriter::Abandon() {
  Close();
  if (temporary_[0] != 0) {
    unlink(temporary_);
    temporary_[0] = 0;
  }
  if (targetLock_ != -1) {
    close(targetLock_);
    targetLock_ = -1;
  }
  failed_ = false;
}

bool LSaveFileAtomically(const char* path, const void* data, size_t n, mode_t mode) {
  LAtomicFileWriter writer;
  if (!writer.Open(path, mode)) return false;
  writer.Write(data, n);
  return writer.Commit();
}

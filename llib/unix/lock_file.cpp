#include "llib/unix/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "llib/gen/text_functions.h"

bool LLockFile::Lock(const char* documentPath) {
  Unlock();
  LFilePathBuffer path;
  if (!LFile::_ApplyNewFileExtension(path, documentPath, ".lck")) return true;
  // Truncated only once the lock is ours, so a refused attempt leaves the holder's file.
  // A lock won on a file that its holder deleted meanwhile counts for nothing: try again.
  // In a shared folder anyone may have put something under the name: a link is never
  // followed, and only a plain file of our own, under no other name, is cut.
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) return true;
    int rc;
    do {
      rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      bool heldElsewhere = errno == EWOULDBLOCK;
      close(fd);
      return !heldElsewhere;
    }
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || lstat(path, &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
      close(fd);
      fd = -1;
      continue;
    }
    if (!S_ISREG(opened.st_mode) || opened.st_uid != geteuid() || opened.st_nlink != 1) {
      close(fd);
      return true;
    }
  }
  if (fd < 0) return true;
  if (ftruncate(fd, 0) != 0) {
    // an empty lock file carries nothing; its lock is what counts
  }
  fd_ = fd;
  tstrcpy(path_, path);
  return true;
}

void LLockFile::Unlock() {
  if (fd_ == -1) return;
  // Deleted while still locked, so nobody takes the lock of a file about to vanish.
  unlink(path_);
  close(fd_);
  fd_ = -1;
  path_[0] = 0;
}

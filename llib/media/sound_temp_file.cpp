/*
 * Takes a number's lock file first and only then looks at the WAVE file of that number, deleting a
 * leftover nobody holds, until both steps succeed for one number or the numbers run out.
 */
#include "llib/media/sound_temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int kMostNumbers = 10000;

// A WAVE file that nobody holds under a lock is gone afterwards.
bool IsFree(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A missing file counts as free; another open failure, such as a symbolic link refused by
  // O_NOFOLLOW, makes the caller try the next number.
  if (fd == -1) return errno == ENOENT;
  bool unheld = flock(fd, LOCK_EX | LOCK_NB) == 0;
  bool gone = unheld && unlink(path) == 0;
  close(fd);
  return gone;
}

}  // namespace

bool LSoundTempFile::Choose(const char* hintPath) {
  path_[0] = 0;
  LFilePathBuffer folder = {};
  if (hintPath && hintPath[0]) LFile::_GetFolderFromPath(folder, hintPath);
  if (!folder[0] || !LFile::IsFolder(folder))
    if (!LFile::GetTempFolder(folder)) return false;
  for (int n = 1; n <= kMostNumbers; ++n) {
    char name[32];
    snprintf(name, sizeof name, "Temp%d", n);
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, folder, name, ".wav")) return false;
    if (lock_.Lock(path) && IsFree(path)) return LFile::_MakeFilePath(path_, "", path);
    lock_.Unlock();
  }
  return false;
}

/*
 * Unlinks a temporary file once its wrapped source is closed, provided the path still leads to the
 * inode opened at construction.
 */
#include "llib/media/wave_delete_when_closed.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LWavSourceDeleteWhenClosed::LWavSourceDeleteWhenClosed(const LSoundSource& inner, const char* path)
    : LSoundSourceBase(inner.GetSampleRate(), inner.GetChannels(), kLSoundMaxSampleMix),
      inner_(inner),
      path_(path ? path : "") {
  SetErrorCode(inner.GetErrorCode());
  if (!path_.empty()) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  // The lock is asked for without waiting and its result is not used, so construction does not
  // block.
  if (fd_ != -1) flock(fd_, LOCK_SH | LOCK_NB);
}

LWavSourceDeleteWhenClosed::~LWavSourceDeleteWhenClosed() {
  inner_.Close();
  if (path_.empty()) return;
  // Only the file this source read: another may have taken the name since.
  struct stat held{}, named{};
  bool same = fd_ == -1 || (fstat(fd_, &held) == 0 && stat(path_.c_str(), &named) == 0 &&
                            held.st_dev == named.st_dev && held.st_ino == named.st_ino);
  // Unlinking precedes the close, so the lock outlasts the name.
  if (same) unlink(path_.c_str());
  if (fd_ != -1) close(fd_);
}

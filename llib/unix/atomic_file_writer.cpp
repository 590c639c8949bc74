/*
 * Opens a save through platform::sys::AtomicSave and lends its descriptor to the LWriteFileRef
 * base, so that the inherited writes land in the temporary file. A write that comes up short sets
 * failed_, and Commit then refuses to replace the target. Commit and Abandon both drop the
 * descriptor and the target's lock, so one writer can be opened again for another save.
 */
#include "llib/unix/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sys/flock_timed.h"

bool LAtomicFileWriter::Open(const char* path, mode_t mode, unsigned lockWaitMs) {
  // The lock of an earlier save has to go first: flock belongs to an open, so a second open of the
  // same file would be refused by this writer's own lock.
  Abandon();
  writeError_ = 0;
  std::string target = path != nullptr && path[0] != 0 ? platform::sys::SaveTargetOf(path) : "";
  if (target.empty() || !LFile::_MakeFilePath(target_, "", target.c_str())) {
    target_[0] = 0;
    return false;
  }

  struct stat existing;
  bool exists = stat(target_, &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return false;
    int fd = open(target_, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      int rc = platform::sys::flocktimed(fd, LOCK_EX, lockWaitMs);
      if (rc != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return false;
      }
      targetLock_ = fd;
    }
  }

  mode_t permissions;
  if (exists) {
    permissions = existing.st_mode & 0777;
    // An existing 0664 saved with mode 0600 becomes 0664 & 0700 = 0600; with mode 0644 the test
    // fails and 0664 stays.
    if ((mode & 077) == 0) permissions &= 0700;
  } else {
    permissions = mode & ~static_cast<mode_t>(LFile::GetFileCreationMask()) & 0777;
  }
  if (!save_.Begin(target_, permissions)) {
    Abandon();
    return false;
  }
  fd_ = save_.GetDescriptor();
  if (exists && fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    // only the owner's own files keep their group; others become ours
  }
  return true;
}

size_t LAtomicFileWriter::_Write(const void* data, size_t n) {
  size_t done = LWriteFileRef::_Write(data, n);
  if (done != n) NoteShortWrite();
  return done;
}

size_t LAtomicFileWriter::_WriteAt(int64_t position, const void* data, size_t n) {
  size_t done = LWriteFileRef::_WriteAt(position, data, n);
  if (done != n) NoteShortWrite();
  return done;
}

void LAtomicFileWriter::NoteShortWrite() {
  if (writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

bool LAtomicFileWriter::Commit() {
  // Worked out before Abandon, which clears failed_ and lets go of the lock, so the lock still
  // covers the replacement.
  bool ok = IsOpen() && !failed_ && save_.Commit();
  Abandon();
  return ok;
}

void LAtomicFileWriter::Abandon() {
  save_.Abandon();
  fd_ = -1;
  if (targetLock_ != -1) {
    close(targetLock_);
    targetLock_ = -1;
  }
  failed_ = false;
}

void LAtomicFileWriter::RemoveKilledSaves(const char* path) {
  const std::string target = path != nullptr && path[0] != 0 ? platform::sys::SaveTargetOf(path) : "";
  if (!target.empty()) platform::sys::RemoveStaleSaveTemporaries(target);
}

bool LSaveFileAtomically(const char* path, const void* data, size_t n, mode_t mode) {
  LAtomicFileWriter writer;
  if (!writer.Open(path, mode)) return false;
  writer.Write(data, n);
  return writer.Commit();
}

// A lock file for a whole document: the document's path with the extension ".lck", held
// open under an exclusive lock while the document is in use and deleted when let go, so a
// second instance of the program sees that the document is open elsewhere.
#pragma once

#include "llib/unix/file.h"

class LLockFile {
public:
  LLockFile() = default;
  ~LLockFile() { Unlock(); }
  LLockFile(const LLockFile&) = delete;
  LLockFile& operator=(const LLockFile&) = delete;

  // Drops a lock file held before, then takes the one of documentPath. False only when
  // another holder has it; when the lock file cannot be made at all (a folder that cannot
  // be written, or a link, another user's file or anything but a plain file under its
  // name, which stays untouched) the answer is true and no lock file is held.
  bool Lock(const char* documentPath);
  // Closes and deletes the lock file held, if any.
  void Unlock();
  bool IsHeld() const { return fd_ != -1; }
  const char* GetPath() const { return path_; }

private:
  int fd_ = -1;
  LFilePathBuffer path_ = {};
};

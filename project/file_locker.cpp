/*
 * Keeps one list entry per path, and the entry's open file carries the lock for as long as the
 * entry lives. LockFile builds its entry first and takes the list lock only to add it. Both
 * unlocking methods move entries out under that lock and let them be destroyed after its release.
 */
#include "project/file_locker.h"

#include <cstring>

#include "llib/gen/owning_ptr.h"

LLockedFileListable::LLockedFileListable(const char* path, bool shared) : path_(path ? path : "") {
  if (shared) {
    sharedFile_.Open(path_.GetString());
  } else {
    file_.Open(path_.GetString());
  }
}

bool LFileLocker::LockFile(const char* path, bool shared) {
  if (!path || !*path) return false;
  // A project names one file in many clips: a file held is not opened again.
  if (IsLocked(path)) return true;
  LPtr<LLockedFileListable> entry(new LLockedFileListable(path, shared));
  if (!entry->IsOpen()) return false;
  {
    LLockObjectScope scope(lock_);
    // Another thread may have added the path since IsLocked let go of the lock, so it is looked
    // for again.
    for (const LLockedFileListable& held : files_) {
      // The older hold stays; the new open closes once the lock is released.
      if (std::strcmp(held.GetPath(), path) == 0) return true;
    }
    files_.AddTop(entry.Detach());
  }
  return true;
}

void LFileLocker::UnlockFile(const char* path) {
  if (!path) return;
  // Declared outside the locked block, so that its destructor closes the file after the list lock
  // is released.
  LPtr<LLockedFileListable> taken;
  {
    LLockObjectScope scope(lock_);
    for (LListIterator<LLockedFileListable> at(files_); at.IsValid(); at.Next()) {
      if (std::strcmp(at->GetPath(), path) == 0) {
        taken.Assign(files_.Detach(at));
        break;
      }
    }
  }
}

void LFileLocker::UnlockAll() {
  LList<LLockedFileListable> taken;
  {
    LLockObjectScope scope(lock_);
    // The nodes move over and leave files_ empty.
    taken.Assign(files_);
  }
}

bool LFileLocker::IsLocked(const char* path) {
  if (!path) return false;
  LLockObjectScope scope(lock_);
  for (const LLockedFileListable& held : files_) {
    if (std::strcmp(held.GetPath(), path) == 0) return true;
  }
  return false;
}

size_t LFileLocker::GetCount() {
  LLockObjectScope scope(lock_);
  return files_.GetCount();
}

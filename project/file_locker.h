// LFileLocker: holds files open, and with them the locks their open carries, for as long
// as the project or the render cache uses them: the project's media files under a shared
// read lock, the cache files either so or with no lock. Two process-wide lockers, for media
// and for cache files, belong to the shared media opener; some cache readers keep their
// own. Called from the main thread and engine workers: the list changes under a lock,
// while files are opened and closed outside it.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/open_file.h"

// One held file: its path and one open, a reading file (shared lock) or a shared reading
// file (no lock).
class LLockedFileListable : public LListable {
public:
  LLockedFileListable(const char* path, bool shared);
  LLockedFileListable(const LLockedFileListable&) = delete;
  LLockedFileListable& operator=(const LLockedFileListable&) = delete;

  bool IsOpen() const { return file_.IsOpen() || sharedFile_.IsOpen(); }
  const char* GetPath() const { return path_.GetString(); }

private:
  // The whole path: a cut one could name another file.
  LStringLongTemplate<char> path_;
  LReadFile file_;
  LSharedReadFile sharedFile_;
};

class LFileLocker {
public:
  LFileLocker() = default;
  ~LFileLocker() = default;
  LFileLocker(const LFileLocker&) = delete;
  LFileLocker& operator=(const LFileLocker&) = delete;

  // Opens the file (with the flag as a shared reading file, else as a reading file) and
  // keeps it; true also when the path is held already (the older open stays, and the file
  // is not opened again). False, with nothing kept, when the file cannot be opened.
  bool LockFile(const char* path, bool shared);
  // Closes the newest hold of the path; nothing for a path not held.
  void UnlockFile(const char* path);
  void UnlockAll();

  bool IsLocked(const char* path);
  size_t GetCount();

private:
  LLockObject lock_;
  LList<LLockedFileListable> files_;
};

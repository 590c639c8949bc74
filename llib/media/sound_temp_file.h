// The temporary WAVE file that the opener of sound files decodes into: "Temp<n>.wav" with
// the smallest free n, in the folder of a hint path when that folder exists, else in the
// per-user caches folder. The number is reserved by the lock file "Temp<n>.lck" while the
// object lives; a number whose WAVE file another holder keeps under a lock is skipped.
#pragma once

#include "llib/unix/file.h"
#include "llib/unix/lock_file.h"

class LSoundTempFile {
public:
  // False when no number could be reserved.
  bool Choose(const char* hintPath);
  const char* GetPath() const { return path_; }
  // Lets go of the number's lock file.
  void Release() { lock_.Unlock(); }

private:
  LLockFile lock_;
  LFilePathBuffer path_ = {};
};

// Paths that clean up after themselves: LFileAutoDeletePath deletes the file at its path
// when it goes (clear the path to keep the file); LFileTempPath starts with a new unique
// empty file in the temporary folder.
#pragma once

#include <unistd.h>

#include "llib/unix/file.h"

class LFileAutoDeletePath {
public:
  explicit LFileAutoDeletePath(const char* path = "") {
    if (!LFile::_MakeFilePath(path_, "", path)) path_[0] = 0;
  }
  ~LFileAutoDeletePath() {
    if (path_[0] != 0) unlink(path_);
  }
  LFileAutoDeletePath(const LFileAutoDeletePath&) = delete;
  LFileAutoDeletePath& operator=(const LFileAutoDeletePath&) = delete;

  const char* GetPath() const { return path_; }
  // Keep the file: the path is cleared.
  void Keep() { path_[0] = 0; }
  LFilePathBuffer& GetBuffer() { return path_; }

protected:
  LFilePathBuffer path_;
};

class LFileTempPath {
public:
  LFileTempPath() { LFile::GetTempFilePath(path_); }
  const char* GetPath() const { return path_; }
  LFilePathBuffer& GetBuffer() { return path_; }

private:
  LFilePathBuffer path_;
};

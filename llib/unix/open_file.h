// Open files: each class owns one descriptor and fixes how its file is opened and which
// BSD advisory lock it holds while open: shared for readers, exclusive for writers, none
// or shared for the shared variants. Locks belong to the open, so two opens in one
// process exclude each other as two processes do. Closing (or destroying) drops the lock.
#pragma once

#include <utility>

#include "llib/unix/file_ref.h"

// Owns the descriptor of a file view; Open of a subclass closes what is still open.
template <class Ref>
class LFileOwner : public Ref {
public:
  LFileOwner() = default;
  explicit LFileOwner(int fd) : Ref(fd) {}
  ~LFileOwner() { Close(); }
  LFileOwner(const LFileOwner&) = delete;
  LFileOwner& operator=(const LFileOwner&) = delete;
  LFileOwner(LFileOwner&& other) noexcept : Ref(std::exchange(other.fd_, -1)) {}
  LFileOwner& operator=(LFileOwner&& other) noexcept {
    if (this != &other) {
      Close();
      this->fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  void Close();
  // Hands the descriptor (and its lock) to the caller.
  int Detach() { return std::exchange(this->fd_, -1); }

protected:
  bool Adopt(int fd) {
    Close();
    this->fd_ = fd;
    return fd != -1;
  }
};

template <class Ref>
void LFileOwner<Ref>::Close() {
  if (this->fd_ != -1) Ref::_Close(std::exchange(this->fd_, -1));
}

// Reading under a shared lock; the timed form waits up to ms for a writer to let go.
class LReadFile : public LFileOwner<LReadFileRef> {
public:
  LReadFile() = default;
  explicit LReadFile(const char* path) { Open(path); }
  LReadFile(const char* path, unsigned ms) { Open(path, ms); }
  bool Open(const char* path) { return Adopt(_OpenRead(path)); }
  bool Open(const char* path, unsigned ms) { return Adopt(_OpenRead(path, ms)); }
};

// Reading and writing under an exclusive lock; created when missing, truncated once the
// lock is held.
class LWriteFile : public LFileOwner<LWriteFileRef> {
public:
  LWriteFile() = default;
  explicit LWriteFile(const char* path) { Open(path); }
  LWriteFile(const char* path, unsigned ms) { Open(path, ms); }
  bool Open(const char* path) { return Adopt(_OpenWrite(path)); }
  bool Open(const char* path, unsigned ms) { return Adopt(_OpenWrite(path, ms)); }
  // The file must not exist yet.
  bool OpenNew(const char* path) { return Adopt(_OpenWriteNew(path)); }
  // Created when missing, kept, positioned at its end.
  bool OpenAppendAlways(const char* path) { return Adopt(_OpenAppendAlways(path)); }
};

class LWriteFileNew : public LWriteFile {
public:
  explicit LWriteFileNew(const char* path) { OpenNew(path); }
};

// Created when missing and positioned at the end once the exclusive lock is held.
class LAppendFile : public LFileOwner<LWriteFileRef> {
public:
  LAppendFile() = default;
  bool Open(const char* path, unsigned ms) { return Adopt(_OpenAppend(path, ms)); }
};

// Reading and writing under an exclusive lock, created when missing, never truncated.
class LReadWriteFile : public LFileOwner<LWriteFileRef> {
public:
  LReadWriteFile() = default;
  explicit LReadWriteFile(const char* path) { Open(path); }
  LReadWriteFile(const char* path, unsigned ms) { Open(path, ms); }
  // Adopts an open descriptor with whatever lock it holds.
  explicit LReadWriteFile(int fd) : LFileOwner<LWriteFileRef>(fd) {}
  bool Open(const char* path) { return Adopt(_OpenReadWrite(path)); }
  bool Open(const char* path, unsigned ms) { return Adopt(_OpenReadWrite(path, ms)); }
};

// Reading without any lock, beside writers.
class LSharedReadFile : public LFileOwner<LReadFileRef> {
public:
  LSharedReadFile() = default;
  explicit LSharedReadFile(const char* path) { Open(path); }
  LSharedReadFile(const char* path, unsigned) { Open(path); }
  bool Open(const char* path) { return Adopt(_OpenReadShared(path)); }
  bool Open(const char* path, unsigned) { return Open(path); }
};

// Reading and writing under a shared lock: created when missing, truncated.
class LSharedWriteFile : public LFileOwner<LWriteFileRef> {
public:
  LSharedWriteFile() = default;
  explicit LSharedWriteFile(const char* path) { Open(path); }
  bool Open(const char* path) { return Adopt(_OpenWriteShared(path)); }
};

// Reading and writing under a shared lock: created when missing, kept.
class LSharedReadWriteFile : public LFileOwner<LWriteFileRef> {
public:
  LSharedReadWriteFile() = default;
  explicit LSharedReadWriteFile(const char* path) { Open(path); }
  bool Open(const char* path) { return Adopt(_OpenReadWriteShared(path)); }
};

// A reading file (shared lock, as LReadFile) with an 8192-byte buffer and 64-bit logical
// positions, for formats read in many small pieces. Large reads bypass the buffer. The
// object keeps track of its descriptor's offset, so positions and short seeks cost no
// system call; read it through Read only.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/unix/open_file.h"

class LReadFileBuffered : public LReadFile {
public:
  static constexpr uint32_t kBufferSize = 8192;

  LReadFileBuffered() = default;
  explicit LReadFileBuffered(const char* path) : LReadFile(path) { Reset(); }
  LReadFileBuffered(const char* path, unsigned ms) : LReadFile(path, ms) { Reset(); }

  bool Open(const char* path) {
    LReadFile::Open(path);
    return Reset();
  }
  bool Open(const char* path, unsigned ms) {
    LReadFile::Open(path, ms);
    return Reset();
  }

  // The bytes delivered; fewer only at the end of the file or on an error.
  size_t Read(void* destination, size_t n) {
    if (n <= kBufferSize && n <= count_ - position_) {
      std::memcpy(destination, buffer_ + position_, n);
      position_ += static_cast<uint32_t>(n);
      return n;
    }
    return ReadSlow(static_cast<unsigned char*>(destination), n);
  }

  // The logical position: the file's less what the buffer holds unread; -1 on error.
  int64_t Tell64();
  bool Seek64(int64_t position);
  bool SeekOffset64(int64_t delta);

private:
  size_t ReadSlow(unsigned char* destination, size_t n);
  void Empty() { position_ = count_ = 0; }
  bool Reset() {
    Empty();
    filePosition_ = IsOpen() ? 0 : -1;
    return IsOpen();
  }

  unsigned char buffer_[kBufferSize];
  uint32_t position_ = 0;
  uint32_t count_ = 0;
  int64_t filePosition_ = -1;  // the descriptor's offset; -1 until asked
};

// A reading file (shared lock, as LReadFile) with an 8192-byte buffer and 64-bit logical
// positions, for formats read in many small pieces. Large reads bypass the buffer.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/unix/open_file.h"

class LReadFileBuffered : public LReadFile {
public:
  static constexpr uint32_t kBufferSize = 8192;

  LReadFileBuffered() = default;
  explicit LReadFileBuffered(const char* path) : LReadFile(path) {}
  LReadFileBuffered(const char* path, unsigned ms) : LReadFile(path, ms) {}

  bool Open(const char* path) {
    Empty();
    return LReadFile::Open(path);
  }
  bool Open(const char* path, unsigned ms) {
    Empty();
    return LReadFile::Open(path, ms);
  }

  // The bytes delivered; fewer only at the end of the file or on an error.
  size_t Read(void* destination, size_t n) {
    if (n <= count_ - position_) {
      std::memcpy(destination, buffer_ + position_, n);
      position_ += static_cast<uint32_t>(n);
      return n;
    }
    return ReadSlow(static_cast<unsigned char*>(destination), n);
  }

  // The logical position: the file's less what the buffer holds unread; -1 on error.
  int64_t Tell64() const;
  bool Seek64(int64_t position);
  bool SeekOffset64(int64_t delta);

private:
  size_t ReadSlow(unsigned char* destination, size_t n);
  void Empty() { position_ = count_ = 0; }

  unsigned char buffer_[kBufferSize];
  uint32_t position_ = 0;
  uint32_t count_ = 0;
};

// The bytes of an MP3 stream in a file: opened shared for reading, with the stretch that
// holds audio frames. Reads stop at the data end, so an ID3v1 tag at the file's end is
// never taken for frame data. Reads go through a buffer: frames are small and walking a
// long file header by header would otherwise cost a system call per header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/unix/open_file.h"

class LMP3ReadFile : public LSharedReadFile {
public:
  // The data end is the file size, less 128 when the file ends in an ID3v1 tag; the
  // position is 0. False when the file cannot be opened or is no plain file.
  bool OpenData(const char* path);
  // The data are the `length` bytes from `start` (cut at the file's end), ID3v1 tag aside;
  // the position is `start`.
  bool OpenData(const char* path, int64_t start, int64_t length);

  // Up to n bytes from the position, never past the data end; the count read.
  size_t ReadData(void* buffer, size_t n);
  int64_t GetPosition() const { return position_; }
  void SetPosition(int64_t position) { position_ = position < 0 ? 0 : position; }
  void Skip(int64_t bytes) { SetPosition(position_ + bytes); }

  int64_t fileSize = 0;
  int64_t dataStart = 0;
  int64_t dataEnd = 0;
  int64_t lameTagPosition = 0;

private:
  static constexpr size_t kBufferBytes = 16384;
  unsigned char buffer_[kBufferBytes];
  int64_t bufferStart_ = 0;
  size_t bufferBytes_ = 0;
  int64_t position_ = 0;
};

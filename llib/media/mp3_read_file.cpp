/*
 * Limits a file to its audio stretch and serves reads from one buffer. The position can be moved
 * freely between reads, since ReadData checks on each pass whether the buffer still covers it.
 */
#include "llib/media/mp3_read_file.h"

#include <algorithm>
#include <cstring>

bool LMP3ReadFile::OpenData(const char* path) { return OpenData(path, 0, INT64_MAX); }

bool LMP3ReadFile::OpenData(const char* path, int64_t start, int64_t length) {
  // Emptying the buffer keeps a reopened object from serving bytes of the previous file.
  bufferBytes_ = 0;
  bufferStart_ = 0;
  lameTagPosition = 0;
  fileSize = dataStart = dataEnd = position_ = 0;
  if (!Open(path) || !IsRegularFile()) return false;
  fileSize = int64_t(GetFileSizeBytes64());
  dataStart = position_ = std::clamp<int64_t>(start, 0, fileSize);
  // Comparing by subtraction avoids overflow when length is INT64_MAX; a negative length gives an
  // empty stretch.
  dataEnd = fileSize - dataStart > length ? dataStart + std::max<int64_t>(length, 0) : fileSize;
  char tag[3];
  if (dataEnd - dataStart >= 128 && _ReadAt(dataEnd - 128, tag, 3) == 3 && std::memcmp(tag, "TAG", 3) == 0)
    dataEnd -= 128;
  return true;
}

size_t LMP3ReadFile::ReadData(void* buffer, size_t n) {
  auto* out = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < n && position_ < dataEnd) {
    if (position_ < bufferStart_ || position_ >= bufferStart_ + int64_t(bufferBytes_)) {
      bufferStart_ = position_;
      size_t want = size_t(std::min<int64_t>(kBufferBytes, dataEnd - position_));
      bufferBytes_ = _ReadAt(position_, buffer_, want);
      // Without this exit a read that yields nothing would repeat forever.
      if (bufferBytes_ == 0) break;
    }
    size_t at = size_t(position_ - bufferStart_);
    size_t take = std::min(n - done, bufferBytes_ - at);
    take = size_t(std::min<int64_t>(int64_t(take), dataEnd - position_));
    std::memcpy(out + done, buffer_ + at, take);
    done += take;
    position_ += int64_t(take);
  }
  return done;
}

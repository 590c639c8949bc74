#include "llib/unix/read_file_buffered.h"

#include <unistd.h>

size_t LReadFileBuffered::ReadSlow(unsigned char* destination, size_t n) {
  size_t done = 0;
  while (done < n) {
    uint32_t held = count_ - position_;
    if (held > 0) {
      size_t take = n - done < held ? n - done : held;
      std::memcpy(destination + done, buffer_ + position_, take);
      position_ += static_cast<uint32_t>(take);
      done += take;
      continue;
    }
    // The buffer must stay a copy of the bytes just before the file position.
    Empty();
    if (n - done > 256) return done + _Read(destination + done, n - done);
    size_t got = _Read(buffer_, kBufferSize);
    if (got == 0) break;
    count_ = static_cast<uint32_t>(got);
  }
  return done;
}

int64_t LReadFileBuffered::Tell64() const {
  int64_t at = LReadFile::Tell64();
  return at < 0 ? at : at - (count_ - position_);
}

bool LReadFileBuffered::Seek64(int64_t position) {
  int64_t at = LReadFile::Tell64();
  if (at >= 0 && position >= 0) return SeekOffset64(position - (at - (count_ - position_)));
  Empty();
  return LReadFile::Seek64(position);
}

bool LReadFileBuffered::SeekOffset64(int64_t delta) {
  // A move within the buffer keeps it: skipping a small chunk costs no system call.
  int64_t ahead = static_cast<int64_t>(count_) - position_;
  if (delta >= -static_cast<int64_t>(position_) && delta <= ahead) {
    position_ = static_cast<uint32_t>(position_ + delta);
    return IsOpen();
  }
  int64_t unread = ahead;
  Empty();
  return LReadFile::SeekOffset64(delta - unread);
}

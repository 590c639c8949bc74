/*
 * Serves reads from the buffer first, then either refills it or reads straight into the caller's
 * memory. filePosition_ follows each read, so the logical position can be worked out without
 * asking the system.
 */
#include "llib/unix/read_file_buffered.h"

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
    // The buffer must stay a copy of the bytes just before the descriptor's offset.
    Empty();
    // The remainder decides, not n: with 100 bytes held, a read of 400 takes the last 300
    // directly, while a read of 300 refills the buffer for its last 200.
    if (n - done > 256) {
      size_t got = _Read(destination + done, n - done);
      if (filePosition_ >= 0) filePosition_ += static_cast<int64_t>(got);
      return done + got;
    }
    size_t got = _Read(buffer_, kBufferSize);
    if (filePosition_ >= 0) filePosition_ += static_cast<int64_t>(got);
    if (got == 0) break;
    count_ = static_cast<uint32_t>(got);
  }
  return done;
}

int64_t LReadFileBuffered::Tell64() {
  if (filePosition_ < 0) filePosition_ = LReadFile::Tell64();
  // After 10 bytes read from a buffer of 100, this is 100 - 90 = 10.
  return filePosition_ < 0 ? -1 : filePosition_ - (count_ - position_);
}

bool LReadFileBuffered::Seek64(int64_t position) {
  int64_t at = Tell64();
  if (at >= 0 && position >= 0) {
    // A move within the buffer keeps it: skipping a small chunk costs no system call.
    int64_t delta = position - at;
    // With 10 of 100 bytes consumed, moves from -10 to +90 stay inside; +90 leaves the buffer used
    // up but still valid.
    if (delta >= -static_cast<int64_t>(position_) && delta <= static_cast<int64_t>(count_ - position_)) {
      position_ = static_cast<uint32_t>(position_ + delta);
      return true;
    }
  }
  Empty();
  bool moved = LReadFile::Seek64(position);
  filePosition_ = moved ? position : -1;
  return moved;
}

bool LReadFileBuffered::SeekOffset64(int64_t delta) {
  int64_t at = Tell64(), to;
  if (at < 0 || __builtin_add_overflow(at, delta, &to)) return false;
  return Seek64(to);
}

#include "llib/unix/file_ref.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/gen/text_writers.h"
#include "platform/sys/flock_timed.h"

using platform::sys::flocktimed;

namespace {

constexpr mode_t kNewFileMode = 0644;

enum class After { kNothing, kTruncate, kSeekEnd };

struct OpenRule {
  int flags;       // access and creation flags
  int lock;        // LOCK_SH, LOCK_EX or 0 for none
  After after;     // done only once the lock is held
  mode_t mode = kNewFileMode;
};

int LockNow(int fd, int operation) {
  int rc;
  do {
    rc = flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Open, lock, then change the file: a file that another holder keeps locked is never
// truncated. Only a refusal by another holder fails the open; a file system without
// locks leaves the file open without one.
int OpenWithRule(const char* path, const OpenRule& rule, bool timed, unsigned ms) {
  if (path == nullptr || path[0] == 0) return -1;
  int flags = rule.flags | O_CLOEXEC;
  if (!timed) flags |= O_NONBLOCK;
  int fd;
  do {
    fd = open(path, flags, rule.mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (rule.lock != 0) {
    int rc = timed ? flocktimed(fd, rule.lock, ms) : LockNow(fd, rule.lock);
    if (rc != 0 && errno == EWOULDBLOCK) {
      close(fd);
      errno = EWOULDBLOCK;
      return -1;
    }
  }
  if (rule.after == After::kTruncate && ftruncate(fd, 0) != 0) {
    // Devices and pipes have nothing to cut; a regular file that keeps its old bytes
    // would be overwritten only in part.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      int saved = errno;
      close(fd);
      errno = saved;
      return -1;
    }
  }
  if (rule.after == After::kSeekEnd) lseek(fd, 0, SEEK_END);
  return fd;
}

const OpenRule kRead{O_RDONLY, LOCK_SH, After::kNothing};
const OpenRule kWrite{O_RDWR | O_CREAT, LOCK_EX, After::kTruncate};
const OpenRule kWriteNew{O_RDWR | O_CREAT | O_EXCL, LOCK_EX, After::kNothing};
const OpenRule kReadWrite{O_RDWR | O_CREAT, LOCK_EX, After::kNothing};
const OpenRule kReadShared{O_RDONLY, 0, After::kNothing};
const OpenRule kWriteShared{O_RDWR | O_CREAT, LOCK_SH, After::kTruncate};
const OpenRule kReadWriteShared{O_RDWR | O_CREAT, LOCK_SH, After::kNothing};
const OpenRule kAppend{O_RDWR | O_CREAT, LOCK_EX, After::kSeekEnd};

// Repeats a transfer until n bytes moved, resuming after interruptions and partial moves;
// the count moved, short only at the end of the file or on an error.
template <typename Move>
size_t Transfer(size_t n, Move move) {
  size_t done = 0;
  while (done < n) {
    ssize_t moved = move(done);
    if (moved > 0)
      done += static_cast<size_t>(moved);
    else if (moved == 0 || errno != EINTR)
      break;
  }
  return done;
}

}  // namespace

int LFileRef::_OpenRead(const char* path) { return OpenWithRule(path, kRead, false, 0); }
int LFileRef::_OpenRead(const char* path, unsigned ms) { return OpenWithRule(path, kRead, true, ms); }
int LFileRef::_OpenWrite(const char* path) { return OpenWithRule(path, kWrite, false, 0); }
int LFileRef::_OpenWrite(const char* path, unsigned ms) { return OpenWithRule(path, kWrite, true, ms); }
int LFileRef::_OpenWriteNew(const char* path) { return OpenWithRule(path, kWriteNew, false, 0); }
int LFileRef::_OpenReadWrite(const char* path) { return OpenWithRule(path, kReadWrite, false, 0); }
int LFileRef::_OpenReadWrite(const char* path, unsigned ms) { return OpenWithRule(path, kReadWrite, true, ms); }
int LFileRef::_OpenReadShared(const char* path) { return OpenWithRule(path, kReadShared, false, 0); }
int LFileRef::_OpenWriteShared(const char* path) { return OpenWithRule(path, kWriteShared, false, 0); }
int LFileRef::_OpenReadWriteShared(const char* path) { return OpenWithRule(path, kReadWriteShared, false, 0); }
int LFileRef::_OpenAppendAlways(const char* path) { return OpenWithRule(path, kAppend, false, 0); }
int LFileRef::_OpenAppend(const char* path, unsigned ms) { return OpenWithRule(path, kAppend, true, ms); }

// Not retried on EINTR: Linux has released the descriptor by then.
void LFileRef::_Close(int fd) {
  if (fd != -1) close(fd);
}

size_t LFileRef::_Read(void* buffer, size_t n) {
  auto* at = static_cast<unsigned char*>(buffer);
  return fd_ == -1 ? 0 : Transfer(n, [&](size_t done) { return read(fd_, at + done, n - done); });
}

size_t LFileRef::_Write(const void* data, size_t n) {
  auto* at = static_cast<const unsigned char*>(data);
  return fd_ == -1 ? 0 : Transfer(n, [&](size_t done) { return write(fd_, at + done, n - done); });
}

size_t LFileRef::_ReadAt(int64_t position, void* buffer, size_t n) {
  auto* at = static_cast<unsigned char*>(buffer);
  if (fd_ == -1 || position < 0) return 0;
  return Transfer(n, [&](size_t done) {
    return pread(fd_, at + done, n - done, position + static_cast<off_t>(done));
  });
}

size_t LFileRef::_WriteAt(int64_t position, const void* data, size_t n) {
  auto* at = static_cast<const unsigned char*>(data);
  if (fd_ == -1 || position < 0) return 0;
  return Transfer(n, [&](size_t done) { return pwrite(fd_, at + done, n - done, position + static_cast<off_t>(done)); });
}

int64_t LFileRef::Tell64() const {
  if (fd_ == -1) return -1;
  return lseek(fd_, 0, SEEK_CUR);
}

bool LFileRef::Seek64(int64_t position) { return fd_ != -1 && lseek(fd_, position, SEEK_SET) >= 0; }
bool LFileRef::SeekOffset64(int64_t delta) { return fd_ != -1 && lseek(fd_, delta, SEEK_CUR) >= 0; }
bool LFileRef::SeekEnd() { return fd_ != -1 && lseek(fd_, 0, SEEK_END) >= 0; }

int LFileRef::Truncate() {
  if (fd_ == -1) return -1;
  off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return -1;
  return ftruncate(fd_, at) == 0 ? 0 : -1;
}

bool LFileRef::Flush() { return fd_ != -1 && fsync(fd_) == 0; }

uint64_t LFileRef::GetFileSizeBytes64() const {
  struct stat st;
  if (fd_ == -1 || fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool LFileRef::IsRegularFile() const {
  struct stat st;
  return fd_ != -1 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

time_t LFileRef::GetFileModifiedTime() const {
  struct stat st;
  if (fd_ == -1 || fstat(fd_, &st) != 0) return 0;
  return st.st_mtime;
}

bool LFileRef::SetFileModifiedTime(time_t seconds) {
  struct stat st;
  if (fd_ == -1 || fstat(fd_, &st) != 0) return false;
  timespec times[2] = {{st.st_atime, 0}, {seconds, 0}};
  return futimens(fd_, times) == 0;
}

template <typename Store>
bool LReadFileRef::ReadLineInto(Store store) {
  bool any = false;
  char c;
  while (ReadByte(c)) {
    if (c == '\r' || c == '\n') {
      char next;
      if (ReadByte(next) && next != (c == '\r' ? '\n' : '\r')) SeekOffset64(-1);
      return true;
    }
    store(c);
    any = true;
  }
  return any;
}

bool LReadFileRef::ReadLine(char* buffer, size_t size) {
  size_t n = 0;
  bool result = ReadLineInto([&](char c) {
    if (n + 1 < size) buffer[n++] = c;
  });
  if (size > 0) buffer[n] = 0;
  return result;
}

bool LReadFileRef::ReadLine(LStringLongTemplate<char>& line) {
  line = "";
  LStringLongTemplateAppender<char> writer(line);
  bool result = ReadLineInto([&](char c) { writer.AddCharacter(c); });
  writer.Terminate();
  return result;
}

bool LWriteFileRef::WriteString(const char* text) {
  size_t n = tstrlen(text);
  return _Write(text, n) == n;
}

size_t LWriteFileRef::WriteLineCRLF(const char* text) {
  WriteString(text);
  return _Write("\r\n", 2);
}

size_t LWriteFileRef::WriteLineLF(const char* text) {
  WriteString(text);
  return _Write("\n", 1);
}


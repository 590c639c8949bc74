/*
 * InitAndTest tries to create the marker. If that works, the file is locked, filled and kept open
 * until Reset; if not, the file already there is probed with a shared lock and, when nobody holds
 * it, read, deleted and compared with the clock. One global instance serves the two free
 * functions.
 */
#include "llib/unix/hang_detector.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "llib/gen/tick_count.h"

namespace {

LHangDetector gLHangDetector;

void PutLittleEndian(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Built byte by byte, so the marker reads the same on a machine of either byte order.
uint32_t GetLittleEndian(const uint8_t* in) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

}  // namespace

bool LHangDetector::GetMarkerPath(LFilePathBuffer& out) {
  char user[256] = "user";
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name[0] != '\0')
    strncpy(user, found->pw_name, sizeof user - 1);
  char name[300];
  snprintf(name, sizeof name, "_qumara_rl_%s", user);
  LFilePathBuffer folder;
  return LFile::GetTempFolder(folder) && LFile::_MakeFilePath(out, folder, name);
}

void LHangDetector::InitAndTest(const std::function<void()>& ask) {
  Reset();
  uint32_t seconds = static_cast<uint32_t>(time(nullptr));
  uint32_t ticks = LGetTickCountMS();
  if (!GetMarkerPath(path_))
    return;
  int fd = open(path_, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return;
    }
    uint8_t bytes[8];
    PutLittleEndian(bytes, seconds);
    PutLittleEndian(bytes + 4, ticks);
    if (write(fd, bytes, sizeof bytes) != sizeof bytes) {
      close(fd);
      unlink(path_);
      path_[0] = '\0';
      return;
    }
    fd_ = fd;
    return;
  }
  LFilePathBuffer stale;
  memcpy(stale, path_, sizeof stale);
  path_[0] = '\0';
  int old = open(stale, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (old < 0)
    return;
  if (flock(old, LOCK_SH | LOCK_NB) != 0) {
    close(old);  // a running program holds it
    return;
  }
  uint8_t bytes[8];
  bool complete = read(old, bytes, sizeof bytes) == sizeof bytes;
  close(old);
  // Deleted before ask runs and whatever its numbers say, so the same run is not asked about
  // twice.
  unlink(stale);
  if (!complete)
    return;
  // A marker of 1000 s and 50000 ticks, read at 1100 s, expects 100 * 1000 + 50000 = 150000 ticks;
  // a count of 150400 is 400 off, so ask runs. The unsigned arithmetic wraps with the tick
  // counter, and the signed difference stays small across the wrap.
  uint32_t expected = (seconds - GetLittleEndian(bytes)) * 1000u + GetLittleEndian(bytes + 4);
  int32_t off = static_cast<int32_t>(ticks - expected);
  if (off > -2000 && off < 2000 && ask)
    ask();
}

void LHangDetector::Reset() {
  if (fd_ >= 0) {
    // Unlinked while still locked, so no other start finds the name with its lock already free.
    unlink(path_);
    close(fd_);
    fd_ = -1;
  }
  path_[0] = '\0';
}

void LDebugHangDetectorInit(const std::function<void()>& ask) { gLHangDetector.InitAndTest(ask); }

void LDebugHangDetectorDestroy() { gLHangDetector.Reset(); }

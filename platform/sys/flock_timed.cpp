#include "platform/sys/flock_timed.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace platform::sys {

namespace {

void SleepMilliseconds(unsigned ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

uint64_t NowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

constexpr uint64_t kLongestWaitMs = 20;

}  // namespace

int flocktimed(int fd, int operation, unsigned ms) {
  // Counted in nanoseconds: whole milliseconds could end the wait up to one early.
  const uint64_t deadline = NowNanoseconds() + uint64_t(ms) * 1000000u;
  uint64_t wait = std::min<uint64_t>(ms / 32 + 1, kLongestWaitMs);
  // Waits vary a little, so that tries never keep step with a holder's own rhythm.
  uint64_t jitter = deadline / 1000000u * 2654435761u;
  for (;;) {
    int rc;
    do { rc = flock(fd, operation | LOCK_NB); } while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno != EWOULDBLOCK) return rc;
    const uint64_t now = NowNanoseconds();
    if (now >= deadline) {
      errno = EWOULDBLOCK;
      return -1;
    }
    jitter = jitter * 6364136223846793005u + 1442695040888963407u;
    const uint64_t step = wait / 2 + 1 + (jitter >> 33) % (wait / 2 + 1);
    const uint64_t left = (deadline - now + 999999u) / 1000000u;
    SleepMilliseconds(static_cast<unsigned>(std::min(step, left)));
    wait = std::min(wait * 2, kLongestWaitMs);
  }
}

}  // namespace platform::sys

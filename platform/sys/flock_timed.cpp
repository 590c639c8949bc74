#include "platform/sys/flock_timed.h"

#include <sys/file.h>

#include <cerrno>
#include <ctime>

namespace platform::sys {

namespace {

void SleepMilliseconds(unsigned ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

}  // namespace

int flocktimed(int fd, int operation, unsigned ms) {
  unsigned long wait = ms / 32 + 1;
  for (;;) {
    int rc;
    do { rc = flock(fd, operation | LOCK_NB); } while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno != EWOULDBLOCK) return rc;
    SleepMilliseconds(static_cast<unsigned>(wait));
    wait *= 2;
    if (wait >= ms) {
      errno = EWOULDBLOCK;
      return -1;
    }
  }
}

}  // namespace platform::sys

/*
 * Retries nanosleep with the remainder it writes into left after each EINTR.
 */
#include "llib/media/sleep.h"

#include <cerrno>
#include <ctime>

void Sleep(uint32_t milliseconds) {
  timespec left{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

#include "llib/gen/tick_count.h"

#include <sys/time.h>

namespace {

uint32_t TickCount(uint32_t roundingMicroseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + (uint64_t(now.tv_usec) + roundingMicroseconds) / 1000);
}

}  // namespace

uint32_t LGetTickCountMS() { return TickCount(0); }

uint32_t LGetTickCountMSAccurate() { return TickCount(500); }

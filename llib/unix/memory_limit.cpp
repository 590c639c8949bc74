/*
 * Reports the limit itself, not what remains of it; the cast is reached only below 0xFFFFFFFF.
 */
#include "llib/unix/memory_limit.h"

#include <sys/resource.h>

uint32_t LMemoryGetFreeHeapSize() {
  rlimit limit;
  if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 0xFFFFFFFFull) {
    return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(limit.rlim_cur);
}

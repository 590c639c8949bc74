/*
 * The soft data-size limit, read afresh at each call.
 */
#include "llib/unix/free_heap_size.h"

#include <sys/resource.h>

uint64_t LMemoryGetFreeHeapSize() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return uint64_t(limit.rlim_cur);
}

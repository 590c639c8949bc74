#include "llib/unix/free_heap_size.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace {

// In a child of its own: a data-size limit would hold the whole test process.
TEST(FreeHeapSizeDeathTest, TheDataSizeLimitComesWholeInSixtyFourBits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        rlimit limit;
        if (getrlimit(RLIMIT_DATA, &limit) != 0) std::_Exit(2);
        if (limit.rlim_cur == RLIM_INFINITY && LMemoryGetFreeHeapSize() != UINT64_MAX)
          std::_Exit(3);
        // More than 32 bits can say, unless the hard limit is lower.
        limit.rlim_cur = std::min<rlim_t>(rlim_t(6) << 30, limit.rlim_max);
        if (setrlimit(RLIMIT_DATA, &limit) != 0) std::_Exit(4);
        std::_Exit(LMemoryGetFreeHeapSize() == uint64_t(limit.rlim_cur) ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

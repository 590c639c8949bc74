#include "llib/graphics/large_memory_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every path: short copies, unequal alignments, aligned whole blocks, and
// the head / blocks / tail split (4096 bytes at 4 mod 16 are 12 + 3968 + 116).
TEST(LargeMemoryCopy, CopiesExactlyTheBytesAskedFor) {
  struct Case {
    size_t sourceOffset, destinationOffset, n;
  } cases[] = {{0, 0, 1023}, {0, 0, 1024},   {4, 4, 4096}, {0, 0, 4096}, {3, 5, 5000},
               {0, 0, 1280}, {15, 15, 1153}, {1, 1, 1024}, {0, 0, 0},    {8, 8, 1 << 20}};
  for (const Case& c : cases) {
    std::vector<uint8_t> source(c.n + 64), destination(c.n + 64, 0xEE);
    uint8_t* s = source.data() + (16 - reinterpret_cast<uintptr_t>(source.data()) % 16) % 16 + c.sourceOffset;
    uint8_t* d =
        destination.data() + (16 - reinterpret_cast<uintptr_t>(destination.data()) % 16) % 16 + c.destinationOffset;
    for (size_t i = 0; i < c.n; ++i) s[i] = uint8_t(i * 131 + 7);
    EXPECT_EQ(LOptLargeMemCpy(d, s, c.n), d);
    for (size_t i = 0; i < c.n; ++i) ASSERT_EQ(d[i], s[i]) << c.n << " at " << i;
    EXPECT_EQ(d[c.n], 0xEE) << c.n;
    if (d != destination.data()) {
      EXPECT_EQ(d[-1], 0xEE) << c.n;
    }
  }
}

}  // namespace

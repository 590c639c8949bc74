#include "llib/graphics/large_memory_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

// Blocks large enough to bypass the cache, through the same head / blocks / tail split.
TEST(LargeMemoryCopy, CopiesBlocksThatBypassTheCache) {
  struct Case {
    size_t offset, n;
  } cases[] = {{0, kLOptLargeMemCpyBypassBytes},
               {4, kLOptLargeMemCpyBypassBytes + 4096},
               {15, kLOptLargeMemCpyBypassBytes + 1153}};
  for (const Case& c : cases) {
    // 16 guard bytes before the aligned start, at least 16 after the end.
    std::vector<uint8_t> source(c.n + 64), destination(c.n + 64, 0xEE);
    auto aligned = [&](std::vector<uint8_t>& v) {
      return v.data() + 16 + (16 - reinterpret_cast<uintptr_t>(v.data()) % 16) % 16 + c.offset;
    };
    uint8_t* s = aligned(source);
    uint8_t* d = aligned(destination);
    for (size_t i = 0; i < c.n; ++i) s[i] = uint8_t(i * 131 + 7);
    EXPECT_EQ(LOptLargeMemCpy(d, s, c.n), d);
    ASSERT_EQ(std::memcmp(d, s, c.n), 0) << c.n;
    EXPECT_EQ(d[c.n], 0xEE);
    EXPECT_EQ(d[-1], 0xEE);
  }
}

}  // namespace

/*
 * Gives the parser a text with the figure, one without it and one without a number, then expects a
 * real figure from the running system.
 */
#include "llib/unix/available_memory.h"

#include <gtest/gtest.h>

TEST(AvailableMemory, ParsesTheKibibyteFigureAndFailsAsUnknown) {
  EXPECT_EQ(LMemoryParseAvailableSize("MemTotal: 100 kB\nMemFree: 5 kB\nMemAvailable:    2048 kB\n"), 2048u * 1024u);
  EXPECT_EQ(LMemoryParseAvailableSize("MemTotal: 100 kB\n"), UINT64_MAX);
  EXPECT_EQ(LMemoryParseAvailableSize("MemAvailable: x kB\n"), UINT64_MAX);
  const uint64_t live = LMemoryGetAvailableSize();
  EXPECT_GT(live, 0u);
  EXPECT_NE(live, UINT64_MAX);
}

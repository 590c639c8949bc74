#include "llib/unix/debug_thread_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

TEST(DebugThreadData, TagsAreFourCharactersAndTheTableHoldsSixtyFour) {
  // On a thread of its own: the process's main thread may have registered in an earlier test.
  std::thread([] {
    char tag[8] = "x";
    EXPECT_FALSE(LDebugThreadDataGetTag(tag));
    EXPECT_STREQ(tag, "");
    LDebugThreadDataStartThread("MAINTHREAD");
    ASSERT_TRUE(LDebugThreadDataGetTag(tag));
    EXPECT_STREQ(tag, "MAIN");
  }).join();

  std::string unnamed;
  std::thread([&unnamed] {
    LDebugThreadDataStartThread(nullptr);
    char own[8];
    if (LDebugThreadDataGetTag(own)) unnamed = own;
    char expected[16];
    snprintf(expected, sizeof expected, "%.4d", int(gettid()) % 10000);
    if (unnamed != expected) unnamed = "wrong: " + unnamed;
  }).join();
  EXPECT_EQ(unnamed.size(), 4u) << unnamed;

  // Registrations past 64 are ignored; threads that end keep their entries. A full table
  // stays full for the rest of the process, so it is filled in a child process.
  EXPECT_EXIT(
      {
        while (LDebugThreadDataGetCount() < kLDebugMaxThreads)
          std::thread([] { LDebugThreadDataStartThread("work"); }).join();
        bool registered = true;
        std::thread([&registered] {
          LDebugThreadDataStartThread("late");
          char own[8];
          registered = LDebugThreadDataGetTag(own);
        }).join();
        fprintf(stderr, "late one registered: %d, entries: %d\n", registered, LDebugThreadDataGetCount());
        _exit(!registered && LDebugThreadDataGetCount() == kLDebugMaxThreads ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

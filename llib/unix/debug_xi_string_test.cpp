/*
 * Checks the whole generated string for each activity of the main thread, for status texts, for
 * other threads and for scoped tags. The fixture registers the test's thread, makes it the main
 * thread and puts the command globals back afterwards, since all tests of a process share them.
 */
#include "llib/unix/debug_xi_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "llib/unix/debug_thread_data.h"

namespace {

std::string XI(const char* code = "5", const char* module = "Mod") {
  // Larger than the 259 characters the formatter allows, so a cut seen here comes from that limit
  // and not from this buffer.
  char out[300];
  LDebugGenerateXIString(out, sizeof out, code, module);
  return out;
}

class XIStringTest : public testing::Test {
protected:
  void SetUp() override {
    char tag[8];
    // The registration outlasts a test, so a thread that already has a tag is not registered
    // again.
    if (!LDebugThreadDataGetTag(tag))
      LDebugThreadDataStartThread("MAIN");
    LDebugSetMainThread();
    saved_ = gwDebugCurrentCommand;
    savedLast_ = gwDebugLastCommand;
  }
  void TearDown() override {
    gwDebugCurrentCommand = saved_;
    gwDebugLastCommand = savedLast_;
  }
  int saved_ = 0, savedLast_ = 0;
};

TEST_F(XIStringTest, NamesSystemThreadAndWhatTheMainThreadIsDoing) {
  struct Case {
    int current, last;
    const char* xi;
  } cases[] = {
      {0, 7, "5-MacIntel1014-Mod-MAINUkn0(LstCmd7)"}, {1, 0, "5-MacIntel1014-Mod-MAINGloIni1"},
      {2, 0, "5-MacIntel1014-Mod-MAINGuiIni2"},       {3, 0, "5-MacIntel1014-Mod-MAINGuiDes3"},
      {4, 0, "5-MacIntel1014-Mod-MAINGloDes4"},       {1005, 0, "5-MacIntel1014-Mod-MAIN(Cmd1005)"},
  };
  for (const Case& c : cases) {
    gwDebugCurrentCommand = c.current;
    gwDebugLastCommand = c.last;
    EXPECT_EQ(XI(), c.xi);
  }
  char inSignal[300];
  gwDebugCurrentCommand = 1005;
  LDebugGenerateXIStringInSignal(inSignal, sizeof inSignal, 11, "UnknownModule");
  EXPECT_STREQ(inSignal, "11-MacIntel1014-UnknownModule-MAIN(Cmd1005)");
  // The code alone uses up the 259 characters, so nothing of the system, module or activity
  // follows.
  EXPECT_EQ(XI(std::string(400, 'c').c_str()).size(), 259u);
}

TEST_F(XIStringTest, TheStatusTextBelongsToTheThreadThatSetItAndOtherThreadsNameOnlyThemselves) {
  gwDebugCurrentCommand = 1005;
  LDebugThreadStatusSet("Burn(Write10)");
  EXPECT_EQ(XI(), "5-MacIntel1014-Mod-MAINBurn(Write10)");
  std::string other, registered;
  std::thread([&] {
    // Not registered, not the status text's owner and not the main thread: "Unknown" and no
    // activity.
    other = XI();
    LDebugThreadStatusClear();  // not its own: nothing
    LDebugThreadDataStartThread(nullptr);
    registered = XI();
  }).join();
  EXPECT_EQ(other, "5-MacIntel1014-Mod-Unknown");
  EXPECT_EQ(registered, "5-MacIntel1014-Mod-");  // a numbered tag is left out
  EXPECT_EQ(XI(), "5-MacIntel1014-Mod-MAINBurn(Write10)");
  LDebugThreadStatusClear();
  EXPECT_EQ(XI(), "5-MacIntel1014-Mod-MAIN(Cmd1005)");
}

TEST_F(XIStringTest, AScopeTagsTheBlockOfWorkAndGivesTheTagBack) {
  char tag[8];
  {
    LBugReportBlockScope render("render");
    ASSERT_TRUE(LDebugThreadDataGetTag(tag));
    int id = int(gettid());
    // Lowest digit first: identifier 1234 gives "432" and the tag "rend432".
    std::string digits = {char('0' + id % 10), char('0' + id / 10 % 10), char('0' + id / 100 % 10)};
    EXPECT_EQ(std::string(tag), "rend" + digits);
  }
  // Read after the block closes, because the scope's destructor is what restores the tag.
  ASSERT_TRUE(LDebugThreadDataGetTag(tag));
  EXPECT_STREQ(tag, "MAIN");
  std::thread([] { LBugReportBlockScope untagged("render"); }).join();  // unregistered: nothing
}

}  // namespace

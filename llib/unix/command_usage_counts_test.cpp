#include "llib/unix/command_usage_counts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "llib/gen/random_number.h"
#include "testsupport/test_support.h"

namespace {

struct UsageCounts : ::testing::Test {
  void SetUp() override { CmdCounts.SetSize(0); }
  void TearDown() override { CmdCounts.SetSize(0); }
};

std::string Sample() {
  char buffer[260] = "stale";
  LOptionsCountBuildString(buffer);
  return buffer;
}

TEST_F(UsageCounts, OnePairGivesItsCommandAndTheCountCappedAt255) {
  EXPECT_EQ(Sample(), "");
  for (int i = 0; i < 300; ++i) LOptionsCount(0x0123);
  LOptionsCount(0);
  EXPECT_EQ(CmdCounts.GetSize(), 64u);
  EXPECT_EQ(CmdCounts[0].count, 300u);
  EXPECT_EQ(CmdCounts[1].commandId, 0u);
  EXPECT_EQ(Sample(), "&usage=0123FF");
}

// The draws count up from 0, so 256 samples pick every index once.
int gDraw = 0;
int CountingSource() { return gDraw++; }

TEST_F(UsageCounts, TheTableDoublesAndSamplesOnlyUsedPairsAmongTheFirst256) {
  for (unsigned id = 1; id <= 300; ++id) LOptionsCount(static_cast<unsigned short>(id));
  EXPECT_EQ(CmdCounts.GetSize(), 512u);
  LOptionsCount(7);
  EXPECT_EQ(CmdCounts[6].count, 2u);
  gDraw = 0;
  LRandomNumberSource before = LSetRandomNumberSource(CountingSource);
  std::set<unsigned> seen;
  for (int i = 0; i < 256; ++i) {
    std::string s = Sample();
    ASSERT_EQ(s.size(), 13u);
    unsigned id = std::stoul(s.substr(7, 4), nullptr, 16);
    EXPECT_EQ(s.substr(11), id == 7 ? "02" : "01") << s;
    seen.insert(id);
  }
  EXPECT_EQ(Sample(), "&usage=000101") << "draw 256 is index 0 again";
  LSetRandomNumberSource(before);
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(*seen.begin(), 1u);
  EXPECT_EQ(*seen.rbegin(), 256u) << "never a pair past the first 256";

  CmdCounts[3].commandId = 0;  // the first free pair ends the used ones
  gDraw = 0;
  before = LSetRandomNumberSource(CountingSource);
  for (const char* expected : {"&usage=000101", "&usage=000201", "&usage=000301", "&usage=000101"})
    EXPECT_EQ(Sample(), expected);
  LSetRandomNumberSource(before);
}

TEST_F(UsageCounts, RemoveDeletesTheCountsFile) {
  LFilePathBuffer path;
  ASSERT_TRUE(LOptionsBuildFilePath(path));
  EXPECT_NE(std::string(path).find("/QumaraCounts.txt"), std::string::npos);
  ASSERT_TRUE(qmtest::WriteFile(path, "counts"));
  LOptionsCountRemove();
  EXPECT_FALSE(LFile::TestFileExists(path));
}

}  // namespace

#include "llib/unix/command_usage_counts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

TEST_F(UsageCounts, TheTableDoublesAndSamplesOnlyUsedPairsAmongTheFirst256) {
  for (unsigned id = 1; id <= 300; ++id) LOptionsCount(static_cast<unsigned short>(id));
  EXPECT_EQ(CmdCounts.GetSize(), 512u);
  LOptionsCount(7);
  EXPECT_EQ(CmdCounts[6].count, 2u);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string s = Sample();
    ASSERT_EQ(s.size(), 13u);
    unsigned id = std::stoul(s.substr(7, 4), nullptr, 16);
    EXPECT_GE(id, 1u);
    EXPECT_LE(id, 256u);
    seen.insert(s);
  }
  EXPECT_GT(seen.size(), 1u);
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

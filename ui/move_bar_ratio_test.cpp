/*
 * Checks the restore of defaults, the rounding of stored ratios and the limits table. The first
 * test writes a single key, lets GetRatio notice that others are missing, and compares the whole
 * stored result with the defaults. The settings file is read by a Python script, so what was
 * written is checked apart from the settings code that reads it.
 */
#include "ui/move_bar_ratio.h"

#include <gtest/gtest.h>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

// Every "MainWindow_*" key of the settings file as Python reads it, sorted.
std::vector<std::string> StoredRatios() {
  // The file path reaches the script on standard input. The script drops the file's first line and
  // turns tabs into equals signs, which gives the section/key=value form compared below.
  return qmtest::PythonLines(R"(
import sys
lines = open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]
for line in sorted(l for l in lines if l.startswith('MainWindow_')):
    print(line.replace('\t', '='))
)",
                             std::string(LSettingsGetStoreFilePath()) + "\n");
}

TEST(MoveBarRatio, AMissingKeyRestoresEveryDefault) {
  // The flag lasts for the whole process, so an earlier restore would otherwise keep GetRatio from
  // checking the keys.
  QMMoveBarRatio::ForgetRestore();
  LUserSettingSet<int>("MainWindow_ClipsTab", "LeftMoveBar", 20);  // the others are missing
  QMMoveBarRatio left(1);
  // The stored 20 is replaced too: the restore writes 50 over it, so the answer is 0.5 and not
  // 0.2.
  EXPECT_DOUBLE_EQ(left.GetRatio(11), 0.5);
  const std::vector<std::string> expected = {
      "MainWindow_AudioTab/BottomMoveBar=30",    "MainWindow_AudioTab/LeftMoveBar=33",
      "MainWindow_AudioTab/RightMoveBar=66",     "MainWindow_AudioTab/TopMoveBar=45",
      "MainWindow_ClipsTab/BottomMoveBar=50",    "MainWindow_ClipsTab/LeftMoveBar=50",
      "MainWindow_ClipsTab/RightMoveBar=100",    "MainWindow_ClipsTab/TopMoveBar=45",
      "MainWindow_CustomTab/BottomMoveBar=50",   "MainWindow_CustomTab/LeftMoveBar=33",
      "MainWindow_CustomTab/RightMoveBar=66",    "MainWindow_CustomTab/TopMoveBar=45",
      "MainWindow_HomeTab/BottomMoveBar=50",     "MainWindow_HomeTab/LeftMoveBar=33",
      "MainWindow_HomeTab/RightMoveBar=66",      "MainWindow_HomeTab/TopMoveBar=45",
      "MainWindow_SequenceTab/BottomMoveBar=80", "MainWindow_SequenceTab/LeftMoveBar=33",
      "MainWindow_SequenceTab/RightMoveBar=66",  "MainWindow_SequenceTab/TopMoveBar=45",
  };
  EXPECT_EQ(StoredRatios(), expected);

  // Whole percentages, truncated; tabs without a section of their own share Home's.
  left.SetRatio(14, 0.279);
  // Written through tab 14 and read through tab 10, both of which use the Home section.
  EXPECT_DOUBLE_EQ(left.GetRatio(10), 0.27);
  EXPECT_DOUBLE_EQ(QMMoveBarRatio(4).GetRatio(12), 0.8);
  EXPECT_TRUE(QMMoveBarRatio::TestInit());
}

TEST(MoveBarRatio, Limits) {
  struct Case {
    int tab, bar, minimum, maximum;
  };
  // Tabs 10, 14 and 16 share the last row of the tables, although 16 has a settings section of its
  // own.
  const Case cases[] = {
      {11, 1, 15, 50}, {11, 2, 100, 75}, {11, 3, 25, 60}, {11, 4, 30, 80}, {12, 1, 15, 90}, {12, 2, 25, 100},
      {13, 2, 25, 75}, {10, 3, 35, 60}, {14, 3, 35, 60}, {16, 1, 15, 50}, {12, 3, 25, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QMMoveBarRatio::GetMinPercent(c.tab, c.bar), c.minimum) << c.tab << "/" << c.bar;
    EXPECT_EQ(QMMoveBarRatio::GetMaxPercent(c.tab, c.bar), c.maximum) << c.tab << "/" << c.bar;
  }
}

}  // namespace

/*
 * Checks the usage counters, the tracking texts built from them, the installation date and the
 * variant choice by calling the public functions and reading the raw settings back. The tests
 * write to the settings store, so the order of steps inside each one matters: the first expects
 * its counters to be unset at the start, and the random-entry test clears both sections before it
 * fills them. The random source is replaced for one stretch only and then put back.
 */
#include "llib/sys/usage_statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "llib/gen/random_number.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/variant_assignment.h"
#include "llib/unix/command_usage_counts.h"
#include "testsupport/test_support.h"

namespace {

// -1 stands for a missing key, which a count of 0 could not be told from.
int Stored(const char* section, const char* key) { return LUserSettingGet<int>(section, key, -1); }

TEST(UsageStatistics, CountersFailuresChoicesAndMaximums) {
  // Three imports of type 3 add up under one key, "mclp3", which ends in the type's number.
  for (int i = 0; i < 3; ++i) QMAppUsageImportClipType(3);
  EXPECT_EQ(Stored("UsageStats", "mclp3"), 3);
  QMAppUsageExportFileType("mp4");
  EXPECT_EQ(Stored("UsageStats", "xft.mp4"), 1);

  QMAppUsageImportFileTypeFail("xyz");
  char text[260];
  ASSERT_TRUE(LUserSettingGetString("UsageStats", "LastFailed", "", text));
  EXPECT_STREQ(text, "mft.xyz");
  // The default "-" would show if the key were missing, so the empty text proves that an empty
  // reason was stored.
  ASSERT_TRUE(LUserSettingGetString("UsageStats", "LastFailedReason", "-", text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(Stored("UsageStats", "mft.xyz"), -1) << "a failure counts no success";

  QMAppUsageMaxVideoTracks(5);
  EXPECT_EQ(Stored("UsageStatsChoice", "vtkc"), 5);
  // 2 is below the maximum of 5 kept so far, so neither the choice nor the maximum may change.
  QMAppUsageMaxVideoTracks(2);
  EXPECT_EQ(Stored("UsageStatsChoice", "vtkc"), 5);
  EXPECT_EQ(Stored("MaxUsageStats", "vtkc"), 5);
  // The larger of the stored 5 and the given 9 is the answer.
  EXPECT_EQ(QMAppUsageGetMax("vtkc", 9), 9);

  QMAppUsageExportResolution(1920, 1080);
  // Width in the upper 16 bits and height in the lower: 1920 * 65536 + 1080 = 125830200.
  EXPECT_EQ(Stored("UsageStatsChoice", "xrz"), (1920 << 16) | 1080);
  QMAppUsageSettingPreviewAspectRatio(-1, 2);
  // -1 fills the upper half with FFFF and must not disturb the 2 in the lower one; the comparison
  // is unsigned because the packed value is negative as an int.
  EXPECT_EQ(uint32_t(Stored("UsageStatsChoice", "par")), 0xFFFF0002u);
  QMAppUsageSettingDefaultImageDuration(4000);
  EXPECT_EQ(Stored("UsageStatsChoice", "imgd"), 4000);
}

TEST(UsageStatistics, RandomEntriesComeFromTheSectionAndSkipTheExcludedNames) {
  // Counters left by other tests would join the random picks below.
  ASSERT_TRUE(LUserSettingDeleteSection("UsageStats"));
  ASSERT_TRUE(LUserSettingDeleteSection("UsageStatsChoice"));
  LStringLongTemplate<char> text;
  LAppUsageStatsGetTrackingParamsChoice(text);
  EXPECT_STREQ(text.GetString(), "") << "no choice yet";

  ASSERT_TRUE(LUserSettingSet<int>("UsageStats", "fx1", 4));
  // The space in the name shows the encoding: it comes out as "%20".
  ASSERT_TRUE(LUserSettingSet<int>("UsageStats", "trn 2", 7));
  ASSERT_TRUE(LUserSettingSetString("UsageStats", "LastFailed", "mft.avi"));
  ASSERT_TRUE(LUserSettingSetString("UsageStats", "LastFailedReason", "damaged"));
  // This section's name only begins like "UsageStats", so its entry must not be picked.
  ASSERT_TRUE(LUserSettingSet<int>("UsageStatsX", "other", 1));
  // Draws that count up pick each of the section's counters in turn, never the failure
  // notes.
  LRandomNumberSource before = LSetRandomNumberSource([] {
    static int draw = 0;
    return draw++;
  });
  std::set<std::string> picked;
  // Draws 0 to 3 over two counters give the indexes 0, 1, 0, 1. The set drops the repeats, so the
  // check does not depend on the order in which the store lists the keys.
  for (int i = 0; i < 4; ++i) {
    LAppUsageStatsGetTrackingParamsSuccess(text);
    picked.insert(text.GetString());
  }
  // Put back before the checks, so that a failing one cannot leave the counting source to later
  // tests.
  LSetRandomNumberSource(before);
  EXPECT_EQ(picked, (std::set<std::string>{"&usagestats=fx1(4)", "&usagestats=trn%202(7)"}));

  ASSERT_TRUE(LUserSettingSet<int>("UsageStatsChoice", "xrz", 12));
  LAppUsageStatsGetTrackingParamsChoice(text);
  EXPECT_STREQ(text.GetString(), "&usechoice=xrz(12)");
  char name[260];
  int value = 0;
  EXPECT_FALSE(LAppUsageStatsGetRandomEntry(name, value, "NoSuchSection", nullptr));
  // The name is emptied on failure too, so nothing of an earlier pick can remain.
  EXPECT_STREQ(name, "");
}

TEST(UsageStatistics, DaysSinceTheFirstInstallationToTheNearestDay) {
  int days = -1;
  // No date is stored yet; the "0" below has to be answered in the same way.
  EXPECT_FALSE(LAppGetDaysSinceFirstInstalled(days));
  ASSERT_TRUE(LUserSettingSetString("Settings", "InstallDateFirst", "0"));
  EXPECT_FALSE(LAppGetDaysSinceFirstInstalled(days));
  // 36 / 10 stands for 3.6 in whole numbers: 311040 seconds, which must round up to 4 and not be
  // cut to 3.
  long long first = (long long)time(nullptr) - 86400LL * 36 / 10;  // 3.6 days ago
  ASSERT_TRUE(LUserSettingSetString("Settings", "InstallDateFirst", std::to_string(first).c_str()));
  EXPECT_TRUE(LAppGetDaysSinceFirstInstalled(days));
  EXPECT_EQ(days, 4);
}

TEST(UsageStatistics, InstallationForgetsTheVariantsAndTheCommandCounts) {
  ASSERT_TRUE(LUserSettingSetString("Software", "SVar", "PatternA"));
  // The key with the leading "__" has to go together with "SVar", though LInstallCommon names only
  // the latter.
  ASSERT_TRUE(LUserSettingSetString("Software", "__SVar", "twin"));
  LFilePathBuffer counts;
  ASSERT_TRUE(LOptionsBuildFilePath(counts));
  ASSERT_TRUE(qmtest::WriteFile(counts, "0001=3\n"));
  LInstallCommon();
  EXPECT_FALSE(LUserSettingTestExists("Software", "SVar"));
  EXPECT_FALSE(LUserSettingTestExists("Software", "__SVar"));
  EXPECT_FALSE(LFile::TestFileExists(counts));
}

TEST(VariantAssignment, AKeptChoiceIsAnsweredAndANewOneIsStored) {
  ASSERT_TRUE(LUserSettingSetString("Software", "SVar", "[known-a]"));
  EXPECT_TRUE(LSVariant("[known-a]", "[known-b]"));
  // The kept name is the second pattern here, so the answer is false.
  EXPECT_FALSE(LSVariantApp("[other-a]", "[known-a]"));
  char text[260];
  ASSERT_TRUE(LUserSettingGetString("Software", "SVar", "", text));
  EXPECT_STREQ(text, "[known-a]") << "a kept choice stores nothing";

  ASSERT_TRUE(LUserSettingDeleteItem("Software", "SVar"));
  // The bit is random, so either answer is right; what is checked is that the stored name agrees
  // with it.
  bool chosenA = LSVariant("[new-a]", "[new-b]");
  ASSERT_TRUE(LUserSettingGetString("Software", "SVar", "", text));
  EXPECT_STREQ(text, chosenA ? "[new-a]" : "[new-b]");
  // Asked again, the pair is found in the setting, and the answer no longer depends on a random
  // bit.
  EXPECT_EQ(LSVariant("[new-a]", "[new-b]"), chosenA);

  // The supply holds 31 bits: once they are used every new choice is B.
  int lastA = -1;
  for (int i = 0; i < 40; ++i) {
    // The closing bracket keeps the names apart: "[a1]" is not found inside "[a10]", so every pass
    // is a new choice.
    std::string a = "[a" + std::to_string(i) + "]", b = "[b" + std::to_string(i) + "]";
    if (LSVariant(a.c_str(), b.c_str())) lastA = i;
  }
  // 31 bits can serve the passes 0 to 30 at most; lastA stays -1 when no A is drawn.
  EXPECT_LT(lastA, 31);
}

}  // namespace

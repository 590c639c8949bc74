/*
 * Reads preferences with nothing stored, then stores values and reads them again, so that both the
 * defaults and the corrections are seen. The folder tests go through the fallbacks for the cache
 * and output folders with real paths, and the output test also counts the warnings shown on the
 * way. The last test stands apart from these and follows how a vector's capacity grows.
 */
#include "llib/sys/product_preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "llib/gen/qm_vector.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/user_warning.h"
#include "testsupport/test_support.h"

namespace {

TEST(ProductPreferences, PreviewSizeFollowsTheVariantAndSmallValuesReadAsOne) {
  // The variant is taken from this setting. Both variants are read before a size is stored,
  // because a stored size would hide the variant's default.
  ASSERT_TRUE(LUserSettingSetString("Software", "SVar", "QUMARAHighrespreviewon"));
  int width = 0, height = 0;
  QMGetPreviewResolution(width, height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 576);
  ASSERT_TRUE(LUserSettingSetString("Software", "SVar", "QUMARAHighrespreviewoff"));
  QMGetPreviewResolution(width, height);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 288);
  // 2 is the smallest value that comes back unchanged, so it serves as the height next to widths
  // that are raised to 1.
  for (int stored : {0, 1, -7}) {
    QMSetPreviewResolution(stored, 2);
    QMGetPreviewResolution(width, height);
    EXPECT_EQ(width, 1) << stored;
    EXPECT_EQ(height, 2);
  }
}

TEST(ProductPreferences, DefaultsAndSharedKeys) {
  LRational timebase;
  QMGetPreviewTimebase(timebase);
  EXPECT_EQ(timebase.num, 1);
  EXPECT_EQ(timebase.den, 30);
  EXPECT_EQ(QMGetPreviewFPS(), 30.0);
  // PreviewDen is not stored yet; the zero PreviewNum makes the pair fall back to 1/30 as a whole.
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "PreviewNum", 0));
  EXPECT_EQ(QMGetPreviewFPS(), 30.0) << "a zero term would divide by zero";
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "PreviewNum", 2));
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "PreviewDen", 25));
  // Frames per second are den / num: 25 / 2.
  EXPECT_EQ(QMGetPreviewFPS(), 12.5);

  EXPECT_EQ(QMGetStillFrameDuration(), 3000);
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "StillFrameDuration", 4500));
  EXPECT_EQ(QMGetStillFrameDuration(), 4500);
  EXPECT_EQ(QMGetTextClipDuration(), 4500);
  EXPECT_EQ(QMGetSampleRate(), 48000);
  EXPECT_EQ(QMGetChannels(), 2);
  // 0x106 is 262, which does not fit a uint8_t; the low byte, 6, is what remains.
  ASSERT_TRUE(LUserSettingSet<int>("Settings", "Channels", 0x106));
  EXPECT_EQ(QMGetChannels(), 6);
  EXPECT_EQ(QMGetThumbFrameWidth(), 256);
  EXPECT_EQ(QMGetThumbFrameHeight(), 144);

  EXPECT_FALSE(QMShowPrevNext(2));
  QMShowPrevNext(2, true);
  EXPECT_TRUE(QMShowPrevNext(2));
  // The index is part of the key, so setting 2 leaves 1 at its default.
  EXPECT_TRUE(LUserSettingTestExists("Settings", "PreviewShowPrevNext2"));
  EXPECT_FALSE(QMShowPrevNext(1));
  EXPECT_TRUE(QMIsSingleClipPreview());
  QMSetSingleClipPreview(false);
  EXPECT_FALSE(QMIsSingleClipPreview());
  EXPECT_FALSE(QMIsNormalizeAudio());
  // The fixed system profile is later than 10.9: the welcome preference is kept.
  EXPECT_TRUE(QMShowWelcomeDialog());
  QMShowWelcomeDialog(false);
  EXPECT_FALSE(QMShowWelcomeDialog());
}

TEST(ProductPreferences, CacheFolderFallsBackToTheTemporaryFolderWhenTheChosenOneCannotBeWritten) {
  LFilePathBuffer folder, temporary;
  ASSERT_TRUE(LFile::GetTempFolder(temporary));
  ASSERT_TRUE(QMGetCacheFolder(folder));
  EXPECT_EQ(std::string(folder), std::string(temporary) + "/QumaraCache");
  struct stat st{};
  ASSERT_EQ(stat(folder, &st), 0);
  // The mask 077 takes the bits of group and others, which must all be clear.
  EXPECT_EQ(st.st_mode & 077, 0u) << "private to the user";

  qmtest::TempDir dir;
  ASSERT_TRUE(LUserSettingSetString("Settings", "DefaultCacheFolder", dir.path().c_str()));
  ASSERT_TRUE(QMGetCacheFolder(folder));
  EXPECT_EQ(std::string(folder), dir.path() + "/QumaraCache");

  // A folder that can never be made (below a plain file), whoever runs the test.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("plain"), "x"));
  ASSERT_TRUE(LUserSettingSetString("Settings", "DefaultCacheFolder", dir.file("plain/cache").c_str()));
  // The chosen folder cannot be made, yet the call succeeds with the temporary one.
  ASSERT_TRUE(QMGetCacheFolder(folder));
  EXPECT_EQ(std::string(folder), std::string(temporary) + "/QumaraCache");

  ASSERT_TRUE(QMGetCacheManagerDataFilePath(folder));
  EXPECT_EQ(std::string(folder), qmtest::TestRoot() + "/data/Qumara/cache.cmdt");
}

std::vector<std::string> gWarnings;
// Joins title, text and button with bars, so that one comparison covers the whole warning.
void RecordWarning(const char* title, const char* text, const char* button) {
  gWarnings.push_back(std::string(title) + "|" + text + "|" + button);
}

TEST(ProductPreferences, OutputFolderStoredCheckedAndReplacedAfterAWarning) {
  LUserWarningSetPresenter(RecordWarning);
  gWarnings.clear();
  LFilePathBuffer folder, videos;
  ASSERT_TRUE(LFile::GetUserVideoFolderNonSandboxed(videos));
  std::string fallback = std::string(videos) + "/Qumara Video Editor Free/DVD";
  // Nothing is stored under the key at first, so the default is answered and also written to the
  // setting.
  ASSERT_TRUE(QMGetMacAppStoreOutputFolder(folder, "ExportDialog", "OutputFolder", "DVD", true));
  EXPECT_EQ(std::string(folder), fallback);
  char stored[260];
  ASSERT_TRUE(LUserSettingGetString("ExportDialog", "OutputFolder", "", stored));
  EXPECT_EQ(std::string(stored), fallback);
  EXPECT_FALSE(LFile::TestFileExists(fallback.c_str())) << "not created here";
  // Asked again before anything made it: the default answers again, without a warning that
  // would offer the same folder instead.
  ASSERT_TRUE(QMGetMacAppStoreOutputFolder(folder, "ExportDialog", "OutputFolder", "DVD", true));
  EXPECT_EQ(std::string(folder), fallback);
  EXPECT_TRUE(gWarnings.empty());

  qmtest::TempDir dir;
  ASSERT_TRUE(LUserSettingSetString("ExportDialog", "OutputFolder", dir.path().c_str()));
  ASSERT_TRUE(QMGetMacAppStoreOutputFolder(folder, "ExportDialog", "OutputFolder", "DVD", true));
  EXPECT_EQ(std::string(folder), dir.path());
  EXPECT_TRUE(gWarnings.empty());

  // Its parent is missing too, so the write test fails whoever runs this.
  std::string unwritable = dir.path() + "/missing/below";
  ASSERT_TRUE(LUserSettingSetString("ExportDialog", "OutputFolder", unwritable.c_str()));
  // Without check the unwritable folder is answered and the setting stays as it is, so the checked
  // call below still meets it and warns.
  ASSERT_TRUE(QMGetMacAppStoreOutputFolder(folder, "ExportDialog", "OutputFolder", "DVD", false));
  EXPECT_EQ(std::string(folder), unwritable) << "unchecked, the stored folder is answered";
  ASSERT_TRUE(QMGetMacAppStoreOutputFolder(folder, "ExportDialog", "OutputFolder", "DVD", true));
  EXPECT_EQ(std::string(folder), fallback);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0], "Write Access Problem|Can't write to the following folder:\r\n\r\n\"" + unwritable +
                              "\"\r\n\r\nUsing the following folder instead:\r\n\r\n\"" + fallback + "\"|Continue");
  LUserWarningSetPresenter(nullptr);
}

TEST(QMVector, GrowsThroughTenThenByHalves) {
  QMVector<int> vector;
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(vector.Add(i));
    // Notes a capacity only when it changes.
    if (capacities.empty() || capacities.back() != vector.GetCapacity()) capacities.push_back(vector.GetCapacity());
  }
  // The first block holds 10; each later one adds half of the old capacity, rounded down: 15 + 7 =
  // 22, 22 + 11 = 33, 33 + 16 = 49, which has room for the 40 values.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{10, 15, 22, 33, 49}));
  EXPECT_EQ(vector.GetCount(), 40);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(vector[i], i);
}

}  // namespace

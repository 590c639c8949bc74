/*
 * Saves burn options, reads them back through a new object, and also looks at the stored text
 * itself. The steps build on each other: the first object has to find an empty store, and the
 * later ones see what was saved before them.
 */
#include "llib/disc/disk_burn_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

// The "CDRecorder" lines of the settings file as Python reads the file's text form.
std::vector<std::string> StoredBurnOptions() {
  // Reading the file outside the settings code catches a mistake that saving and loading would
  // share. The tab between key and value is printed as "=" to make the expected lines readable.
  return qmtest::PythonLines(R"(
import sys
path = sys.stdin.readline().strip()
lines = open(path, encoding='utf-8').read().split('\n')
assert lines[0].startswith('# qumara-preferences'), lines[0]
for line in lines[1:]:
    if line.startswith('CDRecorder/'):
        print(line.replace('\t', '='))
)",
                             std::string(LSettingsGetStoreFilePath()) + "\n");
}

TEST(LDiskBurnSettings, OptionsRoundTripThroughCDRecorder) {
  LDiskBurnSettings defaults;
  EXPECT_EQ(defaults.drive, kLBurnDriveImageFile);
  EXPECT_TRUE(defaults.eraseCDRW && defaults.verifyBurn && defaults.ejectWhenDone);

  LDiskBurnSettings chosen;
  chosen.drive = 3;
  chosen.eraseCDRW = false;
  chosen.ejectWhenDone = false;
  ASSERT_TRUE(chosen.SaveAsDefaultSettings());
  std::vector<std::string> stored = StoredBurnOptions();
  // Sorted because the order of the lines in the file is not part of what is tested.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"CDRecorder/CDLoadEject=0", "CDRecorder/Drive=3",
                                              "CDRecorder/EraseCDRW=0", "CDRecorder/VerifyBurn=1"}));
  LDiskBurnSettings again;
  EXPECT_EQ(again.drive, 3);
  EXPECT_FALSE(again.eraseCDRW);
  EXPECT_TRUE(again.verifyBurn);
  EXPECT_FALSE(again.ejectWhenDone);

  // the image file is kept as 255; a number that names no drive reads as the image file
  chosen.drive = kLBurnDriveImageFile;
  ASSERT_TRUE(chosen.SaveAsDefaultSettings());
  EXPECT_EQ(LDiskBurnSettings().drive, kLBurnDriveImageFile);
  // The values next to the accepted ones: 8 just above 0..7, -1 just below, and 254 just under
  // 255.
  for (int stray : {8, -1, 254}) {
    ASSERT_TRUE(LUserSettingSet<int>("CDRecorder", "Drive", stray));
    EXPECT_EQ(LDiskBurnSettings().drive, kLBurnDriveImageFile) << stray;
  }
}

}  // namespace

/*
 * Checks the clip-position settings from both sides: the dialog's static getters must give the
 * defaults and then what was set, and a Python script must find the same values in the settings
 * file.
 */
#include "ui/clip_position_settings.h"

#include <gtest/gtest.h>

#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace {

// The two settings as Python reads them from the settings file ("missing" when absent).
std::vector<std::string> StoredSettings() {
  // The store's path goes in on standard input; the script skips the file's first line and splits
  // the others at their first tab.
  return qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
for key in ('Settings/AddClipPosition', 'Settings/DoNotAskClipPosition'):
    print(values.get(key, 'missing'))
)",
                             std::string(LSettingsGetStoreFilePath()) + "\n");
}

TEST(ClipPositionSettings, DefaultsAndTheInvertedDoNotAskFlagAsStored) {
  EXPECT_EQ(QMClipPositionDlg::GetAddClipPosition(), 2);
  EXPECT_FALSE(QMClipPositionDlg::IsDoNotAskChecked());

  QMClipPositionDlg::SetAddClipPosition(3);
  QMClipPositionDlg::SetDoNotAsk(true);  // the user wants to be asked
  EXPECT_EQ(QMClipPositionDlg::GetAddClipPosition(), 3);
  EXPECT_FALSE(QMClipPositionDlg::IsDoNotAskChecked());
  EXPECT_EQ(StoredSettings(), (std::vector<std::string>{"3", "0"}));

  // False ticks the box: the flag is stored as 1, and position 3 stays.
  QMClipPositionDlg::SetDoNotAsk(false);
  EXPECT_TRUE(QMClipPositionDlg::IsDoNotAskChecked());
  EXPECT_EQ(StoredSettings(), (std::vector<std::string>{"3", "1"}));
}

}  // namespace

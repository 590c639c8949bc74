/*
 * Checks the preset lists as the user sees them, and the lookups between preset names and keys.
 * The list tests share a fixture that puts one empty pull-down list into a window; they fill it
 * through the Fill functions and compare the menu read back with texts written out in full. The
 * lookup test needs no window and reuses one 260-byte buffer from call to call, so the result of
 * an earlier call is still in it when the next one runs.
 */
#include "export/preset_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"

namespace {

class PresetListTest : public qmtest::ControlTest {
protected:
  static constexpr int kList = 4100;
  void SetUp() override {
    qmtest::ControlTest::SetUp();
    window_.AddPullDownList(kList, 10, 10, 200, 0);
  }
  // The menu as the user sees it, "-" for a separator.
  std::vector<std::string> Menu() {
    // Menu items count from 1 here and include the separators, which PDLGetCount leaves out.
    ControlRef control = window_.FindControlHandle(kList);
    std::vector<std::string> items;
    for (int item = 1; item <= control->GetMenuItemCount(); ++item)
      items.push_back(control->IsMenuItemSeparator(item) ? "-" : control->GetMenuItemText(item));
    return items;
  }
};

TEST_F(PresetListTest, TheComputerListJoinsItsTablesWithoutASeparatorBeforeTheWebPresets) {
  // This entry must be gone afterwards: the fill clears the list before it adds the first table.
  window_.PDLAddString(kList, "stale");
  FillComputerPresetsList(window_, kList);
  EXPECT_EQ(Menu(), (std::vector<std::string>{"HD 2160p (4K)",
                                              "HD 1440p (2K)",
                                              "HD 1080p",
                                              "HD 720p",
                                              "-",
                                              "Widescreen TV",
                                              "TV NTSC",
                                              "TV PAL",
                                              "-",
                                              "YouTube 480p",
                                              "YouTube 720p",
                                              "YouTube 1080p",
                                              "YouTube 1440p (2K)",
                                              "YouTube 2160p (4K)",
                                              "Animated GIF",
                                              "Internet Video",
                                              "-",
                                              "PS3 HD 1080",
                                              "PS3 HD 720",
                                              "-",
                                              "Custom"}));
  // The menu has 21 items; the 4 separators are not counted, which leaves the 17 names.
  EXPECT_EQ(window_.PDLGetCount(kList), 17);
}

TEST_F(PresetListTest, OtherListsNeverStartWithASeparator) {
  FillYouTubePresetsList(window_, kList);
  EXPECT_EQ(Menu(), (std::vector<std::string>{"YouTube 480p", "YouTube 720p", "YouTube 1080p",
                                              "YouTube 1440p (2K)", "YouTube 2160p (4K)"}));
  // Nothing is cleared in between: the YouTube names have to go by the fill itself.
  FillPortablePresetsList(window_, kList);
  EXPECT_EQ(Menu(), (std::vector<std::string>{"iPod Classic", "iPhone 4 / iPad", "PSP",
                                              "Mobile Phone", "-", "Custom"}));
  FillPresetsList(window_, kList, kLCustomPresetNames,
                  false);  // appended: its separator counts now
  // Six items were there; the separator takes index 6 and "Custom" index 7, which makes 8.
  EXPECT_EQ(Menu().size(), 8u);
  EXPECT_EQ(Menu()[6], "-");

  // The frame rates are appended, so the list has to be emptied first.
  window_.PDLClear(kList);
  FillYouTubeFrameRatesList(window_, kList);
  EXPECT_EQ(Menu(), (std::vector<std::string>{"24", "25", "30", "48", "50", "60"}));
}

TEST(PresetNames, NamesAndKeysAcrossTheTables) {
  char out[260];
  EXPECT_TRUE(GetKeyFromPresetName(out, "Internet Video"));
  EXPECT_STREQ(out, "Internet Video");
  EXPECT_TRUE(GetPresetNameFromKey(out, "PS3 HD 720"));
  EXPECT_STREQ(out, "PS3 HD 720");
  EXPECT_TRUE(GetPresetNameFromKey(out, "Custom"));
  EXPECT_STREQ(out, "Custom");
  // The buffer still holds "Custom" here, so the empty text after the call shows that a failed
  // lookup clears it.
  EXPECT_FALSE(GetKeyFromPresetName(out, "HD 4320p (8K)"));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(GetPresetNameFromKey(out, ""));
  EXPECT_STREQ(out, "");

  // One table: its end stops the search, past separators.
  EXPECT_TRUE(GetPresetNameFromKey(out, "TV PAL", kLComputerPresetNames1));
  EXPECT_FALSE(GetPresetNameFromKey(out, "PS3 HD 720", kLComputerPresetNames1));
  EXPECT_TRUE(GetKeyFromPresetName(out, "Custom", kLPortablePresetNames));
  // Name and key differ here; in the built-in tables they are equal, and a lookup that returned
  // the wrong half would go unnoticed.
  const tagPresetNamePair own[] = {
      {"Shown", "stored"}, {"", ""}, {"Other", "other key"}, {"", ""}, {"", ""}};
  EXPECT_TRUE(GetPresetNameFromKey(out, "other key", own));
  EXPECT_STREQ(out, "Other");
  EXPECT_TRUE(GetKeyFromPresetName(out, "Shown", own));
  EXPECT_STREQ(out, "stored");

  EXPECT_TRUE(IsCustomPresetName("Custom"));
  EXPECT_TRUE(IsCustomPresetKey("Custom"));
  // Case counts in the comparison.
  EXPECT_FALSE(IsCustomPresetName("custom"));
  EXPECT_FALSE(IsCustomPresetKey(nullptr));
}

}  // namespace

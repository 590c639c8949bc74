/*
 * Installs the user settings store and checks, through the interface and directly in the settings,
 * that both see the same values.
 */
#include "llib/gui/window_settings_store_user.h"

#include <gtest/gtest.h>

#include "llib/sys/settings_store.h"

namespace {

TEST(WindowSettingsStoreUser, WindowValuesAreTheUsersSettings) {
  LWindowSettingsStoreUser::Install();
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  int width = 5;
  bool zoomed = true;
  EXPECT_FALSE(store.GetInt("MainWindow", "Width", &width));
  EXPECT_EQ(width, 5);
  store.SetInt("MainWindow", "Width", 1280);
  store.SetBool("MainWindow", "Zoomed", false);
  char text[260];
  // Reads around the store interface to show that the number is held as plain setting text.
  ASSERT_TRUE(LUserSettingGetString("MainWindow", "Width", "", text));
  EXPECT_STREQ(text, "1280");
  EXPECT_TRUE(store.GetInt("MainWindow", "Width", &width));
  EXPECT_EQ(width, 1280);
  // zoomed starts as true, so only a real read can turn it false.
  EXPECT_TRUE(store.GetBool("MainWindow", "Zoomed", &zoomed));
  EXPECT_FALSE(zoomed);
  ASSERT_TRUE(LUserSettingSetString("MainWindow", "Height", ""));
  int height = 7;
  EXPECT_FALSE(store.GetInt("MainWindow", "Height", &height)) << "an empty value is none";
  // Puts the in-memory store back for tests that run later in this process.
  LWindowSettingsStore::SetCurrent(nullptr);
}

}  // namespace

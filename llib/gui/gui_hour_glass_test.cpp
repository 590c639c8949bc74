/*
 * Checks that the theme cursor is the watch while an LGuiHourGlass lives and the arrow once its
 * scope has closed.
 */
#include "llib/gui/gui_hour_glass.h"

#include <gtest/gtest.h>

#include "platform/ui/cursor.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

TEST(HourGlass, TheWatchForTheScopeThenTheArrow) {
  ui::test::EnsureGuiApplication();
  {
    LGuiHourGlass wait;
    EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeWatchCursor);
  }
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeArrowCursor);
}

}  // namespace

/*
 * Checks that each system colour getter reads its own palette role. The test gives each role a
 * shade of its own, installs that palette, compares the getters with the shades, and then puts the
 * saved palette back to compare the two default border colours.
 */
#include "llib/gui/gui_color.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/ui/test_gui_application.h"

namespace {

// Each system colour comes from its own role of the desktop theme's palette.
TEST(GuiColor, SystemColoursFollowTheDesktopTheme) {
  platform::ui::test::EnsureGuiApplication();
  const QPalette saved = QGuiApplication::palette();
  QPalette theme = saved;
  struct Case {
    const char* what;
    QPalette::ColorRole role;
    LGuiColor (*colour)();
  } cases[] = {
      {"highlight", QPalette::Highlight, &LGuiColor::GetSysHighlightColor},
      {"control background", QPalette::Button, &LGuiColor::GetSysControlBackgroundColor},
      {"inactive border", QPalette::Mid, &LGuiColor::GetSysInactiveBorderColor},
      {"active border", QPalette::Dark, &LGuiColor::GetSysActiveBorderColor},
      {"window background", QPalette::Window, &LGuiColor::GetSysWindowBackgroundColor},
      {"button text", QPalette::ButtonText, &LGuiColor::GetSysButtonTextColor},
      {"window text", QPalette::WindowText, &LGuiColor::GetSysWindowTextColor},
  };
  // The shade number makes the roles differ: the first gets 10, 20, 30 and the seventh 70, 140,
  // 210, all within a byte. The second loop counts again in the same order to know what to expect.
  int shade = 0;
  for (const Case& c : cases) {
    ++shade;
    theme.setColor(c.role, QColor(10 * shade, 20 * shade, 30 * shade));
  }
  QGuiApplication::setPalette(theme);
  shade = 0;
  for (const Case& c : cases) {
    ++shade;
    LGuiColor colour = c.colour();
    EXPECT_EQ(colour.GetRed(), 10 * shade) << c.what;
    EXPECT_EQ(colour.GetGreen(), 20 * shade) << c.what;
    EXPECT_EQ(colour.GetBlue(), 30 * shade) << c.what;
  }
  // Must come before the border check, which is about the default theme, and keeps later tests
  // from seeing the shades.
  QGuiApplication::setPalette(saved);
  // The default theme's borders: the active one stands out more.
  EXPECT_LT(LGuiColor::GetSysActiveBorderColor().GetRed(),
            LGuiColor::GetSysInactiveBorderColor().GetRed());
}

}  // namespace

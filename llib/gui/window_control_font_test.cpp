#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "llib/gui/font_test_support.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/test_control_window.h"

namespace {

// The desktop's font changes after start-up; buttons and fields made later take the
// system font's family, which the program looked up at start-up, in the theme's size.
TEST(ControlFontTest, ControlsMadeAfterStartUpTakeTheSystemFont) {
  ASSERT_TRUE(fonttest::PinFonts());
  char system[260];
  LGuiFont::GetSystemFontName(system);
  ASSERT_STREQ(system, "DejaVu Sans");
  QApplication::setFont(QFont("Liberation Serif", 11));
  {
    qmtest::RecordingWindow window;
    ASSERT_TRUE(window.Open());
    window.AddButton(3301, "Export", true, 10, 10, 120, 30);
    window.AddInput(3302, 10, 50, 120);
    window.AddStatic(3303, "Plain", 10, 90, 120);
    for (int id : {3301, 3302}) {
      QWidget* widget = window.Widget(id);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->font().family().toStdString(), "DejaVu Sans") << id;
      EXPECT_EQ(widget->font().pointSize(), 11) << id;
    }
    EXPECT_EQ(window.Widget(3303)->font().family().toStdString(), "Liberation Serif");
    window.DestroyCommon();
  }
  platform::ui::test::RunPendingEvents();
  fonttest::PinFonts();
}

}  // namespace

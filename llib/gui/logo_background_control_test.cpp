/*
 * Opens a real window, lets the control paint itself and checks the grey in two opposite corners
 * of the grabbed widget.
 */
#include "llib/gui/logo_background_control.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

TEST(LogoBackgroundControl, CoversTheWholeControlInGrey) {
  ui::test::EnsureGuiApplication();
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(300, 200));
  window.AddPaintControl(61, 10, 10, 240, 160);
  LOrvaneLogoBackgroundControl background;
  ASSERT_TRUE(background.Init(window, 61));
  background.UpdateNow();
  for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
  QImage shot = window.Widget(61)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
  // The control is 240 by 160, so this is its last pixel; a fill that stopped short would miss it.
  EXPECT_EQ(shot.pixel(239, 159), qRgb(0x80, 0x80, 0x80));
  background.DestroyPaintControl();
  window.DestroyCommon();
}

}  // namespace

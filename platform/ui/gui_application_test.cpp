#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

#include "platform/ui/test_gui_application.h"

namespace {

int InkedPixels(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
  return inked;
}

// The application's style keeps the desktop's look but its own help-tag delay, and draws
// the overflow chevrons itself instead of searching the icon theme for them.
TEST(GuiApplicationStyle, HelpTagsWaitAndTheChevronsAreDrawnHere) {
  platform::ui::test::EnsureGuiApplication();
  QStyle* style = QApplication::style();
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 750);
  const QIcon across = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QIcon down = style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
  EXPECT_GT(InkedPixels(across), 10);
  EXPECT_GT(InkedPixels(down), 10);
  EXPECT_NE(across.pixmap(16, 16).toImage(), down.pixmap(16, 16).toImage());
}

}  // namespace

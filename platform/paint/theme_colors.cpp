/*
 * Maps each theme colour to a Qt palette role and reads it from the application's palette, or from
 * a fixed light palette when no application object exists.
 */
#include "platform/paint/theme_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::paint {
namespace {

QPalette::ColorRole RoleOf(ThemeColor which) {
  switch (which) {
    case ThemeColor::kHighlight:
      return QPalette::Highlight;
    case ThemeColor::kControlBackground:
      return QPalette::Button;
    case ThemeColor::kInactiveBorder:
      return QPalette::Mid;
    case ThemeColor::kActiveBorder:
      return QPalette::Dark;
    case ThemeColor::kWindowBackground:
      return QPalette::Window;
    case ThemeColor::kButtonText:
      return QPalette::ButtonText;
    case ThemeColor::kWindowText:
      return QPalette::WindowText;
  }
  // Reached only by a value outside the enumerators, which then reads as the window background.
  return QPalette::Window;
}

}  // namespace

Color GetThemeColor(ThemeColor which) {
  QColor c;
  if (QGuiApplication::instance() != nullptr)
    c = QGuiApplication::palette().color(RoleOf(which));
  else if (which == ThemeColor::kHighlight)
    c = QColor(0x30, 0x8C, 0xC6);
  else
    c = QPalette(QColor(0xEF, 0xEF, 0xEF)).color(RoleOf(which));
  // The alpha is fixed at 1, so any transparency in the palette's colour is dropped.
  return {c.redF(), c.greenF(), c.blueF(), 1};
}

}  // namespace platform::paint

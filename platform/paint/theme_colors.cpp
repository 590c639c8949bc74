#include "platform/paint/theme_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::paint {

Color GetThemeColor(ThemeColor which) {
  QPalette palette =
      QGuiApplication::instance() ? QGuiApplication::palette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
  QColor c;
  switch (which) {
    case ThemeColor::kHighlight:
      c = QGuiApplication::instance() ? palette.color(QPalette::Highlight)
                                      : QColor(0x30, 0x8C, 0xC6);
      break;
    case ThemeColor::kControlBackground:
      c = palette.color(QPalette::Button);
      break;
    case ThemeColor::kInactiveBorder:
      c = palette.color(QPalette::Mid);
      break;
    case ThemeColor::kActiveBorder:
      c = palette.color(QPalette::Dark);
      break;
    case ThemeColor::kWindowBackground:
      c = palette.color(QPalette::Window);
      break;
    case ThemeColor::kButtonText:
      c = palette.color(QPalette::ButtonText);
      break;
  }
  return {c.redF(), c.greenF(), c.blueF(), 1};
}

}  // namespace platform::paint

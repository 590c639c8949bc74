#include "platform/ui/theme_font.h"

#include <QApplication>
#include <QFontMetricsF>

#include <cmath>

#include "platform/ui/native_widgets.h"

namespace platform::ui {

QFont ThemeFontOf(int themeFont) {
  QFont font = themeFont == kThemePushButtonFont ? QApplication::font("QPushButton") : QApplication::font();
  if (themeFont == kThemeSmallSystemFont || themeFont == kThemeSmallEmphasizedSystemFont) {
    // The small system font is 11 points where the system font is 13.
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    else
      font.setPixelSize(std::max(1, font.pixelSize() * 11 / 13));
  }
  if (themeFont == kThemeSmallEmphasizedSystemFont || themeFont == kThemeEmphasizedSystemFont)
    font.setBold(true);
  return font;
}

bool MeasureTextInFont(const QFont& font, const std::string& text, int wrapWidth, int* width, int* height) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return false;
  QFontMetricsF metrics(font);
  QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
  int flags = wrapWidth > 0 ? Qt::TextWordWrap : 0;
  QRectF bounds = metrics.boundingRect(QRectF(0, 0, wrapWidth > 0 ? wrapWidth : 1e6, 1e6), flags, string);
  if (width != nullptr)
    *width = static_cast<int>(std::ceil(bounds.width()));
  if (height != nullptr)
    *height = static_cast<int>(std::ceil(bounds.height()));
  return true;
}

QFont CommandLinkTitleFont() {
  QFont font = ThemeFontOf(kThemeSystemFont);
  font.setPointSize(20);
  return font;
}

bool MeasureThemeTextAtSize(int themeFont, int pointSize, const std::string& text, int wrapWidth, int* width,
                            int* height) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return false;
  QFont font = ThemeFontOf(themeFont);
  font.setPointSize(std::max(1, pointSize));
  return MeasureTextInFont(font, text, wrapWidth, width, height);
}

bool MeasureThemeText(int themeFont, const std::string& text, int wrapWidth, int* width, int* height) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return false;
  return MeasureTextInFont(ThemeFontOf(themeFont), text, wrapWidth, width, height);
}

}  // namespace platform::ui

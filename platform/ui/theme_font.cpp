/*
 * Turns a theme font number into a QFont and measures text in that font. The two MeasureThemeText
 * functions first make sure a QApplication exists, then build the font through ThemeFontOf and
 * pass it to MeasureTextInFont, which converts the UTF-8 text and hands it to the painting layer.
 */
#include "platform/ui/theme_font.h"

#include <QApplication>

#include <cmath>

#include "platform/paint/text_qt.h"
#include "platform/ui/native_widgets.h"

namespace platform::ui {

QFont ThemeFontOf(int themeFont) {
  // A number that no test here names ends as the plain application font.
  QFont font = themeFont == kThemePushButtonFont ? QApplication::font("QPushButton") : QApplication::font();
  // Qt reports a point size of -1 for a font sized in pixels, so that case scales whole pixels: 15
  // becomes 15 * 11 / 13 = 12.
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

// Controls measure their texts with the text engine that painted text uses.
bool MeasureTextInFont(const QFont& font, const std::string& text, int wrapWidth, int* width, int* height) {
  QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
  return platform::paint::MeasureQtText(font, string, wrapWidth, width, height);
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
  // Qt accepts point sizes above 0 only, so 0 or less becomes 1.
  font.setPointSize(std::max(1, pointSize));
  return MeasureTextInFont(font, text, wrapWidth, width, height);
}

bool MeasureThemeText(int themeFont, const std::string& text, int wrapWidth, int* width, int* height) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return false;
  return MeasureTextInFont(ThemeFontOf(themeFont), text, wrapWidth, width, height);
}

}  // namespace platform::ui

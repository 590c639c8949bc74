#include "llib/gui/charsets_lower_case.h"

#include <QLocale>
#include <QString>

#include <cstring>

#include "llib/gen/utf8_text.h"

void LCharsetsLowerCase(char* text) {
  if (!text) return;
  size_t length = std::strlen(text);
  if (LUTF8ValidPrefixLength(text) != length) return;
  QByteArray lower = QLocale().toLower(QString::fromUtf8(text, qsizetype(length))).toUtf8();
  LUTF8CopyCut(text, lower.constData(), 259);
}

/*
 * Lower-cases through Qt's default locale once the whole text has passed as UTF-8; the buffer
 * overload works on a string copy and then writes the result back.
 */
#include "llib/gui/charsets_lower_case.h"

#include <QLocale>
#include <QString>

#include <cstring>

#include "llib/gen/utf8_text.h"

std::string LCharsetsLowerCase(const std::string& text) {
  if (LUTF8ValidPrefixLength(text.c_str()) != text.size()) return text;
  return QLocale().toLower(QString::fromUtf8(text.data(), qsizetype(text.size()))).toStdString();
}

void LCharsetsLowerCase(char* text) {
  if (!text) return;
  const std::string lower = LCharsetsLowerCase(std::string(text));
  LUTF8CopyCut(text, lower.c_str(), 259);
}

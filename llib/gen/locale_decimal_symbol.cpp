/*
 * Reads the decimal point from localeconv, with "." standing in when it is missing, empty or
 * cannot be copied.
 */
#include "llib/gen/locale_decimal_symbol.h"

#include <clocale>

#include "llib/gen/utf8_text.h"

void LGetLocaleDecimalSymbol(char (&symbol)[8]) {
  const lconv* conventions = std::localeconv();
  const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
  if (point == nullptr || *point == 0 || LUTF8CopyCut(symbol, point, 5) == 0) {
    symbol[0] = '.';
    symbol[1] = 0;
  }
}

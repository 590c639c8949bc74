// The decimal separator of the current locale (LC_NUMERIC) as UTF-8, at most 5 bytes and a
// terminator; "." when the locale names none.
#pragma once

void LGetLocaleDecimalSymbol(char (&symbol)[8]);

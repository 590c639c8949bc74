// Lower-casing UTF-8 text in place with the rules of the user's locale (font names are
// compared this way). The text lies in a 260-byte buffer: lower case may take more bytes, and
// the result is cut to 259. Text that is not UTF-8 stays as it is.
#pragma once

void LCharsetsLowerCase(char* text);

// Lower-casing UTF-8 text with the rules of the user's locale (font names are compared this
// way). Text that is not UTF-8 stays as it is.
#pragma once

#include <string>

// In place, in a 260-byte buffer: lower case may take more bytes, and the result is cut to
// 259.
void LCharsetsLowerCase(char* text);
// Of any length.
std::string LCharsetsLowerCase(const std::string& text);

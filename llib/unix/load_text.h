// Whole text files into a string: LLoadText takes the bytes as they are, LLoadTextAutoChar
// decodes them by their byte-order mark (UTF-16 of either order becomes UTF-8, a UTF-8
// mark is dropped). Both wait up to a second for a writer to let go of the file.
#pragma once

#include "llib/gen/string_long.h"

// False only when the file cannot be opened; a file of 4 GiB or more loads as empty.
bool LLoadText(const char* path, LStringLongTemplate<char>& text);
bool LLoadTextAutoChar(const char* path, LStringLongTemplate<char>& text);

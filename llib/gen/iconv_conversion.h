// Character-set conversion of text through the system's iconv, for texts in
// the single-byte sets that network services and old files use.
#pragma once

#include <cstddef>

// Converts text from character set `from` into `to` (a byte-oriented target
// such as "UTF-8") into a destination of size bytes: it is emptied first, at
// most size - 1 bytes are converted (whole characters only), and it is always
// terminated. An invalid sequence or a full destination ends the conversion
// with what was converted so far; a conversion that cannot be opened leaves
// it empty. True when the whole text was converted.
bool LCopyIconvFixedLength(char* destination, size_t size, const char* text, const char* to, const char* from);

// ISO-8859-1 text to UTF-8 in a 260-byte buffer (at most 259 bytes).
bool LCopyFromISO88591(char* destination, const char* text);

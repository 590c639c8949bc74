// Reading a project text line by line, as its reader and its listers do: a line ends at
// any line break (CR, LF, or CR LF and LF CR as one), except where the reader takes a
// line up to the next LF only (clip records); and section headers such as "tracks=%d".
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"

class QMProjectTextLines {
public:
  explicit QMProjectTextLines(const char* text) : at_(text ? text : "") {}

  // The next line into line; false (line empty) when the text is used up.
  bool NextLine(LStringLongTemplate<char>& line);
  // The same, ending only at the next LF: a CR stays in the line.
  bool NextLineToLF(LStringLongTemplate<char>& line);
  // Skips n lines (each to any line break); false when the text ran out first.
  bool SkipLines(long long n);
  bool AtEnd() const { return *at_ == 0; }

private:
  void Take(LStringLongTemplate<char>& line, size_t length);

  const char* at_;
};

// The line begins with prefix and then a decimal number (blanks, a sign, digits, as
// "%d" reads them; beyond int it stops at the nearest limit); false otherwise.
bool QMParseHeaderCount(const char* line, const char* prefix, int& count);
inline bool QMParseHeaderCount(const LStringLongTemplate<char>& line, const char* prefix, int& count) {
  return QMParseHeaderCount(line.GetString(), prefix, count);
}

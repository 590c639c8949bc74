/*
 * Moves one position through a text that stays the caller's and copies each line into a buffer the
 * caller reuses. Both line readers measure up to their own line end, let Take copy and advance,
 * then step over the break. Parsing a header count is separate and keeps no state.
 */
#include "project/project_text_lines.h"

#include <climits>
#include <cstring>

#include "llib/gen/text_writers.h"

void QMProjectTextLines::Take(LStringLongTemplate<char>& line, size_t length) {
  // The line's buffer is kept from line to line; nothing measures the rest of the text.
  if (char* buffer = line.GetBuffer()) {
    buffer[0] = 0;
    line.UpdateLength();
  }
  LStringLongTemplateAppender<char> writer(line);
  writer.AddCharacters(at_, uint32_t(length));
  writer.Terminate();
  at_ += length;
}

bool QMProjectTextLines::NextLine(LStringLongTemplate<char>& line) {
  if (!*at_) {
    line = "";
    return false;
  }
  Take(line, std::strcspn(at_, "\r\n"));
  if (*at_ == '\r' || *at_ == '\n') {
    char first = *at_++;
    // A second break character belongs to the first only if it differs: CR LF is one end, LF LF
    // leaves an empty line.
    if ((*at_ == '\r' || *at_ == '\n') && *at_ != first) ++at_;
  }
  return true;
}

bool QMProjectTextLines::NextLineToLF(LStringLongTemplate<char>& line) {
  if (!*at_) {
    line = "";
    return false;
  }
  Take(line, std::strcspn(at_, "\n"));
  if (*at_ == '\n') ++at_;
  return true;
}

bool QMProjectTextLines::SkipLines(long long n) {
  LStringLongTemplate<char> line;
  for (long long i = 0; i < n; ++i) {
    if (!NextLine(line)) return false;
  }
  return true;
}

bool QMParseHeaderCount(const char* line, const char* prefix, int& count) {
  size_t n = std::strlen(prefix);
  if (!line || std::strncmp(line, prefix, n) != 0) return false;
  const char* p = line + n;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Digits past INT_MAX are passed over but not added, so 99999999999 cannot overflow value and
    // is cut to INT_MAX below.
    if (value <= INT_MAX) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  count = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
  return true;
}

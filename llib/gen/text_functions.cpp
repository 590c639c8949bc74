/*
 * Measures, copies, compares, lowers and cleans zero-terminated texts. Most of the work is in
 * templates of the unnamed namespace, and the exported functions choose the character type or the
 * test for them; byte lengths and tstrcmp on bytes go to the C library. The in-place routines
 * write at or before the place they read, so a text never grows and needs no second buffer.
 * Another character type for the trims needs its own instantiations at the end.
 */
#include "llib/gen/text_functions.h"

#include <cstring>

namespace {

template <typename T> size_t Length(const T* text) {
  if (!text) return 0;
  const T* p = text;
  while (*p) ++p;
  return static_cast<size_t>(p - text);
}

// The destination must have room for the text and its zero. A null text still writes the zero, so
// the destination always ends up terminated.
template <typename T> T* Copy(T* destination, const T* text) {
  T* d = destination;
  if (text) {
    // The assignment copies the zero before the test sees it, so nothing is left to add after the
    // loop.
    while ((*d = *text) != 0) {
      ++d;
      ++text;
    }
  } else {
    *d = 0;
  }
  return destination;
}

// Compares as unsigned units so bytes from 0x80 sort after ASCII.
template <typename U, typename T> int Compare(const T* a, const T* b) {
  // A literal "" would fit only char; this array is an empty text for any T.
  static const T empty[1] = {0};
  if (!a) a = empty;
  if (!b) b = empty;
  // Testing only a for its end is enough: if b ends first, its zero differs from *a and stops the
  // loop.
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  U ua = static_cast<U>(*a), ub = static_cast<U>(*b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

// Independent of the locale, unlike tolower, so bytes of UTF-8 sequences cannot change.
inline unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

template <typename T> bool IsSpace(T c) { return c == ' '; }
template <typename T> bool IsWhiteSpace(T c) { return c >= 1 && c <= ' '; }
template <typename T> bool IsFormatting(T c) { return c >= 1 && c < ' '; }

// The character type may be signed; compare as unsigned so 0x80 and above
// never count as white space or formatting.
template <typename T> auto Unit(T c) {
  if constexpr (sizeof(T) == 1) {
    return static_cast<unsigned char>(c);
  } else {
    return static_cast<unsigned long>(c);
  }
}

template <typename T, typename Test> T* RemoveLeading(T* text, Test test) {
  if (!text || !*text) return text;
  T* p = text;
  while (*p && test(Unit(*p))) ++p;
  // The ranges overlap, hence memmove, and the + 1 brings the zero along. For "  ab" three units
  // move; for a text of spaces only the zero moves, which leaves "".
  if (p != text) std::memmove(text, p, (Length(p) + 1) * sizeof(T));
  return text;
}

// Walks back from the end and stops at the start at the latest, so a text of nothing but matching
// units becomes "". An empty text returns before anything is written.
template <typename T, typename Test> T* RemoveTrailing(T* text, Test test) {
  if (!text || !*text) return text;
  T* end = text + Length(text);
  while (end > text && test(Unit(end[-1]))) --end;
  *end = 0;
  return text;
}

}  // namespace

// The C library's own forms of the byte loops work a vector at a time.
size_t tstrlen(const char* text) { return text ? std::strlen(text) : 0; }
size_t tstrlen(const wchar_t* text) { return Length(text); }
size_t tstrbytes(const char* text) { return tstrlen(text); }
size_t lstrlen(const char* text) { return tstrlen(text); }
size_t lstrlen(const unsigned short* text) { return Length(text); }
size_t lstrlen(const wchar_t* text) { return Length(text); }

char* tstrcpy(char* destination, const char* text) { return Copy(destination, text); }
wchar_t* tstrcpy(wchar_t* destination, const wchar_t* text) { return Copy(destination, text); }

// strcmp compares the bytes as unsigned too; only its result is brought to -1, 0 or 1.
int tstrcmp(const char* a, const char* b) {
  // strcmp does not accept null, so null is replaced first.
  const int order = std::strcmp(a ? a : "", b ? b : "");
  return (order > 0) - (order < 0);
}
int tstrcmp(const wchar_t* a, const wchar_t* b) { return Compare<unsigned long>(a, b); }

// "Zeta" against "alpha" gives 1, since 'z' is above 'a', while tstrcmp gives -1 because 'Z'
// (0x5A) is below 'a' (0x61).
int tstricmp(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  const unsigned char* ua = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* ub = reinterpret_cast<const unsigned char*>(b);
  while (*ua && AsciiLower(*ua) == AsciiLower(*ub)) {
    ++ua;
    ++ub;
  }
  // The lowered values decide the order, so '_' (0x5F) sorts before 'A', which counts as 0x61.
  int ca = AsciiLower(*ua), cb = AsciiLower(*ub);
  return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

char* strlwr(char* text) {
  if (!text) return text;
  for (char* p = text; *p; ++p) *p = static_cast<char>(AsciiLower(static_cast<unsigned char>(*p)));
  return text;
}

template <typename T> T* LStringRemoveLeadingSpaces(T* text) {
  return RemoveLeading(text, [](auto c) { return IsSpace(c); });
}
template <typename T> T* LStringRemoveTrailingSpaces(T* text) {
  return RemoveTrailing(text, [](auto c) { return IsSpace(c); });
}
// Both orders give the same text, but cutting the end first leaves fewer units for the leading
// step to move.
template <typename T> T* LStringTrim(T* text) {
  return LStringRemoveLeadingSpaces(LStringRemoveTrailingSpaces(text));
}

template <typename T> T* LStringRemoveLeadingWhiteSpace(T* text) {
  return RemoveLeading(text, [](auto c) { return IsWhiteSpace(c); });
}
template <typename T> T* LStringRemoveTrailingWhiteSpace(T* text) {
  return RemoveTrailing(text, [](auto c) { return IsWhiteSpace(c); });
}
template <typename T> T* LStringTrimWhiteSpace(T* text) {
  return LStringRemoveLeadingWhiteSpace(LStringRemoveTrailingWhiteSpace(text));
}

template <typename T> T* LStringRemoveLeadingFormatting(T* text) {
  return RemoveLeading(text, [](auto c) { return IsFormatting(c); });
}
template <typename T> T* LStringRemoveTrailingFormatting(T* text) {
  return RemoveTrailing(text, [](auto c) { return IsFormatting(c); });
}
template <typename T> T* LStringTrimFormatting(T* text) {
  return LStringRemoveLeadingFormatting(LStringRemoveTrailingFormatting(text));
}

template <typename T> T* LStringCondenseWhiteSpace(T* text) {
  if (!text || !*text) return text;
  T* out = text;
  bool lastWasSpace = false;
  for (const T* in = text; *in; ++in) {
    bool space = IsWhiteSpace(Unit(*in));
    // The first unit of a run has already been written as a space, so the rest are dropped:
    // "a\x01\x02\x03z" becomes "a z".
    if (space && lastWasSpace) continue;
    *out++ = space ? T(' ') : *in;
    lastWasSpace = space;
  }
  *out = 0;
  return text;
}

// T is deduced from text alone, so an int such as 0x20 converts to the character type instead of
// causing a deduction conflict.
template <typename T> T* LStringRemoveChar(T* text, std::type_identity_t<T> c) {
  if (!text || c == 0) return text;
  T* out = text;
  for (const T* in = text; *in; ++in) {
    if (*in != c) *out++ = *in;
  }
  *out = 0;
  return text;
}

// The header only declares these templates, so callers in other sources link against the
// instantiations listed here.
template char* LStringTrim(char*);
template char* LStringRemoveLeadingSpaces(char*);
template char* LStringRemoveTrailingSpaces(char*);
template char* LStringRemoveLeadingWhiteSpace(char*);
template char* LStringRemoveTrailingWhiteSpace(char*);
template char* LStringTrimWhiteSpace(char*);
template char* LStringRemoveLeadingFormatting(char*);
template char* LStringRemoveTrailingFormatting(char*);
template char* LStringTrimFormatting(char*);
template char* LStringCondenseWhiteSpace(char*);
template char* LStringRemoveChar(char*, char);

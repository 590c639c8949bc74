/*
 * Reads one item per step, leaving position_ at the first non-blank byte after the comma, so Next
 * can decide from a single byte whether it faces the end, a quoted item or a plain one.
 */
#include "llib/gen/csv_iterator.h"

#include <cstring>

#include "llib/gen/text_parsers.h"
#include "llib/gen/text_writers.h"

namespace {

// Zero is excluded so that skipping blanks stops at the terminator.
bool IsBlank(char c) { return c >= 1 && c <= ' '; }

}  // namespace

template <typename T>
LCommaSeparatedListIteratorTemplate<T>::LCommaSeparatedListIteratorTemplate(const T* text)
  : position_(text ? text : "") {
  while (IsBlank(*position_)) ++position_;
  Next();
}

template <typename T>
void LCommaSeparatedListIteratorTemplate<T>::Next() {
  const T* p = position_;
  if (!*p) {
    item_ = LStringLongTemplate<T>();
    end_ = true;
    return;
  }
  if (*p == '"') {
    LStringLongTemplate<T> item(260u);
    {
      LStringLongTemplateWriter<T> writer(item);
      ++p;
      for (;;) {
        const T* quote = std::strchr(p, '"');
        size_t n = quote ? size_t(quote - p) : std::strlen(p);
        if (n >= UINT32_MAX) LStringLongTemplateTooLong();
        writer.AddCharacters(p, static_cast<uint32_t>(n));
        p += n;
        if (!quote) break;
        ++p;
        // A quote directly after a quote is text: a""b gives a"b. Anything else closes the item.
        if (*p != '"') break;
        writer.AddCharacter('"');
        ++p;
      }
      writer.Terminate();
    }
    item_.Assign(item);
    // Whatever lies between the closing quote and the comma is dropped.
    while (*p && *p != ',') ++p;
  } else {
    const T* end = p + std::strcspn(p, ",");
    const T* last = end;
    while (last > p && IsBlank(last[-1])) --last;
    LStringAssignBytes(item_, p, size_t(last - p));
    p = end;
  }
  // Takes one comma only: in "a,,b" the second remains and yields an empty item.
  if (*p == ',') ++p;
  while (IsBlank(*p)) ++p;
  position_ = p;
}

template class LCommaSeparatedListIteratorTemplate<char>;

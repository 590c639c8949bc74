// LCommaSeparatedListIteratorTemplate: walks the items of a comma-separated
// text (a line of a catalogue file, a list setting). An item in double quotes
// may hold commas, and two double quotes in it stand for one; blanks around
// items are dropped. The iterator reads a text it does not own.
#pragma once

#include <type_traits>

#include "llib/gen/string_long.h"

template <typename T = char>
class LCommaSeparatedListIteratorTemplate {
  static_assert(std::is_same_v<T, char>, "the iterator reads UTF-8 text");

public:
  // Skips leading bytes 0x01-0x20 and reads the first item. Null reads as "".
  explicit LCommaSeparatedListIteratorTemplate(const T* text);
  explicit LCommaSeparatedListIteratorTemplate(const LStringLongTemplate<T>& text)
    : LCommaSeparatedListIteratorTemplate(text.GetString()) {}

  // Reads the following item; past the last one the item is empty and the
  // end flag set (an empty text after a last comma is no item).
  void Next();

  bool IsEnd() const { return end_; }
  bool IsValid() const { return !end_; }
  const T* GetString() const { return item_.GetString(); }
  const LStringLongTemplate<T>& GetItem() const { return item_; }

private:
  const T* position_;
  LStringLongTemplate<T> item_;
  bool end_ = false;
};

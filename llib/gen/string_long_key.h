// LStringLongKey: the text key of the ordered map (LRBTree). It owns a copy
// of its text and orders byte-wise; a key without text sorts as "". Plain
// texts can be looked up without making a key first.
#pragma once

#include "llib/gen/string_long.h"

class LStringLongKey {
public:
  LStringLongKey(const char* text) : text_(text) {}
  LStringLongKey(const LStringLongTemplate<char>& text) : text_(text) {}
  LStringLongKey(const LStringLongKey& other) = default;
  LStringLongKey& operator=(const LStringLongKey& other) = default;

  int CompareOrdered(const LStringLongKey& other) const { return text_.CompareTo(other.text_); }
  int CompareOrdered(const LStringLongTemplate<char>& other) const { return text_.CompareTo(other); }
  int CompareOrdered(const char* text) const { return text_.CompareTo(text); }

  // Never null.
  const char* GetString() const { return text_.GetString(); }
  const LStringLongTemplate<char>& GetText() const { return text_; }

private:
  LStringLongTemplate<char> text_;
};

// LStringLongKey: the text key of the ordered map (LRBTree). It owns a copy
// of its text and orders byte-wise; a key without text sorts as "". Plain
// texts can be looked up without making a key first.
#pragma once

#include <cstdint>
#include <cstring>

#include "llib/gen/string_long.h"

class LStringLongKey {
public:
  LStringLongKey(const char* text) : text_(text) {}
  LStringLongKey(const LStringLongTemplate<char>& text) : text_(text) {}
  LStringLongKey(const LStringLongKey& other) = default;
  LStringLongKey& operator=(const LStringLongKey& other) = default;

  // The sign of tstrcmp's answer, reached through the C library's vectorised
  // comparisons: the tree compares keys on every step down.
  int CompareOrdered(const LStringLongKey& other) const { return CompareOrdered(other.text_); }
  int CompareOrdered(const LStringLongTemplate<char>& other) const {
    uint32_t a = text_.GetLength(), b = other.GetLength();
    int c = std::memcmp(text_.GetString(), other.GetString(), a < b ? a : b);
    return c != 0 ? c : (a > b) - (a < b);
  }
  int CompareOrdered(const char* text) const { return std::strcmp(text_.GetString(), text ? text : ""); }

  // Never null.
  const char* GetString() const { return text_.GetString(); }
  const LStringLongTemplate<char>& GetText() const { return text_; }

private:
  LStringLongTemplate<char> text_;
};

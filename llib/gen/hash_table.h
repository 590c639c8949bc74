// LHashTable: named text fields read from URL-encoded text of name=value
// pairs joined by '&' (a project file record, a settings record), with typed
// getters that fall back to the caller's default. Names are case-sensitive
// and kept in byte order; a name given twice is held twice, and look-ups see
// the field added last.
#pragma once

#include "llib/gen/rb_tree.h"
#include "llib/gen/string_long.h"
#include "llib/gen/string_long_key.h"

class LHashTable {
public:
  LHashTable() = default;
  LHashTable(const LHashTable&) = delete;
  LHashTable& operator=(const LHashTable&) = delete;

  // Adds the pairs of text to what is there: names end at '=' or '&', values
  // at '&', both URL-decoded; a pair whose name is empty is skipped, an empty
  // value is kept. Null adds nothing.
  void LoadHTTPStringUTF8(const char* text);
  void LoadHTTPString(const char* text) { LoadHTTPStringUTF8(text); }
  void LoadHTTPString(const LStringLongTemplate<char>& text) { LoadHTTPStringUTF8(text.GetString()); }

  // The value, or the default (null as "") when there is no such field.
  void GetString(const char* name, const char* fallback, LStringLongTemplate<char>& value) const;
  // The same into a 260-byte buffer, cut at 259 bytes at a character boundary.
  void GetString(const char* name, const char* fallback, char* buffer) const;
  // The value's text, or the default pointer itself.
  const char* GetParm(const char* name, const char* fallback) const;
  // The value as a decimal integer (leading blanks, a sign, digits; anything
  // else ends it; beyond the range of int it stops at the nearest limit); the
  // default when the field is missing or its value empty.
  int GetInt(const char* name, int fallback) const;
  // True when the value begins with '1', false for any other value; the
  // default when the field is missing or its value empty.
  bool GetBool(const char* name, bool fallback) const;
  bool TestFieldExists(const char* name) const { return Find(name) != nullptr; }
  bool TestExists(const char* name) const { return TestFieldExists(name); }

  // Replaces the value of the field that look-ups see, or adds a field.
  void SetString(const char* name, const char* value);
  void SetParmBottom(const char* name, const char* value) { SetString(name, value); }

  void Clear() { fields_.Clear(); }
  bool IsEmpty() const { return fields_.IsEmpty(); }

  // Walks the fields in name order (fields of one name in the order added).
  class ConstIterator {
  public:
    explicit ConstIterator(const LHashTable& table) : at_(table.fields_) {}
    bool IsValid() const { return at_.IsValid(); }
    void Next() { at_.Next(); }
    // The name and the value text; "" when past the end.
    const char* GetParm() const { return at_.IsValid() ? at_.GetKey().GetString() : ""; }
    const char* GetData() const;

  private:
    LRBTreeIterator<LStringLongKey, LStringLongTemplate<char>> at_;
  };

private:
  class Fields : public LRBTree<LStringLongKey, LStringLongTemplate<char>> {
  public:
    // The last field of that name in key order: the one added last.
    Node* FindLast(const char* name) const;
  };

  LStringLongTemplate<char>* Find(const char* name) const;

  Fields fields_;
};

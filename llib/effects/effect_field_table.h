// The fields of one effect-model text (a keyframed value, an effect item, a
// chain) read by name, with the readers' defaults, and a note of every field
// that was damaged: a number that is not one, a count that the text cannot hold.
// The text is URL-encoded name=value pairs joined by '&', split and decoded as
// the library's field table (LHashTable) does it, a name given twice reading
// as its last value; it is kept flat and hashed because chain texts are read
// on hot paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class LEffectFieldTable {
public:
  explicit LEffectFieldTable(const char* text);
  LEffectFieldTable(const LEffectFieldTable&) = delete;
  LEffectFieldTable& operator=(const LEffectFieldTable&) = delete;

  // The field's text, or null when there is none.
  const char* Find(const char* name) const;
  const char* Find(const char* prefix, int index) const;
  bool Exists(const char* name) const { return Find(name) != nullptr; }
  bool Exists(const char* prefix, int index) const { return Find(prefix, index) != nullptr; }

  // A decimal integer (blanks, a sign, digits; beyond int its limit); the
  // default when missing or empty.
  int GetInt(const char* name, int fallback);
  int GetInt(const char* prefix, int index, int fallback);
  // A number read the locale-free way (ttofl); 0 when missing.
  double GetNumber(const char* name);
  double GetNumber(const char* prefix, int index);
  // True when the text begins with '1'; the default when missing or empty.
  bool GetFlag(const char* name, bool fallback) const;
  // The text, "" when missing.
  const char* GetText(const char* name) const;
  const char* GetText(const char* prefix, int index) const;

  // A count read from the text, bounded by what the text can hold: below 0 it
  // is 0, above the number of fields it is that number (a longer run could
  // only repeat missing entries). Either is noted as damage.
  int GetCount(const char* name);

  // Marks the text as damaged (by a part the caller could not use).
  void SetDamaged() { damaged_ = true; }
  bool IsDamaged() const { return damaged_; }

private:
  struct Field {
    uint32_t name;  // offsets into the decoded text
    uint32_t value;
    uint32_t hash;  // of the name
  };

  // Room for n elements inside the table up to N, on the heap beyond: most texts are a
  // few fields, and loading one chain builds dozens of tables.
  template <class T, size_t N>
  class Room {
  public:
    T* Make(size_t n) {
      if (n > N) {
        heap_.reset(new T[n]);
        data_ = heap_.get();
      }
      return data_;
    }
    T* Get() const { return data_; }

  private:
    T inline_[N];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
  };

  Room<char, 256> decoded_;   // every name and value, each ended by a zero
  Room<Field, 32> fields_;    // in text order
  Room<uint32_t, 64> slots_;  // open addressing by name hash: field index + 1, 0 free
  size_t fieldCount_ = 0;
  size_t slotCount_ = 0;
  bool damaged_ = false;
};

// True for "[blanks][-]digits[.digits]" (at least one digit), the form the
// writers give numbers; the readers still take other texts as ttofl does.
bool LEffectIsNumberText(const char* text);

// The fields of one effect-model text (a keyframed value, an effect item, a
// chain) read by name, with the readers' defaults, and a note of every field
// that was damaged: a number that is not one, a count that the text cannot hold.
#pragma once

#include <cstdint>

#include "llib/gen/hash_table.h"
#include "llib/gen/string_long.h"

class LEffectFieldTable {
public:
  explicit LEffectFieldTable(const char* text);
  LEffectFieldTable(const LEffectFieldTable&) = delete;
  LEffectFieldTable& operator=(const LEffectFieldTable&) = delete;

  // The field's text, or null when there is none.
  const char* Find(const char* name) const { return table_.GetParm(name, nullptr); }
  const char* Find(const char* prefix, int index) const;
  bool Exists(const char* name) const { return table_.TestFieldExists(name); }
  bool Exists(const char* prefix, int index) const { return Find(prefix, index) != nullptr; }

  // A decimal integer; the default when missing or empty.
  int GetInt(const char* name, int fallback);
  int GetInt(const char* prefix, int index, int fallback);
  // A number read the locale-free way (ttofl); 0 when missing.
  double GetNumber(const char* name);
  double GetNumber(const char* prefix, int index);
  // True when the text begins with '1'; the default when missing or empty.
  bool GetFlag(const char* name, bool fallback) const { return table_.GetBool(name, fallback); }
  // The text, "" when missing.
  const char* GetText(const char* name) const { return table_.GetParm(name, ""); }
  const char* GetText(const char* prefix, int index) const;

  // A count read from the text, bounded by what the text can hold: below 0 it
  // is 0, above the number of fields it is that number (a longer run could
  // only repeat missing entries). Either is noted as damage.
  int GetCount(const char* name);

  // Marks the text as damaged (by a part the caller could not use).
  void SetDamaged() { damaged_ = true; }
  bool IsDamaged() const { return damaged_; }

private:
  LHashTable table_;
  int fields_ = 0;
  bool damaged_ = false;
};

// True for "[blanks][-]digits[.digits]" (at least one digit), the form the
// writers give numbers; the readers still take other texts as ttofl does.
bool LEffectIsNumberText(const char* text);
// True for "[blanks][+|-]digits" within the range of int.
bool LEffectIsIntegerText(const char* text);

// The settings text of a transition: numbers separated by single spaces.
// The reader takes them in order as sscanf's "%f", "%i" and "%u" would, and
// stops for good at the first that is not there; the writer puts them down
// into a 260-byte buffer. Both work the same in every locale.
#pragma once

#include <cstdint>

class LTransitionSettingsReader {
public:
  explicit LTransitionSettingsReader(const char* text) : at_(text ? text : "") {}

  // False (the value untouched) once a number is missing or unreadable.
  // Decimal separators are '.' or, from writers that used the user's
  // locale, ','; values that are no finite number count as unreadable.
  bool ReadDouble(double& value);
  bool ReadFloat(float& value);
  // Decimal; beyond int the nearest limit.
  bool ReadInt(int& value);
  // Decimal; a negative value wraps as strtoul's does, beyond 32 bits the limit.
  bool ReadUnsigned(uint32_t& value);

  // How many numbers were read.
  int GetCount() const { return count_; }

private:
  const char* SkipBlanks();
  template <class T>
  bool ReadFloatingValue(T& value);

  const char* at_;
  int count_ = 0;
  bool stopped_ = false;
};

class LTransitionSettingsWriter {
public:
  // The buffer holds 260 bytes; the text is cut at 259.
  explicit LTransitionSettingsWriter(char* buffer);

  LTransitionSettingsWriter& Int(int64_t value);
  // With that many decimals ("%.2f", "%f").
  LTransitionSettingsWriter& Fixed(double value, int decimals);
  // A flag as 1 or 0.
  LTransitionSettingsWriter& Flag(bool value) { return Int(value ? 1 : 0); }
  // Another settings text, as one more value.
  LTransitionSettingsWriter& Text(const char* text);

private:
  void Add(const char* text, uint32_t n);

  char* buffer_;
  uint32_t length_ = 0;
};

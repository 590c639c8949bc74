// LdB: a sound level in decibels, whole (LdB<signed char>, for meters and
// volumes) or fractional (LdB<float>), kept within -127..127 where -127 is
// silence; converted to and from Q24 gains (2^24 is unity) through tables.
#pragma once

#include <cstdint>

// Gains by whole dB from -128 to 127; -128 and -127 are 0 (silence).
class LdBTablesClass {
public:
  LdBTablesClass();
  // db is clamped to -128..127.
  int32_t GetAmplitude(int db) const { return amplitude[Index(db)]; }
  int32_t GetPower(int db) const { return power[Index(db)]; }

private:
  static int Index(int db) { return (db < -128 ? -128 : db > 127 ? 127 : db) + 128; }
  int32_t amplitude[256];  // 10^(dB/20) on the Q24 scale, at most 2^31 - 1
  int32_t power[256];      // 10^(dB/10) on the Q24 scale, at most 2^31 - 1
};

constexpr int32_t kLGainUnity = 0x1000000;

template <class T>
class LdB;

template <>
class LdB<signed char> {
public:
  constexpr LdB() = default;
  // Values outside -128..127 are clamped.
  constexpr LdB(int db) : value(static_cast<signed char>(db < -128 ? -128 : db > 127 ? 127 : db)) {}

  constexpr signed char GetDB() const { return value; }

  // The Q24 gain of the level: 2^24 at 0 dB, 0 at -127.
  int32_t GetLin() const;
  double GetLinFloat() const;
  // From a Q24 gain; 0 or less is -127.
  void SetLin(int32_t gain);
  // From a gain factor; 0 or less is -127.
  void SetLinFloat(double factor);
  // "%ddB", or "--dB" for -128; buffer of at least 260 bytes.
  char* GetText(char* buffer) const;

  LdB operator+(LdB other) const;
  LdB operator-(LdB other) const;
  LdB& operator+=(LdB other) { return *this = *this + other; }
  constexpr bool operator==(const LdB&) const = default;

  static const LdBTablesClass& GetTable();

private:
  signed char value = 0;
};

template <>
class LdB<float> {
public:
  constexpr LdB() = default;
  constexpr LdB(float db) : value(db) {}

  constexpr float GetDB() const { return value; }

  // The Q24 gain, interpolated linearly between the whole-dB table entries.
  int32_t GetLin() const;
  double GetLinFloat() const;
  // From a gain factor; 0 or less is -127; not rounded.
  void SetLinFloat(double factor);
  constexpr bool operator==(const LdB&) const = default;

  static const LdBTablesClass& GetTable();

private:
  float value = 0;
};

// The silent level.
constexpr int kLdBSilence = -127;

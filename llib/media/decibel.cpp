#include "llib/media/decibel.h"

#include <cmath>

#include "llib/gen/formatter.h"

namespace {

int32_t TableEntry(int db, double divisor) {
  if (db <= -127) return 0;
  double gain = std::trunc(std::pow(10.0, db / divisor) * kLGainUnity + 0.5);
  return gain >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(gain);
}

double ClampDB(double db) { return db < -127 ? -127 : db > 127 ? 127 : db; }

// Half away from zero, as the levels of the whole program round.
int RoundHalfAway(double db) { return static_cast<int>(db >= 0 ? db + 0.5 : db - 0.5); }

// A static initialiser of a function runs once even when threads race to it.
const LdBTablesClass& SharedTables() {
  static const LdBTablesClass tables;
  return tables;
}

}  // namespace

LdBTablesClass::LdBTablesClass() {
  for (int db = -128; db <= 127; ++db) {
    amplitude[db + 128] = TableEntry(db, 20.0);
    power[db + 128] = TableEntry(db, 10.0);
  }
}

const LdBTablesClass& LdB<signed char>::GetTable() { return SharedTables(); }
const LdBTablesClass& LdB<float>::GetTable() { return SharedTables(); }

int32_t LdB<signed char>::GetLin() const { return GetTable().GetAmplitude(value); }

double LdB<signed char>::GetLinFloat() const { return std::pow(10.0, value / 20.0); }

void LdB<signed char>::SetLin(int32_t gain) {
  if (gain <= 0) {
    value = kLdBSilence;
    return;
  }
  double db = 20.0 * std::log10(double(gain) / kLGainUnity);
  // The rounding side follows the gain, not the dB value, as the original did.
  db = gain >= kLGainUnity ? db + 0.5 : db - 0.5;
  *this = LdB(static_cast<int>(ClampDB(std::trunc(db))));
}

void LdB<signed char>::SetLinFloat(double factor) {
  if (!(factor > 0)) {
    value = kLdBSilence;
    return;
  }
  *this = LdB(RoundHalfAway(ClampDB(20.0 * std::log10(factor))));
}

char* LdB<signed char>::GetText(char* buffer) const {
  if (value == -128)
    tplsnprintf(buffer, 260, "--dB");
  else
    tplsnprintf(buffer, 260, "%ddB", int(value));
  return buffer;
}

LdB<signed char> LdB<signed char>::operator+(LdB other) const {
  return LdB(static_cast<int>(ClampDB(double(value) + double(other.value))));
}

LdB<signed char> LdB<signed char>::operator-(LdB other) const {
  return LdB(static_cast<int>(ClampDB(double(value) - double(other.value))));
}

int32_t LdB<float>::GetLin() const {
  // A value set from outside may lie beyond the range or be no number at all.
  double db = std::isnan(value) ? kLdBSilence : ClampDB(value);
  const LdBTablesClass& table = GetTable();
  double whole = std::floor(db);
  int i = static_cast<int>(whole);
  if (whole == db) return table.GetAmplitude(i);
  int64_t low = table.GetAmplitude(i);
  int64_t high = table.GetAmplitude(i + 1);
  return static_cast<int32_t>(low + static_cast<int64_t>((db - whole) * double(high - low)));
}

double LdB<float>::GetLinFloat() const { return std::pow(10.0, value / 20.0); }

void LdB<float>::SetLinFloat(double factor) {
  if (!(factor > 0)) {
    value = kLdBSilence;
    return;
  }
  value = static_cast<float>(ClampDB(20.0 * std::log10(factor)));
}

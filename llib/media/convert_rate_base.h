// The filter design that both sample-rate converters share: a Kaiser-windowed sinc
// split into L phases, the input advancing M/L frames per output frame. Coefficients
// are integers in units of 1/65536, so each phase sums to about 65536 (unity gain).
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"

class LConvertRateBase {
public:
  // The table is L x taps coefficients; with the approximate ratio L is at most 255,
  // with the exact one it is outputRate / gcd. A table too large to hold (more than
  // kMaxTableEntries, or refused by the allocator) leaves GetCoefficients() null.
  LConvertRateBase(int inputRate, int outputRate, int taps, bool wideMargin, bool approximate);
  ~LConvertRateBase();
  LConvertRateBase(const LConvertRateBase&) = delete;
  LConvertRateBase& operator=(const LConvertRateBase&) = delete;

  // The modified Bessel function I0 as its first seven terms.
  static long double Izero(long double x);

  int GetPhases() const { return phases; }  // L
  int GetStep() const { return step; }      // M
  int GetTaps() const { return taps; }
  long double GetCutOff() const { return cutOff; }
  long double GetBeta() const { return beta; }
  // Row p (0..L-1) of the filter; null when the table could not be made.
  const int32_t* GetCoefficients() const { return table.GetData(); }
  const int32_t* GetRow(int phase) const { return table.GetData() + int64_t(phase) * taps; }
  bool HasTable() const { return table.GetData() != nullptr; }

  // floor((frames x L + phase) / M) without forming frames x L: input frames (and a
  // phase in 1/L input frames, 0 or more) as output frames.
  int64_t InputToOutputFrames(int64_t frames, int64_t phase = 0) const {
    int64_t r = FloorMod(frames, step);
    return (frames - r) / step * phases + (r * phases + phase) / step;
  }
  // The remainder that has the divisor's sign (0..d-1 for d > 0).
  static int64_t FloorMod(int64_t n, int64_t d) {
    int64_t r = n % d;
    return r != 0 && (r < 0) != (d < 0) ? r + d : r;
  }

  static constexpr int64_t kMaxTableEntries = int64_t(1) << 23;

protected:
  int phases = 1;
  int step = 1;

private:
  void DesignFilter();

  int taps;
  long double cutOff;
  long double beta;
  LArray<int32_t> table;
};

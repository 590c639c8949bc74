/*
 * Turns two sample rates into a phase count L, a step M and a table of L rows of windowed-sinc
 * coefficients. The constructor settles the ratio, then the cut-off and beta, and calls
 * DesignFilter last because it reads all of them. Without a table the ratio remains usable and
 * HasTable returns false.
 */
#include "llib/media/convert_rate_base.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

}  // namespace

LConvertRateBase::LConvertRateBase(int inputRate, int outputRate, int tapCount, bool wideMargin,
                                   bool approximate)
    : taps(tapCount) {
  int64_t a = inputRate < 1 ? 1 : inputRate;
  int64_t b = outputRate < 1 ? 1 : outputRate;
  if (approximate) {
    double ratio = double(a) / double(b);
    double best = ratio;
    for (int i = 1; i <= 255; ++i) {
      // The numerator is a 16-bit value, as the ratio was always stored.
      uint16_t k = static_cast<uint16_t>(static_cast<int64_t>(std::floor(ratio * i + 0.5)));
      double error = std::fabs(ratio - double(k) / i);
      if (error < best) {
        best = error;
        phases = i;
        if (error < 0.00001) break;
      }
    }
    // Worked out again from the ratio in 64 bits, as k holds only 16; a product that rounds to 0
    // still gives a step of 1.
    int64_t m = static_cast<int64_t>(std::floor(ratio * phases + 0.5));
    step = static_cast<int>(m < 1 ? 1 : m > INT32_MAX ? INT32_MAX : m);
  } else {
    // The smallest d with ((a mod b) x d) mod b == 0.
    phases = static_cast<int>(b / std::gcd(a % b, b));
    int64_t m = a * phases / b;
    step = static_cast<int>(m < 1 ? 1 : m);
  }

  long double f, k;
  if (a < b) {
    f = 0.975L;
    k = 2.12L;
  } else {
    f = (long double)b / (long double)a - (wideMargin ? 0.09375L : 0.046875L);
    k = 4.538L;
  }
  cutOff = f;
  beta = k;

  // Counted in 64 bits: coprime rates make L the output rate itself.
  int64_t entries = int64_t(phases) * taps;
  if (taps > 0 && entries <= kMaxTableEntries) table.SetArrayCapacityLarge(size_t(entries));
  if (table.GetData()) DesignFilter();
}

LConvertRateBase::~LConvertRateBase() = default;

long double LConvertRateBase::Izero(long double x) {
  long double y = x * x;
  long double term = 1;
  long double sum = 1;
  for (int k = 1; k <= 6; ++k) {
    term *= y / (4.0L * k * k);
    sum += term;
  }
  return sum;
}

void LConvertRateBase::DesignFilter() {
  int half = taps / 2;
  // One more than half keeps |x| below r and the square root real: with 63 taps, x runs from just
  // above -32 to 31.
  long double r = half + 1;
  long double scale = cutOff * 65536.0L / Izero(beta);
  int32_t* out = table.GetData();
  for (int p = 0; p < phases; ++p) {
    for (int j = 0; j < taps; ++j) {
      long double x = (long double)(j - half) - (long double)p / phases;
      // Reached by the middle tap of phase 0, where sin(arg) / arg would be 0 / 0; the sinc's
      // limit there is 1.
      if (x == 0) {
        *out++ = static_cast<int32_t>(std::floor(cutOff * 65536.0L + 0.5L));
        continue;
      }
      long double window = Izero(beta * std::sqrt(1.0L - x * x / (r * r)));
      long double arg = cutOff * kPi * x;
      *out++ = static_cast<int32_t>(std::round(window * scale * std::sin(arg) / arg));
    }
  }
}

#include "llib/media/frame_rate_timebase.h"

#include <cmath>

namespace {

constexpr int kMaxTerm = 1001000;

}  // namespace

LRational LConvertFPStoTimebase(double fps) {
  LRational base = LDoubleToRational(1.0 / fps, kMaxTerm);
  // Rates stored with noise in their last digits reduce to huge terms; two
  // decimals are what any container keeps.
  if (base.den > 65535) base = LDoubleToRational(1.0 / (int(fps * 100) / 100.0), kMaxTerm);
  if (base.num == 0 || base.den == 0) base = LDoubleToRational(1.0 / 30.0, kMaxTerm);
  return base;
}

int64_t LConvertFPSto100ns(double fps) {
  if (std::fabs(fps) <= 0x1p-52) return 0;
  return static_cast<long long>(1e7 / fps + 0.5);
}

void LEndianReverse(uint64_t& value) { value = __builtin_bswap64(value); }

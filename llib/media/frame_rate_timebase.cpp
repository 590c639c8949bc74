#include "llib/media/frame_rate_timebase.h"

#include <cmath>

namespace {

constexpr int kMaxTerm = 1001000;

}  // namespace

LRational LFrameTimeBase(double fps, int largestTerm) {
  if (!(fps > 0)) return {0, 1};
  // A float keeps about seven digits, so a whole rate read back from one is off by
  // less than this; the NTSC rates are written with two or three decimals.
  constexpr double kWholeSlack = 1e-5, kNTSCSlack = 5e-4;
  const double whole = std::round(fps);
  if (whole >= 1 && std::fabs(fps - whole) < kWholeSlack && whole <= largestTerm) return {1, int32_t(whole)};
  const double ntsc = std::round(fps * 1.001);
  if (ntsc >= 1 && std::fabs(fps - ntsc * 1000.0 / 1001.0) < kNTSCSlack && ntsc * 1000 <= largestTerm)
    return {1001, int32_t(ntsc) * 1000};
  return LDoubleToRational(1.0 / fps, largestTerm);
}

LRational LConvertFPStoTimebase(double fps) {
  LRational base = LFrameTimeBase(fps, kMaxTerm);
  // Rates stored with noise in their last digits reduce to huge terms; two
  // decimals are what any container keeps.
  if (base.den > 65535) base = LFrameTimeBase(int(fps * 100) / 100.0, kMaxTerm);
  if (base.num == 0 || base.den == 0) base = LDoubleToRational(1.0 / 30.0, kMaxTerm);
  return base;
}

int64_t LConvertFPSto100ns(double fps) {
  if (std::fabs(fps) <= 0x1p-52) return 0;
  return static_cast<long long>(1e7 / fps + 0.5);
}

void LEndianReverse(uint64_t& value) { value = __builtin_bswap64(value); }

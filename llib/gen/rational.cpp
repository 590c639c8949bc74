/*
 * Works on fractions in integers wider than their terms, then brings the result back into range.
 * Products, quotients and converted doubles all end in LReduceFraction, which knows only unsigned
 * numbers, so its callers take the sign off first and put it back after. Rescaling does not
 * reduce: it multiplies and divides in 128 bits and reports failure as INT64_MIN.
 */
#include "llib/gen/rational.h"

#include <cmath>
#include <cstdlib>

namespace {

uint64_t UnsignedGCD(uint64_t a, uint64_t b) {
  while (b) {
    uint64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// Negating after the cast is defined for INT64_MIN too, and gives 2^63.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - uint64_t(v) : uint64_t(v); }

// Reduces a signed fraction whose terms came from 32-bit products.
LRational ReduceSigned(int64_t numerator, int64_t denominator) {
  bool negative = (numerator < 0) != (denominator < 0);
  uint64_t n, d;
  // The bound INT32_MAX makes the casts and the negation below fit int32_t.
  LReduceFraction(Magnitude(numerator), Magnitude(denominator), INT32_MAX, n, d);
  int32_t num = static_cast<int32_t>(n);
  return LRational{negative ? -num : num, static_cast<int32_t>(d)};
}

}  // namespace

int64_t GCD(int64_t a, int64_t b) {
  while (b) {
    // a % -1 would overflow for the smallest value; its remainder is 0.
    int64_t t = (b == -1) ? 0 : a % b;
    a = b;
    b = t;
  }
  // Remainders take the dividend's sign, so the result can be negative: GCD(12, -18) gives -6.
  return a;
}

bool LReduceFraction(uint64_t numerator, uint64_t denominator, uint64_t maximum, uint64_t& outNumerator,
                     uint64_t& outDenominator) {
  if (maximum == 0) maximum = 0xFFFFFFFFu;
  if (denominator == 0) {
    outNumerator = 0;
    outDenominator = 1;
    return true;
  }
  // The denominator is not 0 here, so g is at least 1.
  uint64_t g = UnsignedGCD(numerator, denominator);
  uint64_t n = numerator / g, d = denominator / g;
  if (n <= maximum && d <= maximum) {
    outNumerator = n;
    outDenominator = d;
    return true;
  }
  // Convergents p/q of the continued fraction, from 0/1 and 1/0.
  uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  // For 30000/1001 and maximum 255 the quotients 29 and 1 give 29/1 and 30/1; the next, 32, would
  // give 989/33, so 30/1 stays. p0 and q0 never exceed maximum, so the subtractions in the test
  // cannot wrap.
  while (d) {
    uint64_t a = n / d, r = n % d;
    // a * p1 + p0 > maximum, tested without overflow.
    if ((p1 && a > (maximum - p0) / p1) || (q1 && a > (maximum - q0) / q1)) break;
    uint64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    n = d;
    d = r;
  }
  if (q1 == 0) {
    // Even the integer part is beyond the maximum: the largest value in bounds.
    outNumerator = maximum;
    outDenominator = 1;
  } else {
    outNumerator = p1;
    outDenominator = q1;
  }
  // The last convergent would be n/d itself, which is out of bounds here, so the loop was left by
  // the break.
  return false;
}

LRational LMultiplyRational(LRational a, LRational b) {
  return ReduceSigned(int64_t(a.num) * b.num, int64_t(a.den) * b.den);
}

LRational LDivideRational(LRational a, LRational b) {
  return ReduceSigned(int64_t(a.num) * b.den, int64_t(a.den) * b.num);
}

int LCompareRationals(LRational a, LRational b) {
  int64_t t = int64_t(a.num) * b.den - int64_t(b.num) * a.den;
  if (t != 0) {
    // Each negative denominator flips the sign of the cross difference: 1/-2 against 1/3 has t = 3
    // + 2 = 5, yet the result is -1.
    bool negative = ((t < 0) != (a.den < 0)) != (b.den < 0);
    return negative ? -1 : 1;
  }
  if (a.den != 0 && b.den != 0) return 0;
  // With t = 0, one zero denominator and no zero numerator, both denominators are 0: two
  // infinities, ordered by sign.
  if (a.num != 0 && b.num != 0) return (b.num < 0) - (a.num < 0);
  return INT32_MIN;
}

int64_t LRescaleWithRounding(int64_t a, int64_t b, int64_t c, int rounding) {
  bool known = rounding == kLRoundTowardZero || rounding == kLRoundAwayFromZero ||
               rounding == kLRoundTowardMinusInfinity || rounding == kLRoundTowardPlusInfinity ||
               rounding == kLRoundNearest;
  if (c < 1 || b < 0 || !known) return INT64_MIN;
  if (a < 0) {
    // The work is done on the magnitude, so the directed modes swap: -3/2 toward minus infinity is
    // 3/2 toward plus infinity, 2, negated.
    int mirrored = rounding == kLRoundTowardMinusInfinity  ? kLRoundTowardPlusInfinity
                   : rounding == kLRoundTowardPlusInfinity ? kLRoundTowardMinusInfinity
                                                           : rounding;
    // INT64_MIN has no positive counterpart, so INT64_MAX takes its place.
    int64_t magnitude = LRescaleWithRounding(a == INT64_MIN ? INT64_MAX : -a, b, c, mirrored);
    return magnitude == INT64_MIN ? INT64_MIN : -magnitude;
  }
  // Added before the truncating division: 3/2 to nearest is (3 + 1) / 2 = 2.
  unsigned __int128 r = 0;
  if (rounding == kLRoundNearest) {
    r = uint64_t(c) / 2;
  } else if (rounding == kLRoundAwayFromZero || rounding == kLRoundTowardPlusInfinity) {
    r = uint64_t(c) - 1;
  }
  unsigned __int128 result = ((unsigned __int128)uint64_t(a) * uint64_t(b) + r) / uint64_t(c);
  return result > (unsigned __int128)INT64_MAX ? INT64_MIN : int64_t(result);
}

int64_t LRescaleRational(int64_t a, LRational from, LRational to, int rounding) {
  return LRescaleWithRounding(a, int64_t(from.num) * to.den, int64_t(to.num) * from.den, rounding);
}

LRational LDoubleToRational(double value, int maximum) {
  if (std::isnan(value)) return LRational{0, 0};
  if (std::isinf(value)) return LRational{value < 0 ? -1 : 1, 0};
  if (maximum < 1) maximum = INT32_MAX;
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  if (magnitude > maximum) return LRational{negative ? -maximum : maximum, 1};
  // The value as an integer over 2^(61 - e), e its binary exponent (at least 0):
  // below the maximum, so the numerator stays under 2^62.
  int exponent;
  // For 29.97 the exponent is 5, so e is 4 and the denominator 2^57.
  std::frexp(magnitude, &exponent);
  int e = exponent - 1 > 0 ? exponent - 1 : 0;
  uint64_t denominator = uint64_t(1) << (61 - e);
  uint64_t numerator = static_cast<uint64_t>(magnitude * double(denominator) + 0.5);
  uint64_t n, d;
  LReduceFraction(numerator, denominator, uint64_t(maximum), n, d);
  int32_t num = static_cast<int32_t>(n);
  return LRational{negative ? -num : num, static_cast<int32_t>(d)};
}

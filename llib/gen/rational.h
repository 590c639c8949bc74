// Exact arithmetic on rational numbers (frame rates, time bases, aspect
// ratios): reduction to bounded terms by continued fractions, products,
// quotients, comparison, and the rescaling of 64-bit values between time
// bases with an explicit rounding mode.
#pragma once

#include <cstdint>

struct LRational {
  int32_t num = 0;
  int32_t den = 1;
};

// Rounding modes of the rescaling functions.
enum : int {
  kLRoundTowardZero = 0,
  kLRoundAwayFromZero = 1,
  kLRoundTowardMinusInfinity = 2,
  kLRoundTowardPlusInfinity = 3,
  kLRoundNearest = 5,  // halves away from zero
};

// Euclid on signed numbers; GCD(a, 0) = a.
int64_t GCD(int64_t a, int64_t b);

// Reduces numerator/denominator to terms of at most maximum (0: 2^32 - 1);
// true when the result is exact. A zero denominator gives 0/1. Otherwise the
// last convergent of the continued fraction within bounds; a value above the
// maximum gives maximum/1.
bool LReduceFraction(uint64_t numerator, uint64_t denominator, uint64_t maximum, uint64_t& outNumerator,
                     uint64_t& outDenominator);

// Reduced with terms of at most 2^31 - 1; the sign goes to the numerator.
LRational LMultiplyRational(LRational a, LRational b);
LRational LDivideRational(LRational a, LRational b);

// -1, 0 or 1 by value; +x/0 is above -x/0; INT32_MIN when the two cannot be
// compared (0/0, or x/0 against 0).
int LCompareRationals(LRational a, LRational b);

// a * b / c exactly (128-bit intermediate), rounded as asked. INT64_MIN when
// b < 0, c < 1, the mode is unknown or the result does not fit 64 bits.
int64_t LRescaleWithRounding(int64_t a, int64_t b, int64_t c, int rounding);
// a * from / to, that is LRescaleWithRounding(a, from.num * to.den, to.num * from.den).
int64_t LRescaleRational(int64_t a, LRational from, LRational to, int rounding);

// The closest fraction with terms of at most maximum (maximum < 1 means
// 2^31 - 1): NaN gives 0/0, infinities +-1/0, a value beyond the maximum
// +-maximum/1; a negative value gets the negated fraction of its magnitude.
LRational LDoubleToRational(double value, int maximum);

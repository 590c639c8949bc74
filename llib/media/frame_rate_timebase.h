// Frame-rate helpers of the writers: the time base of one frame as a fraction
// (30000/1001 fps gives 1001/30000) and the frame duration in 100 ns units, and the
// byte reversal of a 64-bit field that big-endian containers need.
#pragma once

#include <cstdint>

#include "llib/gen/rational.h"

// One frame's time at fps as an exact fraction. Rates are stored as floats and typed with
// two or three decimals, so a rate near a whole number or an NTSC rate (n·1000/1001:
// "29.97", "23.976", "59.94") is that rate exactly; any other is the nearest fraction whose
// terms stay within largestTerm. 0/1 for a rate that is not above 0.
LRational LFrameTimeBase(double fps, int largestTerm = 1001000);
// The same for the writers that keep a denominator within 16 bits: a rate whose fraction
// needs more is cut to two decimals first. A rate without a usable fraction (0, NaN, ...)
// gives 1/30.
LRational LConvertFPStoTimebase(double fps);
// 0 for a rate of magnitude at most 2^-52.
int64_t LConvertFPSto100ns(double fps);
void LEndianReverse(uint64_t& value);

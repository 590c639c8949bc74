// Frame-rate helpers of the writers: the time base of one frame as a fraction
// (30000/1001 fps gives 1001/30000) and the frame duration in 100 ns units, and the
// byte reversal of a 64-bit field that big-endian containers need.
#pragma once

#include <cstdint>

#include "llib/gen/rational.h"

// A rate without a usable fraction (0, NaN, ...) gives 1/30.
LRational LConvertFPStoTimebase(double fps);
// 0 for a rate of magnitude at most 2^-52.
int64_t LConvertFPSto100ns(double fps);
void LEndianReverse(uint64_t& value);

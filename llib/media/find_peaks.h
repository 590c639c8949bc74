// The local maxima of a magnitude spectrum that stand above a level relative to its
// largest entry, in ascending order.
#pragma once

#include "llib/gen/arrays.h"
#include "llib/media/decibel.h"

// peaks needs room for count entries; a flat top counts once, at its first bin.
void FindPeaks(LArray<double>& magnitudes, int count, LArray<int>& peaks, int& peakCount,
               LdB<signed char> threshold);

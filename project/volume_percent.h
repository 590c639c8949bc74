// Track volumes as a fraction of full level and their levels in dB: the fraction runs
// linearly in gain from the silent level (-127 dB) at 0 to 0 dB at 1.
#pragma once

#include "llib/media/decibel.h"

LdB<float> QMGetDBFromVolumePercent(double fraction);
double QMGetVolumePercentFromDB(LdB<float> level);

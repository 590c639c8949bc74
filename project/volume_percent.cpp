/*
 * Converts by way of linear gain, where the fraction scales the span between silence and full
 * level, and a level's gain is divided by that span on the way back.
 */
#include "project/volume_percent.h"

#include <cmath>

namespace {

double Linear(double db) { return std::pow(10.0, db / 20.0); }

const double kSilentGain = Linear(kLdBSilence);
const double kFullGain = Linear(0);

}  // namespace

LdB<float> QMGetDBFromVolumePercent(double fraction) {
  LdB<float> level;
  level.SetLinFloat(kSilentGain + (kFullGain - kSilentGain) * fraction);
  return level;
}

double QMGetVolumePercentFromDB(LdB<float> level) { return Linear(level.GetDB()) / (kFullGain - kSilentGain); }

/*
 * Checks both directions at known points and one round trip, within small tolerances because
 * levels are held as floats.
 */
#include "project/volume_percent.h"

#include <gtest/gtest.h>

namespace {

TEST(VolumePercent, FractionsAndLevels) {
  EXPECT_NEAR(QMGetDBFromVolumePercent(1.0).GetDB(), 0.0, 1e-5);
  EXPECT_NEAR(QMGetDBFromVolumePercent(0.0).GetDB(), -127.0, 1e-4);
  // Half the gain is 20 x log10(0.5), about -6.02 dB.
  EXPECT_NEAR(QMGetDBFromVolumePercent(0.5).GetDB(), -6.0206, 1e-3);
  EXPECT_NEAR(QMGetDBFromVolumePercent(0.25).GetDB(), -12.0412, 1e-3);
  EXPECT_NEAR(QMGetVolumePercentFromDB(LdB<float>(0)), 1.0, 1e-6);
  EXPECT_NEAR(QMGetVolumePercentFromDB(QMGetDBFromVolumePercent(0.3)), 0.3, 1e-6);
  // A negative fraction gives a negative gain, which has to end at the silent level.
  EXPECT_NEAR(QMGetDBFromVolumePercent(-1).GetDB(), -127.0, 1e-4);
}

}  // namespace

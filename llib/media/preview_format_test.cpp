/*
 * Stores a preview size and time base, then checks the format built from them.
 */
#include "llib/media/preview_format.h"

#include <gtest/gtest.h>

#include "llib/graphics/pixel_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"

namespace {

TEST(PreviewFormat, TheUsersPreviewSizeAndRateInTheAskedPixelFormat) {
  QMSetPreviewResolution(640, 360);
  // The two settings hold the length of a frame, 1001/30000 of a second, so the expected rate is
  // the inverse, about 29.97.
  LUserSettingSet<int>("Settings", "PreviewNum", 1001);
  LUserSettingSet<int>("Settings", "PreviewDen", 30000);
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  EXPECT_EQ(format.imageFormat.width, 640);
  EXPECT_EQ(format.imageFormat.height, 360);
  EXPECT_EQ(format.imageFormat.pf, LPF_B8G8R8A8);
  EXPECT_FALSE(format.imageFormat.bottomUp);
  EXPECT_EQ(format.imageFormat, LImageFormat(LPF_B8G8R8A8, 640, 360));
  EXPECT_DOUBLE_EQ(format.frameRate, 30000.0 / 1001.0);
}

}  // namespace

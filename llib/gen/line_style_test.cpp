/*
 * Follows one style through setting, copying and dropping a custom dash pattern, checking that the
 * pattern is owned by the style and when the dash style changes with it.
 */
#include "llib/gen/line_style.h"

#include <gtest/gtest.h>

namespace {

TEST(LineStyle, CustomDashPatterns) {
  LLineStyle style(kLLineDashDot);
  EXPECT_EQ(style.dashStyle, kLLineDashDot);
  EXPECT_EQ(style.lineJoin, 0);
  EXPECT_EQ(style.miterLimit, 10.0f);
  EXPECT_EQ(style.customDash.GetSize(), 0u);

  LSizedArray<float> pattern(3);
  pattern[0] = 4, pattern[1] = 2, pattern[2] = 1;
  style.SetCustomDash(pattern);
  EXPECT_EQ(style.dashStyle, kLLineDashCustom);
  ASSERT_EQ(style.customDash.GetSize(), 3u);
  pattern[0] = 9;  // the style holds its own copy
  EXPECT_EQ(style.customDash[0], 4);

  LLineStyle copy = style;
  EXPECT_EQ(copy.customDash.GetSize(), 3u);
  EXPECT_EQ(copy.customDash[2], 1);

  // Moved off custom first, to show that an empty pattern clears the lengths and leaves this
  // choice alone.
  style.dashStyle = kLLineDashDash;
  style.SetCustomDash(LSizedArray<float>());
  EXPECT_EQ(style.dashStyle, kLLineDashDash);
  EXPECT_EQ(style.customDash.GetSize(), 0u);
}

}  // namespace

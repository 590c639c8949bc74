/*
 * Checks equality, clearing and the exact serialised texts. One state is carried through the
 * serialising calls in order, so later expectations rest on changes made by earlier ones.
 */
#include "llib/effects/clip_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/test_support.h"

namespace {

TEST(ClipState, EqualityAndTexts) {
  QMClipState state;
  QMClipState cleared;
  cleared.text = "x";
  cleared.in = 5;
  cleared.Clear();
  EXPECT_TRUE(state == cleared);

  QMClipState faster = state;
  faster.speedChange = 2;
  EXPECT_TRUE(faster != state);
  QMClipState nan = state;
  nan.speedChange = std::nan("");
  EXPECT_FALSE(nan == nan);
  QMClipState other = state;
  other.text = "y";
  EXPECT_FALSE(other == state);

  QMClipState range;
  range.text = "x";
  range.in = 10;
  range.out = 20;
  LStringLongTemplate<char> text("old");
  range.Serialise(text);
  EXPECT_STREQ(text.GetString(), "x&in=10&out=20&speedChange=1.000000");
  range.speedChange = -0.5;
  range.SerialiseSpeedChange(text);
  EXPECT_STREQ(text.GetString(), "x&speedChange=-0.500000");
  range.SerialiseSelf();
  EXPECT_STREQ(range.text.GetString(), "x&in=10&out=20&speedChange=-0.500000");
  // The text already ends in a range and speed from the call before, so the speed appears twice.
  range.SerialiseSpeedChangeSelf();
  EXPECT_STREQ(range.text.GetString(), "x&in=10&out=20&speedChange=-0.500000&speedChange=-0.500000");

  // In scope until the test ends, so the text below has to keep its decimal point under this
  // locale.
  qmtest::CommaDecimalLocale comma;
  QMClipState local;
  local.SerialiseSelf();
  EXPECT_STREQ(local.text.GetString(), "&in=0&out=0&speedChange=1.000000");
}

}  // namespace

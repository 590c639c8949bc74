#include "llib/effects/mask_effect_record.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_record_test_support.h"

namespace {

using qmtest::Text;

constexpr char kWholeFrame[] =
  "pointX0=value%3D0.000000%26keys%3D0&pointX1=value%3D1.000000%26keys%3D0&pointX2=value%3D1.000000%26keys%3D0"
  "&pointX3=value%3D0.000000%26keys%3D0&pointY0=value%3D0.000000%26keys%3D0&pointY1=value%3D0.000000%26keys%3D0"
  "&pointY2=value%3D1.000000%26keys%3D0&pointY3=value%3D1.000000%26keys%3D0&feathering=value%3D0.000000%26keys%3D0";

TEST(MaskEffectRecord, DefaultsAndEnabled) {
  LEffectMask mask;
  EXPECT_EQ(mask.GetType(), 48);
  EXPECT_EQ(Text(mask), kWholeFrame);
  EXPECT_FALSE(mask.IsEnabled());
  EXPECT_FALSE(mask.IsAnimated());

  // Writing replaces whatever the string held.
  LStringLongTemplate<char> text("old text");
  mask.SaveToString(text);
  EXPECT_STREQ(text.GetString(), kWholeFrame);

  const qmtest::LoadedRecord cases[] = {
    {48, kWholeFrame, false, kWholeFrame},
    // A corner inside the frame.
    {48, std::string(kWholeFrame) + "&pointX2=value%3D0.5", true, ""},
    {48, std::string(kWholeFrame) + "&pointY0=value%3D0.25", true, ""},
    // Feathering alone does not mask anything.
    {48, std::string(kWholeFrame) + "&feathering=value%3D0.5", false, ""},
    // Three corners mask, wherever they are.
    {48, "pointX0=value%3D0&pointX1=value%3D1&pointX2=value%3D1&pointY0=value%3D0&pointY2=value%3D1", true,
     "pointX0=value%3D0.000000%26keys%3D0&pointX1=value%3D1.000000%26keys%3D0&pointX2=value%3D1.000000%26keys%3D0"
     "&pointY0=value%3D0.000000%26keys%3D0&pointY1=value%3D0.000000%26keys%3D0&pointY2=value%3D1.000000%26keys%3D0"
     "&feathering=value%3D0.000000%26keys%3D0"},
    // No "pointX0": no corners at all, which masks everything.
    {48, "pointX1=value%3D1&feathering=value%3D0.25", true, "&feathering=value%3D0.250000%26keys%3D0"},
    {48, "", true, "&feathering=value%3D0.000000%26keys%3D0"},
  };
  for (const auto& c : cases) qmtest::ExpectLoaded(c);

  // A corner off the edges, and an X key, each enable the mask; a Y key does not.
  LEffectMask moved;
  moved.pointsX.GetFirst()->SetConstant(0.5);
  EXPECT_TRUE(moved.IsEnabled());
  LEffectMask keyedX;
  keyedX.pointsX.GetFirst()->AddKey(0.5, 0);
  EXPECT_TRUE(keyedX.IsEnabled());
  EXPECT_TRUE(keyedX.IsAnimated());
  LEffectMask keyedY;
  keyedY.pointsY.GetFirst()->AddKey(0.5, 1);
  EXPECT_FALSE(keyedY.IsEnabled());
  EXPECT_TRUE(keyedY.IsAnimated());
}

TEST(MaskEffectRecord, CornersAndTheirKeys) {
  LEffectMask mask;
  mask.AddPoint(0.5, 0.75);
  EXPECT_EQ(mask.GetPointCount(), 5u);
  EXPECT_TRUE(mask.IsEnabled());
  auto* key = mask.pointsX.GetLast()->AddKey(0, 0.25);
  mask.pointsX.GetLast()->AddKey(1, 0.75);
  mask.feathering.AddKey(0, 0);
  mask.feathering.AddKey(1, 0.5);
  EXPECT_FALSE(mask.DeleteAnimationKey(*key));  // the panel edits keys on the corners

  // Copies keep every corner with its keys; loading the text gives it back.
  LEffectMask copy(mask);
  EXPECT_EQ(Text(copy), Text(mask));
  LEffectMask loaded;
  EXPECT_TRUE(loaded.LoadFromString(Text(mask).c_str()));
  EXPECT_EQ(Text(loaded), Text(mask));
  EXPECT_EQ(loaded.GetPointCount(), 5u);

  // Re-timing reaches corners and feathering; clearing drops every key.
  mask.SplitAnimationAtPosition(0.5, true);
  mask.MultiplyAnimationPositions(2);
  EXPECT_DOUBLE_EQ(mask.pointsX.GetLast()->GetValue(1), 0.5);
  EXPECT_DOUBLE_EQ(mask.feathering.GetValue(1), 0.25);
  mask.ClearAnimation();
  EXPECT_FALSE(mask.IsAnimated());
  EXPECT_FALSE(mask.feathering.IsAnimated());
  EXPECT_DOUBLE_EQ(mask.pointsX.GetLast()->GetConstant(), 0.25);

  // A missing Y is 0; damage in a corner is reported, the corners kept.
  LEffectMask partial;
  EXPECT_TRUE(partial.LoadFromString("pointX0=value%3D0.5&pointX1=value%3D0.5&pointY1=value%3D0.5"));
  ASSERT_EQ(partial.GetPointCount(), 2u);
  EXPECT_DOUBLE_EQ(partial.pointsY.GetFirst()->GetConstant(), 0);
  EXPECT_FALSE(partial.LoadFromString("pointX0=value%3Dhalf&pointY0=value%3D0"));
  EXPECT_EQ(partial.GetPointCount(), 1u);
}

}  // namespace

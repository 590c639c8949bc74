/*
 * Loads the four colour records from texts and checks whether they are enabled and what they write
 * back, then which key operations reach each parameter, both through a table and by editing keys
 * directly. The expected results follow from the roles and defaults each record gives its
 * parameters, so a change there shows up here.
 */
#include "llib/effects/colour_effect_records.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_record_test_support.h"

namespace {

using qmtest::Constant;
using qmtest::Text;

TEST(ColourEffectRecords, DefaultsPartialLoadsAndEnabled) {
  const std::string bcg = "brightness=" + Constant("128.000000") + "&contrast=" + Constant("25.000000") +
                          "&gamma=" + Constant("1.000000");
  const std::string tint = "red=" + Constant("50.000000") + "&green=" + Constant("100.000000") +
                           "&blue=" + Constant("255.000000") + "&intensity=" + Constant("50.000000");
  const std::string black = Constant("0.000000");
  const std::string white = Constant("255.000000");
  const std::string twoTone =
    "ra=" + black + "&ga=" + black + "&ba=" + black + "&rb=" + white + "&gb=" + white + "&bb=" + white;
  const std::string chroma = "bg=" + Constant("9.000000") + "&fg=" + Constant("10.000000") + "&r=" + black +
                             "&g=" + white + "&b=" + black + "&enabled=" + Constant("1") + "&mode=2";

  // A record is enabled once one parameter leaves its neutral value, within a tolerance: gamma
  // 1.005 still counts as the neutral 1, while 1.02 does not. Tint with intensity 0 is enabled by
  // green 1 alone. Green screen stays enabled with its numbers at neutral, because only its switch
  // has that role.
  const qmtest::LoadedRecord cases[] = {
    // New items, and texts that change nothing.
    {6, "", true, bcg},
    {32, "", true, tint},
    {37, "", true, twoTone},
    {31, "", true, chroma},
    // Only what a text names changes.
    {6, "contrast=" + Constant("50.000000"),
     true, "brightness=" + Constant("128.000000") + "&contrast=" + Constant("50.000000") + "&gamma=" + Constant("1.000000")},
    {6, "brightness=" + black + "&contrast=" + black, false, ""},
    {6, "brightness=" + black + "&contrast=" + black + "&gamma=" + Constant("1.005"), false, ""},
    {6, "brightness=" + black + "&contrast=" + black + "&gamma=" + Constant("1.02"), true, ""},
    {32, "red=" + black + "&green=" + black + "&blue=" + black + "&intensity=" + black, false, ""},
    {32, "red=" + black + "&green=" + black + "&blue=" + black + "&intensity=" + Constant("1"), true, ""},
    {32, "red=" + black + "&green=" + Constant("1") + "&blue=" + black + "&intensity=" + black, true, ""},
    {37, "rb=" + black + "&gb=" + black + "&bb=" + black, true, ""},
    // Green screen: the switch alone; a missing mode is automatic.
    {31, "enabled=value%3D0%26keys%3D0&mode=1", false,
     "bg=" + Constant("9.000000") + "&fg=" + Constant("10.000000") + "&r=" + black + "&g=" + white + "&b=" + black +
       "&enabled=" + Constant("0") + "&mode=1"},
    {31, "bg=" + black + "&fg=" + Constant("1") + "&g=" + black, true, ""},
  };
  for (const auto& c : cases) qmtest::ExpectLoaded(c);

  LEffectChromaKey key;
  // Loading a text without a mode overwrites the 0 set here with automatic, so a reused record
  // keeps no mode from before.
  key.mode = 0;
  EXPECT_TRUE(key.LoadFromString(("bg=" + Constant("3")).c_str()));
  EXPECT_EQ(key.mode, LEffectChromaKey::kModeAutomatic);
  EXPECT_DOUBLE_EQ(key.background.GetConstant(), 3);
}

TEST(ColourEffectRecords, OperationsEachParameterTakes) {
  // The three flags leave enabling out: two-tone parameters lack that role and still have all
  // three, while the green screen switch has only that role and has none.
  const qmtest::ParameterRoles roles[] = {
    {6, "brightness", true, true, true},  {6, "gamma", true, true, true},
    {32, "red", true, true, true},        {32, "intensity", true, true, true},
    // Two-tone keys move with the clip, as every other record's do.
    {37, "ra", true, true, true},         {37, "bb", true, true, true},
    // Green screen cannot be keyframed: keys a text brings are left alone.
    {31, "bg", false, false, false},      {31, "b", false, false, false},
    {31, "enabled", false, false, false},
  };
  for (const auto& r : roles) qmtest::ExpectRoles(r);
}

TEST(ColourEffectRecords, KeyEditsThroughTheRecord) {
  LEffectBCG bcg;
  auto* gamma = bcg.gamma.AddKey(0.5, 2);
  LEffectTint tint;
  auto* foreign = tint.blue.AddKey(0.5, 2);
  // The key belongs to the tint record, so it is refused here and stays in place for its owner to
  // delete below.
  EXPECT_FALSE(bcg.DeleteAnimationKey(*foreign));
  EXPECT_TRUE(bcg.MoveAnimationKey(*gamma, 0.25));
  EXPECT_DOUBLE_EQ(bcg.gamma.GetKeys().GetFirst()->position, 0.25);
  EXPECT_TRUE(bcg.DeleteAnimationKey(*gamma));
  EXPECT_FALSE(bcg.IsAnimated());
  EXPECT_TRUE(tint.DeleteAnimationKey(*foreign));

  LEffectTwoTone twoTone;
  auto* colour = twoTone.greenB.AddKey(0.5, 2);
  EXPECT_TRUE(twoTone.DeleteAnimationKey(*colour));

  LEffectChromaKey key;
  auto* keyKey = key.red.AddKey(0.5, 2);
  // A key is present, yet the record does not count as animated, since red is visited without any
  // role.
  EXPECT_FALSE(key.IsAnimated());
  EXPECT_FALSE(key.DeleteAnimationKey(*keyKey));
  EXPECT_FALSE(key.MoveAnimationKey(*keyKey, 0.1));

  // The copy holds every parameter with its keys and the plain fields.
  key.mode = 0;
  LEffectChromaKey copy(key);
  EXPECT_EQ(Text(copy), Text(key));
  EXPECT_EQ(copy.red.GetKeys().GetCount(), 1u);
}

}  // namespace

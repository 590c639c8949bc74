/*
 * Pins down how single effect items behave: the base item's defaults and preset name, numbers and
 * switches as keyframed values, and the one-parameter records built on them. Items are changed
 * through the same calls a clip edit would make, and the outcome is compared as a list of keys, as
 * settings text or as the enabled and animated answers. The split test depends on the order of its
 * calls: split, then offset, then multiply.
 */
#include "llib/effects/effect_item.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "llib/effects/effect_item_t.h"
#include "llib/effects/one_parameter_effect_records.h"

namespace {

using Keys = std::vector<std::pair<double, double>>;

// Flattens the keys to (position, value) pairs in list order, so one comparison covers count,
// order and content. The pairs compare exactly, without a tolerance.
Keys KeysOf(const LAnimation<double>& value) {
  Keys keys;
  for (const auto& key : value.GetKeys()) keys.emplace_back(key.position, key.value);
  return keys;
}

std::string Text(const LEffectItem& item) {
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  return text.GetString();
}

TEST(EffectItem, BaseItem) {
  LEffectItem item(7);
  EXPECT_EQ(item.GetType(), 7);
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_TRUE(item.IsAnimated());
  EXPECT_STREQ(item.GetPresetName(), "Default Preset");
  // Starts non-empty to show that saving replaces the text rather than adding to it.
  LStringLongTemplate<char> text("old");
  item.SaveToString(text);
  EXPECT_STREQ(text.GetString(), "");

  std::string longName(300, 'n');
  item.SetPresetName(longName.c_str());
  EXPECT_EQ(std::string(item.GetPresetName()), longName.substr(0, 259));
  // A cut never splits a character: 129 two-byte characters are 258 bytes.
  std::string accents;
  for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
  item.SetPresetName(accents.c_str());
  EXPECT_EQ(std::string(item.GetPresetName()), accents.substr(0, 258));
  // The new name lies inside the item's own buffer, so setting it has to cope with overlapping
  // source and target. Skipping one two-byte character leaves 258 - 2 = 256 bytes.
  item.SetPresetName(item.GetPresetName() + 2);
  EXPECT_EQ(std::string(item.GetPresetName()), accents.substr(0, 256));
  LEffectItem copy(item);
  EXPECT_STREQ(copy.GetPresetName(), item.GetPresetName());
}

// The limit is inclusive: 0.01 from neutral counts as enabled, 0.009 does not. It is a distance,
// so values below neutral count too, as 99.99 against 100 and the key at -0.5 show.
TEST(EffectItem, NumberIsEnabledAwayFromNeutral) {
  struct Case {
    double neutral, constant;
    Keys keys;
    bool enabled;
  } cases[] = {
    {0, 0, {}, false},       {0, 0.01, {}, true},      {0, 0.009, {}, false},
    {100, 99.995, {}, false}, {100, 99.99, {}, true},  {100, 100, {}, false},
    // With keys only the keys count, not the constant.
    {0, 5, {{0, 0}, {1, 0}}, false},
    {0, 0, {{0, 0}, {1, -0.5}}, true},
  };
  for (const Case& c : cases) {
    LEffectItemT<double> item(0, c.neutral, c.constant, -1000, 1000);
    for (auto [p, v] : c.keys) item.AddKey(p, v);
    EXPECT_EQ(item.IsEnabled(), c.enabled) << c.neutral << " " << c.constant;
  }
}

TEST(EffectItem, SwitchIsEnabledWhenOn) {
  LEffectItemT<bool> item(0, true);
  EXPECT_TRUE(item.IsEnabled());
  item.AddKey(0, false);
  item.AddKey(1, false);
  EXPECT_FALSE(item.IsEnabled());  // all keys off, whatever the constant
  item.AddKey(0.5, true);
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_TRUE(item.IsAnimated());
  // The constant was true, but the key at 0 is off, so clearing leaves false; the key that is on
  // at 0.5 has no say.
  item.ClearAnimation();
  EXPECT_FALSE(item.IsAnimated());
  EXPECT_FALSE(item.GetConstant());  // the value at the clip's start
}

TEST(EffectItem, SplittingAClipRetimesBothHalves) {
  LEffectItemT<double> first(0, 0, 0, 0, 100);
  first.AddKey(0, 0);
  first.AddKey(1, 100);
  // Copied before the first split, since both halves must start from the whole curve; the copy has
  // keys of its own, which the edits to first do not touch.
  LEffectItemT<double> second(first);

  // The line from 0 to 100 is 25 at 0.25. The key at 1 goes and a key with that value is pinned at
  // the cut; the factor 1 / 0.25 = 4 then moves it to the end of the shorter clip.
  first.SplitAnimationAtPosition(0.25, true);
  EXPECT_EQ(KeysOf(first), (Keys{{0, 0}, {0.25, 25}}));
  first.MultiplyAnimationPositions(4);
  EXPECT_EQ(KeysOf(first), (Keys{{0, 0}, {1, 25}}));

  second.SplitAnimationAtPosition(0.25, false);
  EXPECT_EQ(KeysOf(second), (Keys{{0.25, 25}, {1, 100}}));
  // The offset must come before the factor: 0.25 goes to 0 and stays there, and 1 goes to 0.75 and
  // then back to 1. Multiplying first would leave the first key at about 0.083.
  second.OffsetAnimationPositions(-0.25);
  second.MultiplyAnimationPositions(1 / 0.75);
  EXPECT_EQ(KeysOf(second), (Keys{{0, 25}, {1, 100}}));

  // Ends are pinned before anything goes: a key inside keeps the curve.
  LEffectItemT<double> inner(0, 0, 0, 0, 100);
  inner.AddKey(0.5, 10);
  inner.AddKey(0.75, 30);
  // Pins 10 at 0 and 30 at 1, then reads the cut: 0.6 is 0.1 into the 0.25 between the inner keys,
  // so 10 + 20 * 0.4 = 18. The keys at 0.75 and 1 are dropped, which leaves those at 0, 0.5 and
  // 0.6.
  inner.SplitAnimationAtPosition(0.6, true);
  ASSERT_EQ(inner.GetKeys().GetCount(), 3u);
  EXPECT_EQ(KeysOf(inner)[0], (std::pair<double, double>(0, 10)));
  EXPECT_EQ(KeysOf(inner)[1], (std::pair<double, double>(0.5, 10)));
  EXPECT_DOUBLE_EQ(KeysOf(inner)[2].second, 18);

  // Without keys the split returns at once, and offset and multiply have nothing to loop over; no
  // key may appear and the constant must survive.
  LEffectItemT<double> constant(0, 0, 5, 0, 100);
  constant.SplitAnimationAtPosition(0.5, true);
  constant.OffsetAnimationPositions(0.2);
  constant.MultiplyAnimationPositions(2);
  EXPECT_FALSE(constant.IsAnimated());
  EXPECT_DOUBLE_EQ(constant.GetConstant(), 5);
}

TEST(EffectItem, KeyEditsThroughTheItem) {
  LEffectItemT<double> item(0, 0, 0, 0, 1);
  LEffectItemT<double> other(0, 0, 0, 0, 1);
  auto* key = item.AddKey(0.5, 1);
  // Same position and value as the item's own key, so the refusals below show that a key is
  // recognised by belonging to the item, not by what it holds.
  auto* foreign = other.AddKey(0.5, 1);
  EXPECT_FALSE(item.MoveAnimationKey(*foreign, 0.1));
  EXPECT_TRUE(item.MoveAnimationKey(*key, 0.2));
  EXPECT_EQ(KeysOf(item), (Keys{{0.2, 1}}));
  EXPECT_FALSE(item.DeleteAnimationKey(*foreign));
  EXPECT_TRUE(item.DeleteAnimationKey(*key));
  EXPECT_FALSE(item.IsAnimated());
}

TEST(OneParameterRecords, DefaultsTextsAndAnswers) {
  LEffectSaturation saturation;
  EXPECT_EQ(saturation.GetType(), 24);
  EXPECT_EQ(Text(saturation), "value=25.000000&keys=0");

  LEffectOpacity opacity;
  EXPECT_TRUE(opacity.IsEnabled());
  // For opacity 100 is the neutral value, so the record starts out enabled and setting 100
  // switches it off.
  opacity.SetConstant(100);
  EXPECT_FALSE(opacity.IsEnabled());

  LEffectExposure exposure;
  EXPECT_FALSE(exposure.IsEnabled());
  exposure.SetConstant(0.01);
  EXPECT_TRUE(exposure.IsEnabled());

  LEffectBlackAndWhite blackAndWhite;
  EXPECT_EQ(Text(blackAndWhite), "value=1&keys=0");
  blackAndWhite.LoadFromString("value=0");
  EXPECT_FALSE(blackAndWhite.IsEnabled());
  // One key is enough to count as animated. That key is off, and once there are keys the constant
  // 1 no longer counts, so the effect is disabled.
  blackAndWhite.LoadFromString("value=1&keys=1&position0=0.5&value0=0");
  EXPECT_TRUE(blackAndWhite.IsAnimated());
  EXPECT_FALSE(blackAndWhite.IsEnabled());

  // Effects that change by themselves are animated without keys.
  EXPECT_TRUE(LEffectWaves().IsAnimated());
  EXPECT_TRUE(LEffectOldFilm().IsAnimated());
  EXPECT_FALSE(LEffectSepia().IsAnimated());
  LEffectSepia sepia;
  // Sepia stays enabled even at 0, unlike the records above, which a neutral or off value
  // disables.
  sepia.SetConstant(0);
  EXPECT_TRUE(sepia.IsEnabled());

  LEffectPixelate pixelate;
  pixelate.LoadFromString("value=500");
  EXPECT_DOUBLE_EQ(pixelate.GetConstant(), 500);  // no clamping to the range
  EXPECT_DOUBLE_EQ(pixelate.GetMaximum(), 100);

  LEffectMotionBlur blur;
  EXPECT_EQ(blur.GetType(), 44);
  EXPECT_EQ(Text(blur), "value=300.000000&keys=0");
}

}  // namespace

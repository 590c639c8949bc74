#include "llib/effects/effect_item_composite.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/effects/sound_effect_records.h"

namespace {

std::string Text(const LEffectItem& item) {
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  return text.GetString();
}

// A record of the shape the colour and geometry records take: numbers with
// different roles, a switch, a plain integer and a plain flag.
class TestRecord : public LEffectItemComposite {
public:
  TestRecord() : LEffectItemComposite(99) {}
  LEffectItemT<double> level{0, 0, 10, 0, 100};
  LEffectItemT<double> restraint{0, 0, 0, 0, 2};
  LEffectItemT<bool> on{0, true};
  int mode = 2;
  bool keepAspect = false;

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override {
    visitor.Keyframed("level", kEffectParameterAll & ~kEffectParameterEnabled, level);
    visitor.Keyframed("restraint", kEffectParameterClear, restraint);
    visitor.Keyframed("on", kEffectParameterEnabled | kEffectParameterKeys, on);
    visitor.Integer("mode", mode, 2);
    visitor.Flag("keep", keepAspect);
  }
};

TEST(EffectItemComposite, TextPairsInOrderAndPartialLoads) {
  TestRecord record;
  EXPECT_EQ(Text(record),
            "level=value%3D10.000000%26keys%3D0&restraint=value%3D0.000000%26keys%3D0"
            "&on=value%3D1%26keys%3D0&mode=2&keep=0");

  // Only what the text names changes; a missing integer takes its default.
  record.mode = 1;
  record.keepAspect = true;
  EXPECT_TRUE(record.LoadFromString("restraint=value%3D2%26keys%3D0&unknown=5"));
  EXPECT_DOUBLE_EQ(record.level.GetConstant(), 10);
  EXPECT_DOUBLE_EQ(record.restraint.GetConstant(), 2);
  EXPECT_EQ(record.mode, 2);
  EXPECT_FALSE(record.keepAspect);

  EXPECT_TRUE(record.LoadFromString("mode=0&keep=1"));
  EXPECT_EQ(record.mode, 0);
  EXPECT_TRUE(record.keepAspect);

  // Damage in a parameter's text or in a plain field is reported, the rest read.
  EXPECT_FALSE(record.LoadFromString("level=value%3Dten&mode=1"));
  EXPECT_EQ(record.mode, 1);
  EXPECT_FALSE(record.LoadFromString("mode=two"));

  TestRecord copy(record);
  EXPECT_EQ(Text(copy), Text(record));
  EXPECT_STREQ(copy.GetPresetName(), record.GetPresetName());
}

TEST(EffectItemComposite, OperationsFollowTheRoles) {
  TestRecord record;
  // Enabled is decided by the switch alone, however far the level is.
  EXPECT_TRUE(record.IsEnabled());
  record.on.SetConstant(false);
  EXPECT_FALSE(record.IsEnabled());

  // Keys on the restraint: not animated, not re-timed, but cleared.
  record.restraint.AddKey(0.5, 1);
  record.restraint.AddKey(1, 2);
  EXPECT_FALSE(record.IsAnimated());
  record.SplitAnimationAtPosition(0.25, true);
  record.MultiplyAnimationPositions(4);
  EXPECT_EQ(record.restraint.GetKeys().GetCount(), 2u);
  EXPECT_DOUBLE_EQ(record.restraint.GetKeys().GetFirst()->position, 0.5);

  auto* levelKey = record.level.AddKey(0.5, 50);
  auto* onKey = record.on.AddKey(0.3, true);
  EXPECT_TRUE(record.IsAnimated());
  EXPECT_TRUE(record.DeleteAnimationKey(*levelKey));
  EXPECT_FALSE(record.level.IsAnimated());
  EXPECT_TRUE(record.MoveAnimationKey(*onKey, 0.6));
  EXPECT_DOUBLE_EQ(record.on.GetKeys().GetFirst()->position, 0.6);
  EXPECT_FALSE(record.DeleteAnimationKey(*record.restraint.GetKeys().GetFirst()));

  record.ClearAnimation();
  EXPECT_FALSE(record.restraint.IsAnimated());
  EXPECT_TRUE(record.on.IsAnimated());  // the switch takes no clear
  EXPECT_DOUBLE_EQ(record.restraint.GetConstant(), 1);  // value at 0, held from the first key
}

TEST(SoundEffectRecords, TextsAndAnswers) {
  LSoundEffectAmplify amplify;
  EXPECT_EQ(amplify.GetType(), 1001);
  EXPECT_EQ(Text(amplify), "amplify=value%3D100.000000%26keys%3D0");
  EXPECT_TRUE(amplify.IsEnabled());
  EXPECT_FALSE(amplify.IsAnimated());
  auto* key = amplify.amplify.AddKey(0.5, 200);
  EXPECT_TRUE(amplify.IsAnimated());
  EXPECT_TRUE(amplify.MoveAnimationKey(*key, 0.25));
  EXPECT_TRUE(amplify.DeleteAnimationKey(*key));

  EXPECT_EQ(Text(LSoundEffectChorus()),
            "delay=value%3D100.000000%26keys%3D0&modulation=value%3D50.000000%26keys%3D0"
            "&depth=value%3D30.000000%26keys%3D0&gain=value%3D50.000000%26keys%3D0");
  EXPECT_EQ(Text(LSoundEffectEcho()), "gain=value%3D50.000000%26keys%3D0&time=value%3D100.000000%26keys%3D0");
  EXPECT_EQ(Text(LSoundEffectReverb()),
            "decay=value%3D1000.000000%26keys%3D0&diffusion=value%3D50.000000%26keys%3D0"
            "&wetgain=value%3D0.000000%26keys%3D0&drygain=value%3D0.000000%26keys%3D0");

  // A chorus text without "depth" leaves the depth as it was.
  LSoundEffectChorus chorus;
  chorus.depth.SetConstant(12);
  EXPECT_TRUE(chorus.LoadFromString("delay=value%3D20%26keys%3D0&modulation=value%3D1%26keys%3D0&gain=value%3D7"));
  EXPECT_DOUBLE_EQ(chorus.delay.GetConstant(), 20);
  EXPECT_DOUBLE_EQ(chorus.modulation.GetConstant(), 1);
  EXPECT_DOUBLE_EQ(chorus.depth.GetConstant(), 12);
  EXPECT_DOUBLE_EQ(chorus.gain.GetConstant(), 7);

  // Keys on a fixed effect's parameter: not animated, not editable through
  // the record, yet re-timed with the clip.
  LSoundEffectReverb reverb;
  auto* wet = reverb.wetgain.AddKey(0, 0);
  reverb.wetgain.AddKey(1, 10);
  EXPECT_FALSE(reverb.IsAnimated());
  EXPECT_FALSE(reverb.DeleteAnimationKey(*wet));
  reverb.SplitAnimationAtPosition(0.5, false);
  reverb.OffsetAnimationPositions(-0.5);
  reverb.MultiplyAnimationPositions(2);
  ASSERT_EQ(reverb.wetgain.GetKeys().GetCount(), 2u);
  EXPECT_DOUBLE_EQ(reverb.wetgain.GetKeys().GetFirst()->position, 0);
  EXPECT_DOUBLE_EQ(reverb.wetgain.GetKeys().GetFirst()->value, 5);
  reverb.ClearAnimation();
  EXPECT_TRUE(reverb.wetgain.IsAnimated());  // clear is the base's: nothing

  LSoundEffectPan pan;
  EXPECT_FALSE(pan.IsEnabled());
  pan.SetConstant(0.01);
  EXPECT_TRUE(pan.IsEnabled());
  pan.SetConstant(-0.01);
  EXPECT_TRUE(pan.IsEnabled());
  EXPECT_EQ(Text(pan), "value=-0.010000&keys=0");
}

}  // namespace

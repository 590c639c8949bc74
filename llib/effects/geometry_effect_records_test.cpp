/*
 * Checks the text form, the enabled state and the parameter roles of the geometry records. The
 * first test loads text into fresh items by type number and compares what they save. The others
 * check which operations reach a parameter, and that keys can be edited on the parameter but not
 * through its record.
 */
#include "llib/effects/geometry_effect_records.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_record_test_support.h"

namespace {

using qmtest::Constant;
using qmtest::Text;

TEST(GeometryEffectRecords, DefaultsPartialLoadsAndEnabled) {
  const std::string zero = Constant("0.000000");
  const std::string one = Constant("1.000000");
  const std::string full = Constant("100.000000");
  const std::string crop = "x1=" + zero + "&y1=" + zero + "&x2=" + full + "&y2=" + full + "&restraint=" + zero;

  // A row gives the type, the text to load, whether the item then counts as enabled, and the text
  // it saves. Mirror and fisheye are enabled by default because their starting values already
  // change the picture: the switch is on, and the strength is 5 with a scale of 0.8.
  const qmtest::LoadedRecord cases[] = {
    {17, "", false, crop},
    {46, "", false, crop + "&maintainaspect=0"},
    {30, "", false, "positionx=" + zero + "&positiony=" + zero + "&scale=" + one + "&rotation=" + zero},
    {33, "", false, "x=" + zero + "&y=" + zero + "&z=" + zero},
    {34, "", false, "x=" + one + "&y=" + one},
    {35, "", false, "x=" + zero + "&y=" + zero},
    {36, "", true, "enabled=" + Constant("1") + "&mirrordirection=0"},
    {47, "", true, "strength=" + Constant("5.000000") + "&scale=" + Constant("0.800000")},
    // The rectangle alone decides; the aspect restraint does not.
    {17, "x1=" + Constant("0.01"), true, ""},
    {17, "restraint=" + Constant("2"), false,
     "x1=" + zero + "&y1=" + zero + "&x2=" + full + "&y2=" + full + "&restraint=" + Constant("2.000000")},
    {46, "y2=" + Constant("50") + "&maintainaspect=1", true,
     "x1=" + zero + "&y1=" + zero + "&x2=" + full + "&y2=" + Constant("50.000000") + "&restraint=" + zero +
       "&maintainaspect=1"},
    // An older zoom's own text: nothing it names is a zoom field.
    {46, "zoom=1", false, crop + "&maintainaspect=0"},
    {30, "scale=" + Constant("1.5"), true, ""},
    {33, "z=" + Constant("90"), true, ""},
    {34, "y=" + Constant("0.5"), true, ""},
    {35, "x=" + Constant("-10"), true, ""},
    {36, "enabled=value%3D0%26keys%3D0", false, "enabled=" + Constant("0") + "&mirrordirection=0"},
    {36, "mirrordirection=3", true, "enabled=" + Constant("1") + "&mirrordirection=3"},
    {47, "strength=" + zero + "&scale=" + one, false, ""},
  };
  for (const auto& c : cases) qmtest::ExpectLoaded(c);

  // A missing direction reads as left to right, whatever the item held.
  LEffectMirror mirror;
  // The item starts from a direction other than the default, so the check below would fail if
  // loading left the field alone.
  mirror.direction = LEffectMirror::kBottomToTop;
  // The nested text is percent-encoded, with %3D for "=" and %26 for "&", so its own separators do
  // not split the outer text.
  EXPECT_TRUE(mirror.LoadFromString("enabled=value%3D1%26keys%3D0"));
  EXPECT_EQ(mirror.direction, LEffectMirror::kLeftToRight);

  LEffectZoom zoom;
  zoom.maintainAspect = true;
  LEffectZoom again;
  EXPECT_TRUE(again.LoadFromString(Text(zoom).c_str()));
  EXPECT_TRUE(again.maintainAspect);
  EXPECT_EQ(Text(LEffectZoom(zoom)), Text(zoom));
  // The aspect flag belongs to zoom alone, although both classes share the visit of the rectangle.
  EXPECT_EQ(Text(LEffectCrop()).find("maintainaspect"), std::string::npos);
}

TEST(GeometryEffectRecords, OperationsEachParameterTakes) {
  const qmtest::ParameterRoles roles[] = {
    {17, "x1", true, true, true},          {17, "y2", true, true, true},
    // Keys on the restraint: cleared, but neither animating nor re-timed.
    {17, "restraint", false, false, true}, {46, "restraint", false, false, true},
    {46, "x2", true, true, true},          {30, "positionx", true, true, true},
    {30, "rotation", true, true, true},    {33, "y", true, true, true},
    {34, "x", true, true, true},           {35, "y", true, true, true},
    {36, "enabled", true, true, true},     {47, "strength", true, true, true},
    {47, "scale", true, true, true},
  };
  // The third flag of a row is clearing, the one operation the restraint takes part in.
  for (const auto& r : roles) qmtest::ExpectRoles(r);
}

TEST(GeometryEffectRecords, KeysAreNeverEditedThroughTheRecord) {
  LEffectCrop crop;
  LEffectMotion motion;
  LEffectMirror mirror;
  LEffectFisheye fisheye;
  // The order must match items below, because keys[i] is handed to items[i].
  LAnimationKeyBase* keys[] = {crop.x1.AddKey(0.5, 10), motion.scale.AddKey(0.5, 2), mirror.enabled.AddKey(0.5, false),
                               fisheye.scale.AddKey(0.5, 0.5)};
  LEffectItem* items[] = {&crop, &motion, &mirror, &fisheye};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(items[i]->DeleteAnimationKey(*keys[i])) << i;
    EXPECT_FALSE(items[i]->MoveAnimationKey(*keys[i], 0.1)) << i;
    // The refused calls must leave the key in place, so the item is still animated.
    EXPECT_TRUE(items[i]->IsAnimated()) << i;
  }
  // The same key that the record refused can be deleted through its parameter. This comes after
  // the loop, which still needs keys[0].
  EXPECT_TRUE(crop.x1.DeleteAnimationKey(*keys[0]));
}

}  // namespace

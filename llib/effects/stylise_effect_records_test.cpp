/*
 * Checks what the five stylise records load from text, what they write back, and which edits their
 * parameters accept. The first test runs a table of loads by effect number, then reloads one tiles
 * object to see old state replaced. The second checks parameter roles and then tries key edits
 * directly, where cartoon and shadow must refuse what the other three allow.
 */
#include "llib/effects/stylise_effect_records.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_record_test_support.h"

namespace {

using qmtest::Constant;

TEST(StyliseEffectRecords, DefaultsPartialLoadsAndEnabled) {
  const std::string zero = Constant("0.000000");
  const std::string tiles = "c=" + Constant("20.000000") + "&p=" + zero + "&s=0";

  // Each row gives the effect number, the text to load, whether the effect is then enabled, and
  // the text expected back, which is empty for disabled effects. One nonzero value is enough to
  // enable the vignette: width and strength at zero with blue at 1 still count.
  const qmtest::LoadedRecord cases[] = {
    {39, "", true,
     "w=" + Constant("0.200000") + "&s=" + Constant("0.500000") + "&r=" + zero + "&g=" + zero + "&b=" + zero},
    {38, "", true,
     "w=" + Constant("0.100000") + "&r=" + Constant("50.000000") + "&g=" + Constant("100.000000") +
       "&b=" + Constant("255.000000")},
    {40, "", true, tiles},
    {41, "", true, "cc=" + Constant("11.000000") + "&et=" + Constant("58.000000") + "&br=" + Constant("5.000000")},
    {45, "", true,
     "angle=" + Constant("45.000000") + "&r=" + zero + "&g=" + zero + "&b=" + zero + "&opacity=" +
       Constant("0.500000") + "&distance=" + zero + "&blurriness=" + Constant("10.000000")},
    {39, "w=" + zero + "&s=" + zero, false, ""},
    {39, "w=" + zero + "&s=" + zero + "&b=" + Constant("1"), true, ""},
    {38, "w=" + zero + "&r=" + zero + "&g=" + zero + "&b=" + zero, false, ""},
    // A shape alone keeps count and padding; a count alone resets the shape.
    {40, "s=1", true, "c=" + Constant("20.000000") + "&p=" + zero + "&s=1"},
    {40, "c=value%3D8.000000%26keys%3D0", true, "c=" + Constant("8.000000") + "&p=" + zero + "&s=0"},
    {41, "cc=" + zero + "&et=" + zero + "&br=" + zero, false, ""},
    {45, "angle=" + zero + "&opacity=" + zero + "&blurriness=" + zero, false, ""},
  };
  for (const auto& c : cases) qmtest::ExpectLoaded(c);

  // Both loads go to one object, so the second must actively put the shape back; a fresh object
  // would be a rectangle anyway.
  LEffectTiles shape;
  EXPECT_TRUE(shape.LoadFromString("s=1"));
  EXPECT_EQ(shape.shape, LEffectTiles::kHexagon);
  // The inner text value=8.000000&keys=0 is percent-encoded, because a bare = or & would split it
  // into outer fields.
  EXPECT_TRUE(shape.LoadFromString("c=value%3D8.000000%26keys%3D0"));
  EXPECT_EQ(shape.shape, LEffectTiles::kRectangle);
}

TEST(StyliseEffectRecords, OperationsEachParameterTakes) {
  // Cartoon and shadow carry the same three flags as the rest, so withholding key edits does not
  // alter the roles checked here.
  const qmtest::ParameterRoles roles[] = {
    {39, "w", true, true, true},       {39, "b", true, true, true},          {38, "g", true, true, true},
    {40, "c", true, true, true},       {40, "p", true, true, true},          {41, "et", true, true, true},
    {45, "angle", true, true, true},   {45, "blurriness", true, true, true},
  };
  for (const auto& r : roles) qmtest::ExpectRoles(r);

  // Key edits: through vignette, border and tiles; never through cartoon or shadow.
  LEffectCartoon cartoon;
  // The key belongs to this very object, so the refusals below come from the parameter's mask and
  // not from an unknown key.
  auto* own = cartoon.detail.AddKey(0.5, 2);
  EXPECT_FALSE(cartoon.DeleteAnimationKey(*own));
  EXPECT_FALSE(cartoon.MoveAnimationKey(*own, 0.2));
  LEffectShadow shadow;
  EXPECT_FALSE(shadow.DeleteAnimationKey(*shadow.opacity.AddKey(0.5, 1)));
  LEffectBorder border;
  auto* green = border.green.AddKey(0.5, 2);
  // The same pointer is used for the delete, so a moved key has to stay reachable through it.
  EXPECT_TRUE(border.MoveAnimationKey(*green, 0.75));
  EXPECT_TRUE(border.DeleteAnimationKey(*green));
  LEffectTiles tiles;
  EXPECT_TRUE(tiles.DeleteAnimationKey(*tiles.padding.AddKey(0.5, 0.1)));
}

}  // namespace

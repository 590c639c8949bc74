/*
 * Checks how LAnimation, a constant with an optional list of keys, evaluates, edits, copies and
 * stores its values, for numbers and for on/off values. The helpers turn a plain list of position
 * and value pairs into an animation and back, or into its text, so one expectation covers a whole
 * key list, order included. Key lists are compared exactly, while single numbers go through
 * EXPECT_DOUBLE_EQ, which allows a few units in the last place.
 */
#include "llib/effects/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<double, double>>;

// Adds the keys through AddKey, which keeps keys that share a position; AddKeyUnique would replace
// one of them.
LAnimation<double> Numbers(double constant, const Keys& keys) {
  LAnimation<double> value(constant);
  for (auto [position, v] : keys) value.AddKey(position, v);
  return value;
}

Keys KeysOf(const LAnimation<double>& value) {
  Keys keys;
  for (const auto& key : value.GetKeys()) keys.emplace_back(key.position, key.value);
  return keys;
}

// The std::string is built before the local buffer goes out of scope, so the result outlives it.
std::string Text(const LAnimation<double>& value) {
  LStringLongTemplate<char> text;
  value.SaveToString(text);
  return text.GetString();
}

TEST(Animation, EvaluatesConstantsKeysAndHeldEnds) {
  struct Case {
    Keys keys;
    double position, expected;
  } cases[] = {
    {{}, 0.3, 7},  // constant 7 everywhere
    {{}, -5, 7},
    {{{0.4, 2}}, 0, 2},  // one key holds everywhere, whatever the constant
    {{{0.4, 2}}, 0.9, 2},
    {{{0.25, 10}, {0.75, 30}}, 0.5, 20},
    {{{0.25, 10}, {0.75, 30}}, 0.1, 10},
    {{{0.25, 10}, {0.75, 30}}, 0.9, 30},
    {{{0.25, 10}, {0.75, 30}}, 0.75, 30},
    {{{0, 0}, {1, 100}}, 0.3, 30},
    // Positions closer than 2^-52: the first key, without a division.
    {{{0.5, 1}, {0.5 + 1e-17, 9}}, 0.5, 1},
  };
  // No key has the value 7, so a 7 can only come from the constant. Halfway between (0.25, 10) and
  // (0.75, 30) the result is 10 + 20 * 0.25 / 0.5 = 20. In the last case 0.5 + 1e-17 rounds to 0.5
  // itself, so the distance between the two keys is 0.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Numbers(7, c.keys).GetValue(c.position), c.expected) << c.position;
  }
}

TEST(Animation, KeysAtOnePositionKeepTheirOrder) {
  // (0.2, 0), then two keys at 0.5 added as 1 and 2, then (1, 3).
  LAnimation<double> value = Numbers(0, {{0.2, 0}, {0.5, 1}, {1, 3}});
  // Added when the key at 1 is already in, so it has to be inserted in the middle, behind the key
  // that is at 0.5.
  value.AddKey(0.5, 2);
  EXPECT_EQ(KeysOf(value), (Keys{{0.2, 0}, {0.5, 1}, {0.5, 2}, {1, 3}}));
  EXPECT_DOUBLE_EQ(value.GetValue(0.5), 1);                // the first at the position
  // Halfway from (0.5, 2) to (1, 3); counted from the first key's 1 it would be 2.
  EXPECT_DOUBLE_EQ(value.GetValue(0.75), 2.5);             // after it the last
  EXPECT_DOUBLE_EQ(value.GetValue(0.35), 0.5);             // before it the first
  value.AddKeyUnique(0.5, 9);                              // replaces only the first
  // The 1 is gone and the 9 stands behind the 2 that stayed, not in the place of the key it
  // replaced.
  EXPECT_EQ(KeysOf(value), (Keys{{0.2, 0}, {0.5, 2}, {0.5, 9}, {1, 3}}));
}

TEST(Animation, OnOffValuesStepAtKeys) {
  LAnimation<bool> value(false);
  value.AddKey(0.2, true);
  value.AddKey(0.6, false);
  // The first key's value holds before it, not the constant false.
  EXPECT_TRUE(value.GetValue(0.1));
  EXPECT_TRUE(value.GetValue(0.59));
  // The new value starts on the key's own position.
  EXPECT_FALSE(value.GetValue(0.6));
  EXPECT_FALSE(value.GetValue(0.9));
}

TEST(Animation, KeyEdits) {
  LAnimation<double> value(0);
  auto* only = value.AddKey(0.5, 7);
  EXPECT_TRUE(value.DeleteKey(*only));
  EXPECT_FALSE(value.IsAnimated());
  EXPECT_DOUBLE_EQ(value.GetConstant(), 7);  // the last key's value stays

  // A key near 0 within 2^-52 is at 0; at 1e-9 it is another position.
  LAnimation<double> near = Numbers(0, {{1e-17, 4}});
  near.AddKeyUnique(0, 5);
  // The position must be exactly 0, so the key at 1e-17 has not merely been given a new value.
  EXPECT_EQ(KeysOf(near), (Keys{{0, 5}}));
  LAnimation<double> apart = Numbers(0, {{1e-9, 4}});
  apart.AddKeyUnique(0, 5);
  EXPECT_EQ(KeysOf(apart), (Keys{{0, 5}, {1e-9, 4}}));

  LAnimation<double> other = Numbers(0, {{0.5, 1}});
  LAnimation<double> moved = Numbers(0, {{0.1, 1}, {0.5, 2}, {0.9, 3}});
  const LAnimationKeyBase& first = *moved.GetKeys().GetFirst();
  EXPECT_TRUE(moved.MoveKey(first, 0.7));
  EXPECT_EQ(KeysOf(moved), (Keys{{0.5, 2}, {0.7, 1}, {0.9, 3}}));
  // The foreign key lies at 0.5, where moved has a key too, so it is refused by identity and not
  // for want of a key at that position.
  EXPECT_FALSE(moved.MoveKey(*other.GetKeys().GetFirst(), 0.2));
  EXPECT_FALSE(moved.DeleteKey(*other.GetKeys().GetFirst()));
  EXPECT_EQ(KeysOf(moved), (Keys{{0.5, 2}, {0.7, 1}, {0.9, 3}}));

  moved.DeleteKeyAtPosition(0.7);
  EXPECT_EQ(KeysOf(moved), (Keys{{0.5, 2}, {0.9, 3}}));
  ASSERT_NE(moved.GetKeyAtPosition(0.9), nullptr);
  EXPECT_EQ(moved.GetKeyAtPosition(0.8), nullptr);

  LAnimation<double> cleared = Numbers(0, {{0.5, 3}, {1, 5}});
  cleared.ClearAnimation(0);
  EXPECT_FALSE(cleared.IsAnimated());
  // 3 is the value at position 0, held back from the first key at 0.5; the last key's 5 plays no
  // part.
  EXPECT_DOUBLE_EQ(cleared.GetConstant(), 3);

  LAnimation<double> copy(moved);
  EXPECT_EQ(KeysOf(copy), KeysOf(moved));
  // A copy has keys of its own, so editing one animation leaves the other alone.
  EXPECT_NE(copy.GetKeys().GetFirst(), moved.GetKeys().GetFirst());
}

TEST(Animation, TextForm) {
  EXPECT_EQ(Text(Numbers(0.5, {{0, 0}, {1, 1}})),
            "value=0.500000&keys=2&position0=0.000000&value0=0.000000&position1=1.000000&value1=1.000000");
  EXPECT_EQ(Text(Numbers(-12.5, {})), "value=-12.500000&keys=0");

  LAnimation<bool> on(true);
  on.AddKey(0.25, false);
  LStringLongTemplate<char> text;
  on.SaveToString(text);
  EXPECT_STREQ(text.GetString(), "value=1&keys=1&position0=0.250000&value0=0");

  // Read back: six decimals kept.
  LAnimation<double> read(0);
  // 0.1234567 is written as 0.123457. The key comparison below is exact, so reading must give the
  // same double as the literal.
  EXPECT_TRUE(read.LoadFromString(Text(Numbers(1.23456789, {{0.1234567, 3.3333333}, {0.9, -2}})).c_str()));
  EXPECT_EQ(KeysOf(read), (Keys{{0.123457, 3.333333}, {0.9, -2}}));
  EXPECT_DOUBLE_EQ(read.GetConstant(), 1.234568);
}

TEST(Animation, ReadingTexts) {
  struct Case {
    const char* text;
    double constant;
    // A position or value the text lacks reads as 0. In the two cases with a huge count, the
    // number of keys equals the number of name=value fields, 4 and 2.
    Keys keys;
    // The expected result of LoadFromString. False reports damage, yet what could be read is
    // loaded all the same.
    bool clean;
  } cases[] = {
    {"value=0.5", 0.5, {}, true},
    {"keys=1", 0, {{0, 0}}, true},
    // Stored order is kept, not re-sorted.
    {"value=1&keys=2&position0=0.8&value0=5&position1=0.2&value1=6", 1, {{0.8, 5}, {0.2, 6}}, true},
    {"value=2&keys=0&position0=0.5&value0=9", 2, {}, true},
    // A negative count reads no keys; a huge one no more than the text holds.
    {"value=3&keys=-4", 3, {}, false},
    {"value=3&keys=2000000000&position0=0.5&value0=1", 3, {{0.5, 1}, {0, 0}, {0, 0}, {0, 0}}, false},
    {"value=3&keys=99999999999999999999", 3, {{0, 0}, {0, 0}}, false},
    // Numbers that are none read as ttofl makes of them, noted as damage.
    {"value=abc", 0, {}, false},
    {"value=1x5", 15, {}, false},
    {"value=%2D2.5&keys=0", -2.5, {}, true},
    {"keys=one&value=4", 4, {}, false},
  };
  for (const Case& c : cases) {
    // Starts with another constant and a key, so anything left over from before the load shows up.
    LAnimation<double> value = Numbers(42, {{0.3, 1}});
    EXPECT_EQ(value.LoadFromString(c.text), c.clean) << c.text;
    EXPECT_EQ(KeysOf(value), c.keys) << c.text;
    EXPECT_DOUBLE_EQ(value.GetConstant(), c.constant) << c.text;
  }

  // An empty text changes nothing.
  LAnimation<double> kept = Numbers(42, {{0.3, 1}});
  EXPECT_TRUE(kept.LoadFromString(""));
  // A null text also counts as success, and 42 stays, whereas a text with other fields but no
  // value sets the constant to 0.
  EXPECT_TRUE(kept.LoadFromString(nullptr));
  EXPECT_EQ(KeysOf(kept), (Keys{{0.3, 1}}));
  EXPECT_DOUBLE_EQ(kept.GetConstant(), 42);

  // On/off values are true only for the integer 1.
  struct BoolCase {
    const char* text;
    bool constant;
  } bools[] = {{"value=1", true}, {"value=01", true}, {"value=2", false}, {"value=0", false}, {"keys=0", false}};
  for (const BoolCase& c : bools) {
    // Starts as true, so each false below comes from the load, also for the text without a value.
    LAnimation<bool> value(true);
    value.LoadFromString(c.text);
    EXPECT_EQ(value.GetConstant(), c.constant) << c.text;
  }
}

}  // namespace

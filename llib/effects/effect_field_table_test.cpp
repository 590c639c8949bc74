#include "llib/effects/effect_field_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "llib/gen/hash_table.h"

namespace {

TEST(EffectFieldTable, ReadsAsTheLibrarysFieldTable) {
  // Random records over the bytes that matter to splitting and decoding: every
  // name the library's table holds reads the same here, with the same typed
  // answers, and names it lacks are missing here too.
  std::mt19937 random(904);
  const char alphabet[] = "ab1-+ %=&0Ff9.";
  for (int r = 0; r < 3000; ++r) {
    std::string text;
    for (size_t n = random() % 40; n; --n) text += alphabet[random() % (sizeof alphabet - 1)];
    LHashTable library;
    library.LoadHTTPString(text.c_str());
    LEffectFieldTable ours(text.c_str());
    for (LHashTable::ConstIterator at(library); at.IsValid(); at.Next()) {
      const char* name = at.GetParm();
      ASSERT_NE(ours.Find(name), nullptr) << text << " / " << name;
      EXPECT_STREQ(ours.Find(name), library.GetParm(name, nullptr)) << text;
      EXPECT_EQ(ours.GetInt(name, -7), library.GetInt(name, -7)) << text;
      EXPECT_EQ(ours.GetFlag(name, true), library.GetBool(name, true)) << text;
    }
    for (const char* name : {"a", "b", "1", "ab", " ", "-"}) {
      EXPECT_EQ(ours.Find(name) == nullptr, !library.TestFieldExists(name)) << text;
    }
  }
}

// Long texts, past the room a table holds in itself, and texts of one-letter fields that
// decode to more bytes than they have ("a&" is "a", a zero, an empty value and a zero):
// the same answers as the library's table, and no byte read or written out of bounds.
TEST(EffectFieldTable, LongTextsAndTheirRoom) {
  std::mt19937 random(77);
  const char* alphabets[] = {"ab1-+ %=&0Ff9.", "a&", "ab&", "%25%26x=&abcdefghijklmnopqrstuvwxyz"};
  for (const char* alphabet : alphabets) {
    const size_t size = std::strlen(alphabet);
    for (size_t length : {15, 16, 17, 61, 62, 63, 64, 119, 120, 121, 500, 3001}) {
      std::string text;
      for (size_t n = 0; n < length; ++n) text += alphabet[random() % size];
      LHashTable library;
      library.LoadHTTPString(text.c_str());
      LEffectFieldTable ours(text.c_str());
      for (LHashTable::ConstIterator at(library); at.IsValid(); at.Next()) {
        ASSERT_NE(ours.Find(at.GetParm()), nullptr) << text;
        ASSERT_STREQ(ours.Find(at.GetParm()), library.GetParm(at.GetParm(), nullptr)) << text;
      }
    }
  }
}

TEST(EffectFieldTable, IndexedNamesCountsAndDamage) {
  LEffectFieldTable fields("n=3&n=4&type12=7&value3=-2.5&big=99999999999&neg=-1&x=1e5&empty=");
  EXPECT_EQ(fields.GetInt("n", 0), 4);  // the last of a name
  EXPECT_EQ(fields.GetInt("type", 12, 0), 7);
  EXPECT_DOUBLE_EQ(fields.GetNumber("value", 3), -2.5);
  EXPECT_STREQ(fields.GetText("missing"), "");
  EXPECT_EQ(fields.GetInt("empty", 5), 5);
  EXPECT_EQ(fields.GetCount("n"), 4);
  EXPECT_FALSE(fields.IsDamaged());
  EXPECT_EQ(fields.GetCount("big"), 8);  // no more than the fields there are
  EXPECT_TRUE(fields.IsDamaged());

  LEffectFieldTable negative("neg=-1");
  EXPECT_EQ(negative.GetCount("neg"), 0);
  EXPECT_TRUE(negative.IsDamaged());
  LEffectFieldTable exponent("x=1e5");
  EXPECT_DOUBLE_EQ(exponent.GetNumber("x"), 15);  // as ttofl reads it
  EXPECT_TRUE(exponent.IsDamaged());
  LEffectFieldTable clean("i=+12&f=-0.25");
  EXPECT_EQ(clean.GetInt("i", 0), 12);
  EXPECT_DOUBLE_EQ(clean.GetNumber("f"), -0.25);
  EXPECT_FALSE(clean.IsDamaged());
}

}  // namespace

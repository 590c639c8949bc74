/*
 * Uses LMapStringKeyTemplate as key and value of LMap, where lookups take plain text, a string
 * object or another key. The tests cover exact comparison, the cut at kMaximumLength and values
 * that are string objects.
 */
#include "llib/gen/map_string_key.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/small_map.h"
#include "llib/gen/string_short.h"

namespace {

using TextKey = LMapStringKeyTemplate<char>;

TEST(MapStringKeyTest, TextKeysCompareWholeAndCaseSensitive) {
  LMap<TextKey, TextKey> paths;
  const std::string longPath = "/home/user/" + std::string(300, 'v') + "/clip.mov";
  paths.SetValue("/media/A.mov", "/media/new/A.mov");
  paths.SetValue(longPath.c_str(), (longPath + ".moved").c_str());

  EXPECT_FALSE(paths.DoesExist("/media/a.mov"));
  EXPECT_FALSE(paths.DoesExist("/media/A.mo"));
  TextKey none;
  EXPECT_STREQ(paths.GetValue("/media/A.mov", none).GetString(), "/media/new/A.mov");
  // A path past the old 259-byte limit is kept whole, as key and as value.
  EXPECT_EQ(paths.GetValue(longPath.c_str(), none).GetString(), longPath + ".moved");
  // If keys were cut at 259 bytes, this prefix would be found.
  EXPECT_FALSE(paths.DoesExist(longPath.substr(0, 259).c_str()));

  char buffer[260] = "/media/A.mov";
  EXPECT_TRUE(paths.DoesExist(buffer)) << "a text buffer is a plain text";
  LStringLongTemplate<char> asString("/media/A.mov");
  EXPECT_TRUE(paths.DoesExist(asString));
  // The same address: an absent key gives back the caller's default itself, so that default must
  // outlive the use of the result.
  EXPECT_EQ(&paths.GetValue("absent", none), &none);
  EXPECT_STREQ(none.GetString(), "");
}

TEST(MapStringKeyTest, TextLongerThanAnyPathIsCutAndStillNamesOneKey) {
  const size_t limit = TextKey::kMaximumLength;
  const std::string huge(limit + 50, 'x');
  LMap<TextKey, unsigned int> map;
  map.SetValue(huge.c_str(), 1u);
  EXPECT_EQ(map.begin()->key.GetLength(), limit);
  // The probe is not cut, so it is 50 bytes longer than the stored key and differs from it.
  EXPECT_FALSE(map.DoesExist(huge.c_str())) << "the full text does not find the cut key";
  EXPECT_TRUE(map.DoesExist(huge.substr(0, limit).c_str()));
  // Storing must match by the cut text, unlike the lookup above, or each call would add another
  // copy of the same key.
  map.SetValue(huge.c_str(), 2u);
  EXPECT_EQ(map.GetCount(), 1u) << "storing the same text again must not add a second key";
  EXPECT_EQ(map.GetValue(huge.substr(0, limit).c_str(), 0u), 2u);
}

TEST(MapStringKeyTest, MapsWithStringValues) {
  LMap<unsigned int, LStringLongTemplate<char>> texts;
  texts.SetValue(3u, "three");
  const char* own = texts.begin()->value.GetString();
  // The source points into the value being replaced, so the assignment has to cope with
  // overlapping text.
  texts.SetValue(3u, own);  // its own text, assigned to itself
  texts.SetValue(3u, "drei");
  LStringLongTemplate<char> none;
  EXPECT_STREQ(texts.GetValue(3u, none).GetString(), "drei");
  EXPECT_EQ(texts.GetCount(), 1u);

  LMap<int, LStringShortTemplate<char>> shortTexts;
  LStringShortTemplate<char> text;
  text.sprintf("%d fps", 25);
  shortTexts.SetValue(1, text);
  EXPECT_STREQ(shortTexts.GetValue(1, LStringShortTemplate<char>()).GetString(), "25 fps");

  TextKey empty(static_cast<const char*>(nullptr));
  EXPECT_STREQ(empty.GetString(), "");
}

}  // namespace

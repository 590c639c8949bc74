/*
 * Compares the length with sums counted by hand, such as 6 + 4 + 4 + 6 = 20 for a quoted "<>".
 */
#include "llib/net/youtube_tag.h"

#include <gtest/gtest.h>

TEST(YouTubeTag, PreparedLengthCountsTheHtmlEntities) {
  struct {
    const char* text;
    size_t length;
  } cases[] = {{"a&b", 7},   {"\"<>\"", 20}, {"<>", 8},      {"", 0},
               {nullptr, 0}, {"plain", 5},   {"\xc3\xa9", 2}};
  for (const auto& c : cases)
    EXPECT_EQ(LYouTubeTagGetPreparedLength(c.text), c.length) << (c.text ? c.text : "null");
}

#include "llib/gen/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8Text, LeadByteRule) {
  const std::pair<unsigned char, int> cases[] = {
    {0x00, 1}, {0x41, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
    {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6},
  };
  for (auto [lead, n] : cases) EXPECT_EQ(LGetUTF8CharacterByteCount(lead), n) << int(lead);
}

TEST(Utf8Text, LengthAndIndexStepByLeadBytesWithoutPassingTheEnd) {
  const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  EXPECT_EQ(utf8strlen(text), 5u);
  EXPECT_EQ(LCharsetsUTF8CharIndexToByteIndex(text, 0), 0u);
  EXPECT_EQ(LCharsetsUTF8CharIndexToByteIndex(text, 3), 6u);
  EXPECT_EQ(LCharsetsUTF8CharIndexToByteIndex(text, 4), 10u);
  EXPECT_EQ(LCharsetsUTF8CharIndexToByteIndex(text, 99), 11u);

  // Leads that announce more bytes than are left: exact-size buffers, so
  // reading past the terminator would be caught.
  for (std::string cut : {"a\xF0", "a\xE2\x82", "\xFF", "\xFC\x80"}) {
    std::vector<char> exact(cut.begin(), cut.end());
    exact.push_back(0);
    EXPECT_EQ(utf8strlen(exact.data()), cut[0] == 'a' ? 2u : 1u) << cut;
    EXPECT_EQ(LCharsetsUTF8CharIndexToByteIndex(exact.data(), 5), cut.size());
  }
  EXPECT_EQ(utf8strlen(nullptr), 0u);
}

TEST(Utf8Text, CopyKeepsWholeCharacters) {
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(utf8strlcpy(buffer, "a\xC3\xA9", 3), 1u);  // 'aé' into 3 bytes: only 'a'
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(utf8strlcpy(buffer, "a\xC3\xA9", 4), 3u);
  EXPECT_STREQ(buffer, "a\xC3\xA9");
  EXPECT_EQ(utf8strlcpy(buffer, "abc", 1), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(utf8strlcpy(buffer, nullptr, 8), 0u);
  EXPECT_STREQ(buffer, "");

  // A sequence cut short by the terminator is left out.
  std::vector<char> cut = {'a', '\xE2', '\x82', 0};
  EXPECT_EQ(utf8strlcpy(buffer, cut.data(), 8), 1u);
  EXPECT_STREQ(buffer, "a");

  buffer[0] = 'q';
  EXPECT_EQ(utf8strlcpy(buffer, "abc", 0), 0u);
  EXPECT_EQ(buffer[0], 'q');
}

TEST(Utf8Text, CutsBackToACharacterBoundary) {
  struct Case {
    const char* text;
    size_t maximum;
    size_t cut;
  } cases[] = {
    {"abc", 5, 3},
    {"abc", 2, 2},
    {"a\xC3\xA9", 2, 1},                // inside é
    {"a\xC3\xA9", 3, 3},
    {"\xE2\x82\xAC\xE2\x82\xAC", 4, 3},  // inside the second €
    {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},
    {"\xF0\x9F\x98\x80", 3, 0},
    {"\x80\x80\x80\x80\x80", 3, 3},      // stray continuation bytes stay bytes
    {"a\xFF\x80", 2, 1},                 // a lead that announces more
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LUTF8CutLength(c.text, std::string(c.text).size(), c.maximum), c.cut) << c.text << " " << c.maximum;
  }
  char buffer[4];
  EXPECT_EQ(LUTF8CopyCut(buffer, "\xC3\xA9\xC3\xA9", 3), 2u);
  EXPECT_STREQ(buffer, "\xC3\xA9");
}

}  // namespace

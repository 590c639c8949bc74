#include "llib/gen/cf_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CFString, KeepsTheValidTextBeforeTheFirstInvalidSequence) {
  LCFString s;
  EXPECT_FALSE(s.IsValid());
  EXPECT_STREQ(s.GetUTF8(), "");
  s.SetString("ab\xFF" "c");
  EXPECT_TRUE(s.IsValid());
  EXPECT_STREQ(s.GetUTF8(), "ab");
  s.SetString("\xED\xA0\x80x");  // a surrogate is no text
  EXPECT_STREQ(s.GetUTF8(), "");
  EXPECT_TRUE(s.IsValid());
  s.SetString(nullptr);
  EXPECT_FALSE(s.IsValid());

  LCFString copy;
  copy.CreateCopyFrom(LCFString("\xC3\xA9t\xC3\xA9"));
  EXPECT_STREQ(copy.GetUTF8(), "\xC3\xA9t\xC3\xA9");
}

TEST(CFString, WideTextHoldsWholeCodePoints) {
  const wchar_t wide[] = {L'a', wchar_t(0x1F600), wchar_t(0xDC00), wchar_t(0x110000), 0};
  LCFString s(wide);
  EXPECT_STREQ(s.GetUTF8(), "a\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");

  LStringLongTemplate<wchar_t> back;
  LCFString("x\xF0\x9F\x98\x80").GetString(back);
  ASSERT_EQ(back.GetLength(), 2u);
  EXPECT_EQ(back.GetString()[1], wchar_t(0x1F600));

  wchar_t buffer[3] = {1, 1, 1};
  LCFString("abcd").GetString(buffer, 3);
  EXPECT_EQ(std::wstring(buffer), L"ab");
  LCFString().GetString(buffer, 3);
  EXPECT_EQ(buffer[0], 0);
}

TEST(CFString, GettersAreBoundedAndEmptyWithoutText) {
  char buffer[3] = "xx";
  LCFString("a\xC3\xA9").GetString(buffer, 3);
  EXPECT_STREQ(buffer, "a");
  LCFString().GetString(buffer, 3);
  EXPECT_STREQ(buffer, "");
  LStringLongTemplate<char> string("old");
  LCFString().GetString(string);
  EXPECT_STREQ(string.GetString(), "");
}

TEST(UnicodeString, Utf16WithSurrogatePairs) {
  LUnicodeString u("a\xF0\x9F\x98\x80\xC3\xA9");
  ASSERT_EQ(u.GetLength(), 4u);
  EXPECT_EQ(u.GetUnicode()[0], 'a');
  EXPECT_EQ(u.GetUnicode()[1], 0xD83D);
  EXPECT_EQ(u.GetUnicode()[2], 0xDE00);
  EXPECT_EQ(u.GetUnicode()[3], 0xE9);
  EXPECT_EQ(u.GetUnicode()[4], 0);

  LUnicodeString broken("ok\xC0\xAFmore");
  EXPECT_EQ(broken.GetLength(), 2u);
  LUnicodeString none(nullptr);
  EXPECT_EQ(none.GetLength(), 0u);
  EXPECT_EQ(none.GetUnicode()[0], 0);

  LStringLongTemplate<char> empty;
  EXPECT_STREQ(LUTF8StringLongRef(empty).GetString(), "");
}

}  // namespace

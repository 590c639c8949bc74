/*
 * Checks lengths, comparisons, copies and the in-place routines against literal results, mainly at
 * the edges: null, empty text, bytes from 0x80 and the length limit of the prefixed array. The
 * routines that take only a text share one signature, so a table of function pointers drives them
 * all, first on a writable copy and then on null.
 */
#include "llib/gen/text_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextFunctions, LengthsCountUnitsOfEachWidth) {
  // Lengths count bytes, not characters: one for 'a' and two for the accented letter.
  EXPECT_EQ(tstrlen("a\xC3\xA9"), 3u);
  EXPECT_EQ(tstrbytes("abcd"), 4u);
  EXPECT_EQ(lstrlen("xy"), 2u);
  const unsigned short units[] = {0x41, 0xE9, 0xF600, 0};
  EXPECT_EQ(lstrlen(units), 3u);
  // The emoji counts as one unit because wchar_t is taken to have 32 bits; with 16 bits it would
  // be a surrogate pair and the length 4.
  EXPECT_EQ(tstrlen(L"ab\U0001F600"), 3u);
  EXPECT_EQ(lstrlen(L"ab"), 2u);
  EXPECT_EQ(tstrlen(static_cast<const char*>(nullptr)), 0u);
}

TEST(TextFunctions, ComparisonsAreByteWiseAndNullIsEmpty) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
    int signIgnoringCase;
  } cases[] = {
    {"abc", "abc", 0, 0},
    {"abc", "abd", -1, -1},
    {"ABC", "abc", -1, 0},
    {"Zeta", "alpha", -1, 1},
    {"ab", "abc", -1, -1},
    // Bytes from 0x80 sort after ASCII, and only ASCII letters fold.
    {"\xC3\xA9", "z", 1, 1},
    {"\xC3\x89", "\xC3\xA9", -1, -1},
    {nullptr, "", 0, 0},
    {"a", nullptr, 1, 1},
  };
  // The header promises only negative, 0 or positive, so the table compares signs and not exact
  // values.
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(sign(tstrcmp(c.a, c.b)), c.sign);
    EXPECT_EQ(sign(tstricmp(c.a, c.b)), c.signIgnoringCase);
  }
  EXPECT_EQ(tstrcmp(L"ab", L"ab"), 0);
  EXPECT_LT(tstrcmp(L"a", L"\U0001F600"), 0);
}

TEST(TextFunctions, CopyAndLowerCase) {
  char buffer[32];
  EXPECT_EQ(tstrcpy(buffer, "Hello"), buffer);
  EXPECT_STREQ(buffer, "Hello");
  // The buffer still holds "Hello", so this shows that a null text writes the terminator.
  tstrcpy(buffer, nullptr);
  EXPECT_STREQ(buffer, "");

  // The T between the two-byte letters and the final Z are lowered, while 0x89, 0xFF and 0x80 must
  // stay.
  char text[] = "MiXeD \xC3\x89T\xC3\x89 \xFF\x80Z";
  EXPECT_EQ(strlwr(text), text);
  EXPECT_STREQ(text, "mixed \xC3\x89t\xC3\x89 \xFF\x80z");
  EXPECT_EQ(strlwr(nullptr), nullptr);
}

TEST(TextFunctions, TrimsAndCleanUpsInPlace) {
  using Fn = char* (*)(char*);
  struct Case {
    const char* name;
    Fn fn;
    const char* in;
    const char* out;
  } cases[] = {
    {"Trim", LStringTrim<char>, "  a b  ", "a b"},
    {"Trim keeps tabs", LStringTrim<char>, "\tx ", "\tx"},
    {"Trim all spaces", LStringTrim<char>, "   ", ""},
    {"RemoveLeadingWhiteSpace", LStringRemoveLeadingWhiteSpace<char>, "\r\n\t x ", "x "},
    {"RemoveTrailingWhiteSpace", LStringRemoveTrailingWhiteSpace<char>, "x\t \r\n", "x"},
    {"TrimWhiteSpace", LStringTrimWhiteSpace<char>, "\x01 x y\x20\x1F", "x y"},
    {"TrimWhiteSpace keeps high bytes", LStringTrimWhiteSpace<char>, "\xA0x\xA0", "\xA0x\xA0"},
    {"RemoveLeadingFormatting", LStringRemoveLeadingFormatting<char>, "\r\n x", " x"},
    {"RemoveTrailingFormatting", LStringRemoveTrailingFormatting<char>, "x \r\n", "x "},
    {"TrimFormatting", LStringTrimFormatting<char>, "\x1F\x01x\x7F\n", "x\x7F"},
    {"CondenseWhiteSpace", LStringCondenseWhiteSpace<char>, " a \t\r\n b ", " a b "},
    {"CondenseWhiteSpace runs", LStringCondenseWhiteSpace<char>, "a\x01\x02\x03z", "a z"},
    {"CondenseWhiteSpace empty", LStringCondenseWhiteSpace<char>, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[64];
    // The routines write into their argument and a literal must not be modified, so each input is
    // copied first.
    std::strcpy(buffer, c.in);
    EXPECT_EQ(c.fn(buffer), buffer);
    EXPECT_STREQ(buffer, c.out);
  }
  for (const Case& c : cases) EXPECT_EQ(c.fn(nullptr), nullptr) << c.name;

  char text[] = "a,b,,c";
  EXPECT_STREQ(LStringRemoveChar(text, ','), "abc");
  char same[] = "abc";
  // Removing 0 must leave the text alone.
  EXPECT_STREQ(LStringRemoveChar(same, 0), "abc");
  char spaced[] = " a b ";
  EXPECT_STREQ(LStringRemoveChar(spaced, 0x20), "ab");
}

TEST(TextFunctions, CopyToStrFillsALengthPrefixedArray) {
  unsigned char out[256];
  LCopyToStr(out, "Pick a colour");
  EXPECT_EQ(out[0], 13);
  // 14 bytes are compared: the 13 characters and the zero behind them.
  EXPECT_EQ(std::memcmp(out + 1, "Pick a colour", 14), 0);

  // 253 characters at most; the length byte counts what was kept.
  for (size_t length : {253u, 254u, 255u, 300u}) {
    std::string text(length, 'x');
    LCopyToStr(out, text.c_str());
    EXPECT_EQ(out[0], 253) << length;
    // The characters fill 1 to 253, so the zero stands at 254.
    EXPECT_EQ(out[254], 0) << length;
  }
  LCopyToStr(out, nullptr);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

}  // namespace

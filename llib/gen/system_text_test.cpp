/*
 * Checks small system helpers: a four-character code turned into text, the decimal separator of
 * the current locale, and the version queries, which must all answer true.
 */
#include <gtest/gtest.h>

#include "llib/gen/four_char_code_text.h"
#include "llib/gen/locale_decimal_symbol.h"
#include "llib/gen/os_version.h"
#include "testsupport/test_support.h"

namespace {

TEST(FourCharCodeText, ZeroBytesBecomeSpaces) {
  struct Case {
    uint32_t code;
    const char* text;
  } cases[] = {
      {0x6F6B2020, "ok  "},  // 'ok  '
      {0x006F6B21, " ok!"},
      {0x61006263, "a bc"},
      {0x00000000, "    "},
      {0x6E6F7421, "not!"},
  };
  for (const Case& c : cases) {
    // Four characters and the terminator. The highest byte comes first, so 0x61006263 gives 'a', a
    // space, 'b', 'c'.
    char text[5];
    LGetFourCharCode(c.code, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(LocaleDecimalSymbol, TheLocalesSeparatorOrAPoint) {
  char symbol[8];
  LGetLocaleDecimalSymbol(symbol);
  EXPECT_STREQ(symbol, ".");
  // Created only after the "." check, because it changes the locale that the second call reads.
  qmtest::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.IsActive());
  LGetLocaleDecimalSymbol(symbol);
  EXPECT_STREQ(symbol, ",");
}

TEST(OSVersion, TheFixedProfileTakesEveryNewerPath) {
  EXPECT_TRUE(IsOSMacSnowLeopardOrLater());
  EXPECT_TRUE(IsOSMacLionOrLater());
  EXPECT_TRUE(IsOSMacMavericksOrLater());
}

}  // namespace

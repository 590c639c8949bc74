/*
 * Checks the iconv copies against Python's codec and at their limits: full buffers, invalid bytes,
 * an unknown character set, null text and a size of zero.
 */
#include "llib/gen/iconv_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

TEST(IconvConversion, Latin1ToUtf8AgreesWithPython) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  std::vector<std::string> expected = qmtest::PythonLines(
    "import sys\nprint(bytes.fromhex(sys.stdin.read().strip()).decode('latin-1').encode('utf-8').hex())\n",
    qmtest::Hex(all));
  ASSERT_EQ(expected.size(), 1u);

  char out[260];
  EXPECT_TRUE(LCopyFromISO88591(out, "\xE9t\xE9"));
  EXPECT_STREQ(out, "\xC3\xA9t\xC3\xA9");
  // 383 bytes of UTF-8: the buffer keeps 259 of them, whole characters only,
  // and is terminated.
  EXPECT_FALSE(LCopyFromISO88591(out, all.c_str()));
  // 127 one-byte and 66 two-byte characters make exactly 259 bytes, at two hex digits each.
  EXPECT_EQ(qmtest::Hex(out), expected[0].substr(0, 2 * 259));
  // 130 characters need 260 bytes; 129 of them take 258, and the one byte left cannot hold half a
  // character.
  std::string half(130, '\xE9');
  EXPECT_FALSE(LCopyFromISO88591(out, half.c_str()));
  EXPECT_EQ(std::string(out).size(), 258u);
}

TEST(IconvConversion, StopsTerminatedOnBadInputAndSmallRoom) {
  char out[8] = "xxxxxxx";
  // UTF-8 to Latin-1: the invalid byte ends the conversion after what came before.
  EXPECT_FALSE(LCopyIconvFixedLength(out, sizeof out, "\xC3\xA9" "a\xFF" "b", "ISO-8859-1", "UTF-8"));
  EXPECT_STREQ(out, "\xE9" "a");
  // Size 2 leaves one byte beside the terminator, too little for the two-byte character.
  EXPECT_FALSE(LCopyIconvFixedLength(out, 2, "\xE9", "UTF-8", "ISO-8859-1"));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(LCopyIconvFixedLength(out, sizeof out, "abc", "UTF-8", "NO-SUCH-CHARSET"));
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(LCopyIconvFixedLength(out, sizeof out, nullptr, "UTF-8", "ISO-8859-1"));
  EXPECT_STREQ(out, "");
  // The marker shows that a size of zero leaves the buffer untouched.
  out[0] = 'q';
  EXPECT_FALSE(LCopyIconvFixedLength(out, 0, "abc", "UTF-8", "ISO-8859-1"));
  EXPECT_EQ(out[0], 'q');
}

}  // namespace

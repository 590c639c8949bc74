#include "llib/gen/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

std::string Decoded(const std::string& bytes) {
  LStringLongTemplate<char> text("old");
  EXPECT_TRUE(LDecodeTextWithByteOrderMark(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text));
  return std::string(text.GetString(), text.GetLength());
}

TEST(ByteOrderMark, MarksAndPlainText) {
  EXPECT_EQ(Decoded(std::string("\xFF\xFEh\0i\0", 6)), "hi");
  EXPECT_EQ(Decoded(std::string("\xFE\xFF\0h\0i", 6)), "hi");
  EXPECT_EQ(Decoded("\xEF\xBB\xBF"), "");
  EXPECT_EQ(Decoded("\xEF\xBB\xBFz\xC3\xA9"), "z\xC3\xA9");
  EXPECT_EQ(Decoded("plain \xFF bytes"), "plain \xFF bytes");
  EXPECT_EQ(Decoded(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Decoded("\xFF"), "\xFF");
  EXPECT_EQ(Decoded("\xEF\xBB"), "\xEF\xBB");
  EXPECT_EQ(Decoded(""), "");
  // An odd last byte pairs with a zero byte; a zero unit ends the text.
  EXPECT_EQ(Decoded(std::string("\xFF\xFEh\0i", 5)), "hi");
  EXPECT_EQ(Decoded(std::string("\xFF\xFEh\0\0\0i\0", 8)), "h");
  // A surrogate without its partner becomes U+FFFD.
  EXPECT_EQ(Decoded(std::string("\xFF\xFE\x3D\xD8x\0", 6)), "\xEF\xBF\xBDx");
  EXPECT_EQ(Decoded(std::string("\xFE\xFF\xDE\x00", 4)), "\xEF\xBF\xBD");

  LStringLongTemplate<char> text("old");
  EXPECT_TRUE(LDecodeTextWithByteOrderMark(nullptr, 5, text));
  EXPECT_STREQ(text.GetString(), "");
}

TEST(ByteOrderMark, Utf16FilesAgreeWithPython) {
  // Python writes the text in both byte orders with their marks; each must
  // come back as the text's UTF-8.
  const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC 10 \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87\r\nline 2";
  std::vector<std::string> files = qmtest::PythonLines(
    "import sys\n"
    "t = bytes.fromhex(sys.stdin.read().strip()).decode('utf-8')\n"
    "print((b'\\xff\\xfe' + t.encode('utf-16-le')).hex())\n"
    "print((b'\\xfe\\xff' + t.encode('utf-16-be')).hex())\n"
    "print((b'\\xef\\xbb\\xbf' + t.encode('utf-8')).hex())\n",
    qmtest::Hex(text));
  ASSERT_EQ(files.size(), 3u);
  for (const std::string& hex : files) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    EXPECT_EQ(Decoded(bytes), text) << hex.substr(0, 8);
  }
}

}  // namespace

#include "llib/gen/base64.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Encode(const std::string& bytes, unsigned flags) {
  LStringLongTemplate<char> s("old");
  LBase64Encode(bytes.data(), bytes.size(), s, flags);
  return s.GetString();
}

std::string Decode(const char* text) {
  LVector<unsigned char> bytes(5);
  LBase64Decode(text, bytes);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

TEST(Base64, EncodingCases) {
  EXPECT_EQ(Encode("Man", 0), "TWFu");
  EXPECT_EQ(Encode("M", 0), "TQ==");
  EXPECT_EQ(Encode("M", kLBase64NoPadding), "TQ");
  EXPECT_EQ(Encode("Ma", 0), "TWE=");
  EXPECT_EQ(Encode("Ma", kLBase64NoPadding), "TWE");
  EXPECT_EQ(Encode("", 0), "");
  LStringLongTemplate<char> s("old");
  LBase64Encode(nullptr, 3, s, 0);
  EXPECT_STREQ(s.GetString(), "");

  std::string line57(57, 'x'), line58(58, 'x');
  std::string e57 = Encode(line57, 0), e58 = Encode(line58, 0);
  EXPECT_EQ(e57.size(), 78u);
  EXPECT_EQ(e57.substr(76), "\r\n");
  EXPECT_EQ(e58.size(), 82u);
  EXPECT_EQ(e58.substr(76, 2), "\r\n");
  EXPECT_EQ(Encode(line58, kLBase64NoLineBreaks).find('\r'), std::string::npos);
}

TEST(Base64, DecodingSkipsForeignCharacters) {
  EXPECT_EQ(Decode("TW\r\nFu"), "Man");
  EXPECT_EQ(Decode("TQ=="), "M");
  EXPECT_EQ(Decode("TQ"), "M");
  EXPECT_EQ(Decode("TWE"), "Ma");
  EXPECT_EQ(Decode(" T*W-F u "), "Man");
  EXPECT_EQ(Decode("T"), "");
  EXPECT_EQ(Decode(""), "");
  EXPECT_EQ(Decode(nullptr), "");
}

TEST(Base64, MatchesPythonWithAndWithoutLineBreaks) {
  // python's encodebytes ends every line with LF, a last short one too; ours ends lines
  // with CR LF and breaks only after full lines.
  const char* script =
      "import sys,base64;d=sys.stdin.buffer.read();m=base64.encodebytes(d).decode().replace('\\n','\\r\\n')\n"
      "if len(d)%57: m=m[:-2]\n"
      "sys.stdout.write(base64.b64encode(d).decode()+'|'+m)";
  for (size_t n : {1000u, 171u, 2u}) {
    std::string data = qmtest::RandomBytes(n, unsigned(n));
    auto tool = qmtest::RunTool({"python3", "-c", script}, data);
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    size_t bar = tool.out.find('|');
    ASSERT_NE(bar, std::string::npos);
    EXPECT_EQ(Encode(data, kLBase64NoLineBreaks), tool.out.substr(0, bar)) << n;
    EXPECT_EQ(Encode(data, 0), tool.out.substr(bar + 1)) << n;
    EXPECT_EQ(Decode(Encode(data, 0).c_str()), data);
    EXPECT_EQ(Decode(Encode(data, kLBase64NoPadding | kLBase64NoLineBreaks).c_str()), data);
  }
}

}  // namespace

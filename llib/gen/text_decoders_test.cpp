#include "llib/gen/text_decoders.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "llib/gen/text_encoders.h"
#include "testsupport/test_support.h"

namespace {

struct Result {
  std::string text;
  size_t consumed;
};

template <typename... Stop> Result Decode(const char* text, Stop... stop) {
  LStringLongTemplate<char> s;
  size_t consumed;
  {
    LStringLongTemplateWriter<char> writer(s);
    consumed = LURIDecodeToWriterDirect(writer, text, stop...);
    writer.Terminate();
  }
  return {std::string(s.GetString(), s.GetLength()), consumed};
}

TEST(TextDecoders, FormDecodingRules) {
  struct Case {
    const char* in;
    const char* out;
    size_t consumed;
  } cases[] = {
    {"a%20b%26c%3Dd%2F%C3%A9", "a b&c=d/\xC3\xA9", 22},
    {"a+b", "a b", 3},
    {"%4", "", 2},        // one digit left: two bytes consumed, nothing written
    {"ab%", "ab", 3},     // '%' at the end is consumed
    {"%00x", "x", 4},     // a decoded zero byte is dropped
    {"%zz", "", 3},       // non-digits count as 0: a zero byte again
    {"%4g", "@", 3},      // 'g' counts as 0
    {"%e9%C3%a9", "\xE9\xC3\xA9", 9},
    {"100%", "100", 4},
    {"", "", 0},
  };
  for (const Case& c : cases) {
    Result r = Decode(c.in);
    EXPECT_EQ(r.text, c.out) << c.in;
    EXPECT_EQ(r.consumed, c.consumed) << c.in;
  }
  EXPECT_EQ(Decode(nullptr).consumed, 0u);
}

TEST(TextDecoders, StopCharactersAreLeftForTheCaller) {
  Result r = Decode("na%3Dme=value&x", '=');
  EXPECT_EQ(r.text, "na=me");
  EXPECT_EQ(r.consumed, 7u);
  r = Decode("na+me&x=1", "=&");
  EXPECT_EQ(r.text, "na me");
  EXPECT_EQ(r.consumed, 5u);
  r = Decode("abc", '\0');
  EXPECT_EQ(r.consumed, 3u);
  // The two characters after a '%' are taken whatever they are.
  r = Decode("%&b&c", '&');
  EXPECT_EQ(r.text, "\x0B");
  EXPECT_EQ(r.consumed, 3u);
}

TEST(TextDecoders, BufferFormCutsAtACharacterBoundary) {
  char buffer[260];
  EXPECT_EQ(LURIDecode(buffer, "caf%C3%A9+au+lait"), 13u);
  EXPECT_STREQ(buffer, "caf\xC3\xA9 au lait");

  // 129 'é' make 258 bytes; one more does not fit whole into 259.
  std::string encoded;
  for (int i = 0; i < 200; ++i) encoded += "%C3%A9";
  EXPECT_EQ(LURIDecode(buffer, encoded.c_str()), 258u);
  EXPECT_EQ(std::string(buffer + 254), "\xC3\xA9\xC3\xA9");
  std::string plain(300, 'x');
  EXPECT_EQ(LURIDecode(buffer, plain.c_str()), 259u);

  // Decoding never grows the text, so a buffer may decode itself.
  std::strcpy(buffer, "a%2Bb+c");
  LURIDecode(buffer, buffer);
  EXPECT_STREQ(buffer, "a+b c");
}

TEST(TextDecoders, DecodingAgreesWithPythonAndUndoesOurEncoding) {
  // Random byte strings written with every form a query string may use:
  // bytes kept, %XX in either case and '+' for spaces.
  std::mt19937 random(104);
  std::vector<std::string> originals, encodings;
  for (int i = 0; i < 300; ++i) {
    std::string original, encoded;
    size_t length = random() % 60;
    for (size_t k = 0; k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(1 + random() % 255);
      if (random() % 4 == 0) c = " +%&="[random() % 5];
      original += char(c);
      bool safe = std::isalnum(c) || std::strchr("-_.!~*'()/:;,@", c);
      if (c == ' ' && random() % 2) {
        encoded += '+';
      } else if (safe && random() % 3) {
        encoded += char(c);
      } else {
        char escape[4];
        std::snprintf(escape, sizeof escape, random() % 2 ? "%%%02X" : "%%%02x", c);
        encoded += escape;
      }
    }
    originals.push_back(original);
    encodings.push_back(encoded);
  }
  std::string input;
  for (const std::string& e : encodings) input += e + "\n";
  std::vector<std::string> python = qmtest::PythonLines(
    "import sys, urllib.parse\n"
    "for line in sys.stdin:\n"
    "    print(urllib.parse.unquote_plus(line.rstrip('\\n'), encoding='latin-1').encode('latin-1').hex())\n",
    input);
  ASSERT_EQ(python.size(), encodings.size());
  for (size_t i = 0; i < encodings.size(); ++i) {
    Result r = Decode(encodings[i].c_str());
    EXPECT_EQ(qmtest::Hex(r.text), python[i]) << encodings[i];
    EXPECT_EQ(r.text, originals[i]);
    EXPECT_EQ(r.consumed, encodings[i].size());

    LStringLongTemplate<char> ours;
    LURIEncode(ours, originals[i].c_str());
    EXPECT_EQ(Decode(ours.GetString()).text, originals[i]);
  }
}

}  // namespace

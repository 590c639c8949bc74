#include "llib/gen/unicode_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

struct Decoded {
  int result;
  std::vector<uint32_t> characters;
};

Decoded ToUTF32(const std::string& bytes, size_t count) {
  std::vector<wchar_t> out(count ? count : 1, L'\x7777');
  Decoded d{LCopyUTF32FromUTF8(out.data(), bytes.c_str(), count), {}};
  for (size_t i = 0; count && out[i]; ++i) d.characters.push_back(uint32_t(out[i]));
  return d;
}

TEST(UnicodeConversion, Utf8ToUtf32RejectsWhatIsNotWellFormed) {
  struct Case {
    std::string bytes;
    int result;
    std::vector<uint32_t> characters;
  } cases[] = {
    {"\xC0\xAF", 2, {}},                        // over-long slash
    {"a\xC1\xBF", 2, {'a'}},                    // over-long two-byte form
    {"\xE0\x80\xAF", 2, {}},                    // over-long three-byte form
    {"\xED\xA0\x80", 2, {}},                    // a surrogate
    {"\xF4\x90\x80\x80", 2, {}},                // above U+10FFFF
    {"\xF5\x80\x80\x80", 2, {}},
    {"\xF8\x88\x80\x80\x80", 2, {}},            // five-byte form
    {"ab\x80", 2, {'a', 'b'}},                  // stray continuation byte
    {"a\xE2\x82", 2, {'a'}},                    // cut short by the end
    {"\xE2\x28\xA1", 2, {}},
    {"\xF0\x9F\x98\x80", 0, {0x1F600}},
    {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 0, {0xFFFF, 0x10FFFF}},
    {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF", 0, {0x80, 0x7FF, 0x800, 0xD7FF}},
  };
  for (const auto& c : cases) {
    Decoded d = ToUTF32(c.bytes, 64);
    EXPECT_EQ(d.result, c.result) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.characters, c.characters) << testing::PrintToString(c.bytes);
  }
}

TEST(UnicodeConversion, Utf8ToUtf32CountsSourceBytesAgainstTheDestination) {
  EXPECT_EQ(ToUTF32("abc", 3).result, 1);
  EXPECT_EQ(ToUTF32("abc", 3).characters, (std::vector<uint32_t>{'a', 'b'}));
  EXPECT_EQ(ToUTF32("abc", 4).result, 0);
  EXPECT_EQ(ToUTF32("abc", 4).characters.size(), 3u);
  // A two-byte character needs two more source bytes below the count.
  EXPECT_EQ(ToUTF32("a\xC3\xA9", 3).characters.size(), 1u);
  EXPECT_EQ(ToUTF32("abc", 1).result, 1);
  EXPECT_EQ(ToUTF32("abc", 1).characters.size(), 0u);
  EXPECT_EQ(ToUTF32("abc", 0).result, 1);
}

// Byte strings for the comparison with Python's strict decoder: every one-
// and two-byte string, the boundaries of three- and four-byte forms, and
// random mixes of valid characters and broken pieces.
std::vector<std::string> DecoderCorpus() {
  std::vector<std::string> corpus;
  for (int a = 1; a < 256; ++a) {
    corpus.push_back(std::string(1, char(a)));
    for (int b = 1; b < 256; ++b) corpus.push_back(std::string{char(a), char(b)});
  }
  const int edges[] = {0x01, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  for (int lead = 0xE0; lead <= 0xFF; ++lead) {
    for (int b : edges) {
      for (int c : edges) {
        corpus.push_back(std::string{char(lead), char(b), char(c)});
        for (int d : {0x41, 0x80, 0xBF, 0xC0}) corpus.push_back(std::string{char(lead), char(b), char(c), char(d)});
      }
    }
  }
  const char* pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF",
                          "\xEE\x80\x80", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80", "\xC0\x80",
                          "\xF4\x90\x80\x80", "\xFE", "\xFF"};
  std::mt19937 random(1103);
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    int n = 1 + int(random() % 8);
    for (int k = 0; k < n; ++k) s += pieces[random() % (i % 3 == 0 ? 7 : 16)];
    corpus.push_back(s);
  }
  return corpus;
}

TEST(UnicodeConversion, Utf8ValidationAgreesWithPythonsStrictDecoder) {
  std::vector<std::string> corpus = DecoderCorpus();
  std::string input;
  for (const std::string& s : corpus) input += qmtest::Hex(s) + "\n";
  // "ok" and the code points, or "bad" and the code points before the
  // first invalid sequence.
  std::vector<std::string> expected = qmtest::PythonLines(
    "import sys\n"
    "for line in sys.stdin:\n"
    "    b = bytes.fromhex(line.strip())\n"
    "    try:\n"
    "        t, verdict = b.decode('utf-8', 'strict'), 'ok'\n"
    "    except UnicodeDecodeError as e:\n"
    "        t, verdict = b[:e.start].decode('utf-8', 'strict'), 'bad'\n"
    "    print(verdict, *[format(ord(c), 'x') for c in t])\n",
    input);
  ASSERT_EQ(expected.size(), corpus.size());
  for (size_t i = 0; i < corpus.size(); ++i) {
    Decoded d = ToUTF32(corpus[i], corpus[i].size() + 8);
    std::ostringstream ours;
    ours << (d.result == 0 ? "ok" : d.result == 2 ? "bad" : "small");
    for (uint32_t c : d.characters) ours << ' ' << std::hex << c;
    ASSERT_EQ(ours.str(), expected[i]) << testing::PrintToString(corpus[i]);
  }
}

TEST(UnicodeConversion, Utf32ToUtf8AgreesWithPythonsEncoder) {
  std::vector<uint32_t> points = {1, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  std::mt19937 random(32);
  while (points.size() < 400) {
    uint32_t c = 1 + random() % 0x10FFFF;
    if (c < 0xD800 || c > 0xDFFF) points.push_back(c);
  }
  std::string input;
  std::vector<std::string> ours;
  for (uint32_t c : points) {
    input += std::to_string(c) + "\n";
    wchar_t text[2] = {wchar_t(c), 0};
    char utf8[5];
    EXPECT_EQ(LCopyUTF8FromUTF32(utf8, text, sizeof utf8), 0);
    ours.push_back(qmtest::Hex(utf8));
  }
  std::vector<std::string> expected =
    qmtest::PythonLines("import sys\nfor line in sys.stdin: print(chr(int(line)).encode('utf-8').hex())\n", input);
  EXPECT_EQ(ours, expected);
}

TEST(UnicodeConversion, Utf32ToUtf8ReplacesAndStaysInTheDestination) {
  char out[16];
  const wchar_t big[] = {L'a', wchar_t(0x110000), wchar_t(-5), 0};
  EXPECT_EQ(LCopyUTF8FromUTF32(out, big, sizeof out), 2);
  EXPECT_STREQ(out, "a\xEF\xBF\xBD\xEF\xBF\xBD");
  // Surrogate values are encoded like any other.
  const wchar_t surrogate[] = {wchar_t(0xD800), 0};
  EXPECT_EQ(LCopyUTF8FromUTF32(out, surrogate, sizeof out), 0);
  EXPECT_STREQ(out, "\xED\xA0\x80");
  // Only whole characters fit: 'a' and '€' need 4 bytes and a terminator.
  const wchar_t euro[] = {L'a', wchar_t(0x20AC), L'b', 0};
  EXPECT_EQ(LCopyUTF8FromUTF32(out, euro, 4), 1);
  EXPECT_STREQ(out, "a");
  EXPECT_EQ(LCopyUTF8FromUTF32(out, euro, 5), 1);
  EXPECT_STREQ(out, "a\xE2\x82\xAC");
  EXPECT_EQ(LCopyUTF8FromUTF32(out, euro, 6), 0);
}

TEST(UnicodeConversion, SixteenBitUnitsHaveNoSurrogatePairs) {
  unsigned short units[16];
  EXPECT_EQ(LCopyUnicodeFromUTF8(units, "\xF0\x9F\x98\x80", 16), 0);
  EXPECT_EQ(units[0], 0xF600);
  EXPECT_EQ(units[1], 0);
  EXPECT_EQ(LCopyUnicodeFromUTF8(units, "ab\xFF" "c", 16), 2);
  EXPECT_EQ(units[0], 'a');
  EXPECT_EQ(units[2], 0);

  // The pair of U+1F600 becomes two three-byte sequences.
  const unsigned short pair[] = {0xD83D, 0xDE00, 0};
  char utf8[16];
  EXPECT_EQ(LCopyUTF8FromUnicode(utf8, pair, sizeof utf8), 0);
  EXPECT_EQ(std::string(utf8), "\xED\xA0\xBD\xED\xB8\x80");
  // The count is the destination's size in bytes; only whole characters.
  const unsigned short accents[] = {0xE9, 0x20AC, 0};
  EXPECT_EQ(LCopyUTF8FromUnicode(utf8, accents, 5), 1);
  EXPECT_EQ(std::string(utf8), "\xC3\xA9");

  const wchar_t wide[] = {L'x', wchar_t(0x1F600), L'y', 0};
  EXPECT_EQ(LCopyUnicodeFromUTF32(units, wide, 3), 1);
  EXPECT_EQ(units[1], 0xF600);
  EXPECT_EQ(units[2], 0);
  wchar_t back[4];
  EXPECT_EQ(LCopyUTF32FromUnicode(back, units, 4), 0);
  EXPECT_EQ(back[1], wchar_t(0xF600));
  EXPECT_EQ(LCopyUTF32FromUnicode(back, units, 0), 1);
}

TEST(UnicodeConversion, StringFromUnits) {
  LStringLongTemplate<char> s("old");
  const unsigned short units[] = {'h', 0xE9, 0x20AC, 0};
  EXPECT_TRUE(LCopyFromUnicode(s, units));
  EXPECT_STREQ(s.GetString(), "h\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(s.GetLength(), 6u);
  EXPECT_TRUE(LCopyFromUnicode(s, nullptr));
  EXPECT_STREQ(s.GetString(), "");
}

TEST(UnicodeConversion, BigEndianUnitsForDiscStructures) {
  const unsigned short ab[] = {'A', 'B', 0};
  unsigned short out[5];
  EXPECT_EQ(LCopyToBigEndianUnicode(out, ab, 4, false), 4u);
  const unsigned char padded[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x20, 0x00, 0x20};
  EXPECT_EQ(std::memcmp(out, padded, sizeof padded), 0);

  EXPECT_EQ(LCopyToBigEndianUnicode(out, ab, 4, true), 2u);
  const unsigned char terminated[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(out, terminated, sizeof terminated), 0);

  const unsigned short wide[] = {0x20AC, 'c', 'd', 0};
  EXPECT_EQ(LCopyToBigEndianUnicode(out, wide, 2, true), 2u);
  const unsigned char cut[] = {0x20, 0xAC, 0x00, 0x63, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(out, cut, sizeof cut), 0);
}

}  // namespace

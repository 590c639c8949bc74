/*
 * Runs the table form and the sixteen-byte form over random blocks and compares each result with
 * the text that LURIEncodeToWriterDirect builds one byte at a time.
 */
#include "llib/gen/uri_encode_block.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "llib/gen/text_encoders.h"

namespace {

struct StringWriter {
  std::string text;
  void AddCharacter(char c) { text.push_back(c); }
  void AddCharacters(const char* p, uint32_t n) { text.append(p, n); }
};

std::string ByteByByte(const std::vector<unsigned char>& in) {
  StringWriter writer;
  for (unsigned char byte : in) LURIEncodeToWriterDirect(writer, byte);
  return writer.text;
}

// Kept bytes, escaped ones, and both mixed, at every length around the block sizes; the
// room past the text stays as it was beyond 3 x n + 16.
TEST(URIEncodeBlock, BothFormsGiveTheByteWiseText) {
  // The fixed seed gives the same bytes on every run, so a failing length and mix can be repeated.
  std::mt19937 random(3);
  const std::string kept = "abcXYZ019-_.!~";
  for (bool vector : {false, true}) {
    LURIEncodeBlockFunction encode = LURIEncodeBlockFor(vector);
    if (!encode) {
      GTEST_LOG_(INFO) << "this processor has no AVX2; the table form was checked";
      continue;
    }
    for (int mix = 0; mix < 3; ++mix) {
      for (size_t n : {0, 1, 3, 4, 5, 15, 16, 17, 31, 32, 33, 47, 64, 100, 5000}) {
        std::vector<unsigned char> in(n);
        for (unsigned char& b : in) {
          const bool keep = mix == 0 || (mix == 2 && random() % 2);
          // The range is 1 to 255 because the encoders take no zero byte.
          b = keep ? uint8_t(kept[random() % kept.size()]) : uint8_t(1 + random() % 255);
        }
        // Eight marker bytes follow the permitted room: for n = 5 they start at 3 x 5 + 16 = 31,
        // and a store reaching them fails the last check.
        std::string out(3 * n + 16 + 8, '\x7F');
        const size_t written = encode(out.data(), in.data(), n);
        ASSERT_EQ(out.substr(0, written), ByteByByte(in)) << n << " bytes, mix " << mix;
        ASSERT_EQ(out.substr(3 * n + 16), std::string(8, '\x7F'));
      }
    }
  }
}

}  // namespace

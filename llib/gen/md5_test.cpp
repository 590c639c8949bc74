/*
 * Checks the digest against fixed pairs of text and result, against itself when one message is fed
 * in different step sizes, and against the md5sum program.
 */
#include "llib/gen/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Md5(const std::string& bytes) {
  char out[33];
  LMD5::GetMD5(bytes.data(), bytes.size(), out);
  return out;
}

TEST(MD5, RfcTestSuite) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5(c.text), c.digest) << c.text;
  char out[33];
  // Null data of length 0 must count as the empty message.
  LMD5::GetMD5(nullptr, 0, out);
  EXPECT_STREQ(out, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, IncrementalUpdatesInAnySplitGiveTheOneShotDigest) {
  std::string data = qmtest::RandomBytes(1000, 7);
  std::string whole = Md5(data);
  // Steps of 63 and 65 shift the fill of the block buffer from call to call, 64 keeps it empty
  // until the last piece, and 200 hashes three blocks at first and leaves 8 bytes over.
  for (size_t step : {1u, 3u, 63u, 64u, 65u, 200u}) {
    LMD5 md5;
    for (size_t at = 0; at < data.size(); at += step) md5.Update(data.data() + at, std::min(step, data.size() - at));
    char out[33];
    md5.Final(out);
    EXPECT_EQ(out, whole) << step;
    // Final starts the state over.
    md5.Update("abc", 3);
    md5.Final(out);
    EXPECT_STREQ(out, "900150983cd24fb0d6963f7d28e17f72");
  }
}

// 55 bytes still fit one block with the 0x80 byte and the length (55 + 1 + 8 = 64), while 56 need
// a second; 119 and 120 repeat this one block later.
TEST(MD5, MatchesMd5sumOnRandomData) {
  ASSERT_TRUE(qmtest::RequireTool("md5sum"));
  // Lengths around the padding boundaries and a few larger blocks.
  for (size_t n : {55u, 56u, 57u, 63u, 64u, 119u, 120u, 4096u, 100003u}) {
    std::string data = qmtest::RandomBytes(n, unsigned(n));
    auto tool = qmtest::RunTool({"md5sum"}, data);
    ASSERT_EQ(tool.exitCode, 0);
    EXPECT_EQ(Md5(data), tool.out.substr(0, 32)) << n;
  }
}

}  // namespace

/*
 * Checks LSHA2 against published digests, against the sha256sum tool and against itself. The
 * one-shot path runs through LSHACreateDigest, while the other tests drive Update and GetDigest by
 * hand to reach the buffering, the padding and the refusals. The portable rounds are compared with
 * the accelerated ones on the bare state words, so padding plays no part there.
 */
#include "llib/gen/sha2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Sha256(const std::string& bytes) {
  LSha256 hash;
  char out[65];
  LSHACreateDigest(hash, bytes.data(), bytes.size(), out);
  return out;
}

TEST(SHA256, FipsVectors) {
  char out[65];
  LSHA256CreateDigest("abc", out);
  EXPECT_STREQ(out, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // At 56 bytes the 0x80 mark leaves no room for the 8 length bytes, so the padding spills into a
  // second block.
  LSHA256CreateDigest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", out);
  EXPECT_STREQ(out, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  LSHA256CreateDigest("", out);
  EXPECT_STREQ(out, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // 1000000 is 15625 blocks of 64 with nothing left over, so the padding gets a block of its own.
  EXPECT_EQ(Sha256(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SHA256, DigestIsTakenOnceAndRefusesSmallBuffersAndLaterUpdates) {
  LSha256 hash;
  ASSERT_TRUE(hash.Update("ab", 2));
  uint32_t words[8];
  // One byte short of the 32 needed. The size is tested before any padding, so the hash stays open
  // and "c" can still be added.
  EXPECT_FALSE(hash.GetDigest(words, 31));
  ASSERT_TRUE(hash.Update("c", 1));
  ASSERT_TRUE(hash.GetDigest(words, sizeof(words)));
  EXPECT_EQ(words[0], 0xba7816bfu);
  EXPECT_FALSE(hash.Update("more", 4));
  // A second GetDigest gives the same words (no second padding).
  uint32_t again[8];
  ASSERT_TRUE(hash.GetDigest(again, sizeof(again)));
  EXPECT_EQ(std::memcmp(words, again, sizeof(words)), 0);
  char hex[65];
  LSha256::ConvertToHexDigest(hex, words, sizeof(words));
  EXPECT_STREQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SHA256, ALengthBeyondTheCounterCorruptsTheState) {
  LSha256 hash;
  ASSERT_TRUE(hash.Update("x", 1));
  // Only the counter is checked before anything is read, so no such block exists.
  EXPECT_FALSE(hash.Update("x", (size_t(1) << 61)));
  uint32_t words[8];
  EXPECT_FALSE(hash.GetDigest(words, sizeof(words)));
}

TEST(SHA256, IncrementalSplitsAndBothBlockFunctionsAgree) {
  // 40 whole blocks and a tail of 17 bytes, 2577 in all.
  std::string data = qmtest::RandomBytes(64 * 40 + 17, 11);
  std::string whole = Sha256(data);
  // Steps of 1 and 7 go through the block buffer, 64 goes straight to the rounds, and 100 mixes
  // both: the first piece leaves 36 bytes, which the next one tops up with 28.
  for (size_t step : {1u, 7u, 64u, 100u}) {
    LSha256 hash;
    for (size_t at = 0; at < data.size(); at += step) hash.Update(data.data() + at, std::min(step, data.size() - at));
    uint32_t words[8];
    ASSERT_TRUE(hash.GetDigest(words, sizeof(words)));
    char hex[65];
    LSha256::ConvertToHexDigest(hex, words, sizeof(words));
    EXPECT_EQ(hex, whole) << step;
  }
  uint32_t portable[8], accelerated[8];
  // Both functions start from the same initial state and take the 40 whole blocks; the tail is
  // left out.
  std::memcpy(portable, llib_sha2::Constants<uint32_t, 256>::kInitial, sizeof(portable));
  std::memcpy(accelerated, portable, sizeof(portable));
  LSha256::PortableBlocks(portable, reinterpret_cast<const unsigned char*>(data.data()), 40);
  if (!llib_sha2::Sha256BlocksAccelerated(accelerated, reinterpret_cast<const unsigned char*>(data.data()), 40)) {
    GTEST_SKIP() << "no SHA instructions on this processor";
  }
  EXPECT_EQ(std::memcmp(portable, accelerated, sizeof(portable)), 0);
}

TEST(SHA256, MatchesSha256sumOnRandomData) {
  ASSERT_TRUE(qmtest::RequireTool("sha256sum"));
  // 55 is the longest message padded within one block, 56 the first to need two; 64 ends on a
  // block edge, and 119 is 64 + 55.
  for (size_t n : {55u, 56u, 57u, 64u, 119u, 4096u, 100003u}) {
    std::string data = qmtest::RandomBytes(n, unsigned(n) + 1);
    auto tool = qmtest::RunTool({"sha256sum"}, data);
    ASSERT_EQ(tool.exitCode, 0);
    EXPECT_EQ(Sha256(data), tool.out.substr(0, 64)) << n;
  }
}

}  // namespace

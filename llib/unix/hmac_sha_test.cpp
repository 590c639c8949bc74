/*
 * Compares digests with the RFC 2202 vectors and with the openssl tool, then checks that a library
 * which is missing or of the wrong kind yields failure. The last test calls the lssl wrappers
 * directly, without LHMACSHA, and expects a digest already known from the vectors.
 */
#include "llib/unix/hmac_sha.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "llib/unix/ssl_library.h"
#include "testsupport/test_support.h"

namespace {

// Gives the digest as 40 hex digits; "failed" can equal no digest, so a refused call shows up in
// the comparison. The 21st byte must be the terminator.
std::string Hmac(const std::string& data, const std::string& key) {
  unsigned char out[21];
  if (!LHMACSHA(data.data(), data.size(), key.data(), key.size(), out)) return "failed";
  EXPECT_EQ(out[20], 0);
  return qmtest::Hex(std::string(reinterpret_cast<const char*>(out), 20));
}

TEST(HMACSHA, Rfc2202Vectors) {
  ASSERT_TRUE(LSslInit()) << "libcrypto.so.3 is part of the system's packages";
  EXPECT_EQ(Hmac("Hi There", std::string(20, '\x0b')), "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(Hmac("what do ya want for nothing?", "Jefe"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  // An 80-byte key is longer than SHA-1's 64-byte block, so HMAC hashes it down to 20 bytes first.
  EXPECT_EQ(Hmac("Test Using Larger Than Block-Size Key - Hash Key First", std::string(80, '\xaa')),
            "aa4ae5e15272d00e95705637ce8a3b55ed402112");
  EXPECT_EQ(Hmac("", ""), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(HMACSHA, MatchesOpensslDgstOnRandomData) {
  ASSERT_TRUE(qmtest::RequireTool("openssl"));
  const std::string data = qmtest::RandomBytes(3000, 9);
  const std::string key = "consumer&token secret";
  auto tool = qmtest::RunTool({"openssl", "dgst", "-sha1", "-hmac", key, "-r"}, data);
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  // With -r the tool prints the digest before the input's name, so the first 40 characters are its
  // 20 bytes in hex.
  EXPECT_EQ(Hmac(data, key), tool.out.substr(0, 40));
}

TEST(HMACSHA, AMissingLibraryOrFunctionIsAFailureNeverAZeroSignature) {
  LSslLibrary missing;
  EXPECT_FALSE(missing.Load("libqumara-no-such-library.so.3"));
  EXPECT_FALSE(missing.IsReady());
  // A library that loads but is no TLS library: nothing binds, and it is let go.
  LSslLibrary wrong;
  EXPECT_FALSE(wrong.Load("libm.so.6"));
  EXPECT_EQ(wrong.HMAC, nullptr);

  unsigned char out[21];
  // Filled with a non-zero pattern, so the zeros found afterwards must come from the failing call.
  std::memset(out, 0x55, sizeof out);
  EXPECT_FALSE(LHMACSHA(missing, "data", 4, "key", 3, out));
  for (unsigned char c : out) EXPECT_EQ(c, 0);
}

TEST(HMACSHA, WrappersBindTheLibrarysFunctions) {
  ASSERT_TRUE(LSslInit());
  ASSERT_NE(lssl::EVP_sha1(), nullptr);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  ASSERT_NE(lssl::HMAC(lssl::EVP_sha1(), "Jefe", 4, reinterpret_cast<const unsigned char*>("what do ya want for nothing?"),
                       28, out, &n),
            nullptr);
  EXPECT_EQ(qmtest::Hex(std::string(reinterpret_cast<const char*>(out), n)), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

}  // namespace

#include "llib/gen/blowfish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/test_support.h"

namespace {

std::string FromHex(const char* hex) {
  std::string s;
  for (; hex[0] && hex[1]; hex += 2) s += static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16));
  return s;
}

// The published vectors give each half most significant byte first; the
// cipher's blocks hold them little-endian.
std::string ReverseHalves(std::string block) {
  for (size_t at = 0; at + 4 <= block.size(); at += 4) std::swap(block[at], block[at + 3]), std::swap(block[at + 1], block[at + 2]);
  return block;
}

std::string EncodeHex(const std::string& key, const char* plainHex) {
  LBlowFish fish;
  fish.SetKey(key.c_str());
  std::string block = ReverseHalves(FromHex(plainHex));
  fish.Encode(block.data(), block.size());
  return qmtest::Hex(ReverseHalves(block));
}

TEST(BlowFish, PublishedVectorsWithVariableKeyLengths) {
  // Key bytes F0 E1 D2 ... taken 1 to 16 at a time (the 17th is a zero byte, which ends
  // a key text), plaintext FEDCBA9876543210.
  const std::string key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F");
  const char* expected[] = {"f9ad597c49db005e", "e91d21c1d961a6d6", "e9c2b70a1bc65cf3", "be1e639408640f05",
                            "b39e44481bdb1e6e", "9457aa83b1928c0d", "8bb77032f960629d", "e87a244e2cc85e82",
                            "15750e7a4f4ec577", "122ba70b3ab64ae0", "3a833c9affc537f6", "9409da87a90f6bf2",
                            "884f80625060b8b4", "1f85031c19e11968", "79d9373a714ca34f", "93142887ee3be15c"};
  for (size_t n = 1; n <= 16; ++n) EXPECT_EQ(EncodeHex(key.substr(0, n), "fedcba9876543210"), expected[n - 1]) << n;
  // A key with every bit set, and one whose bytes after the 72nd are ignored.
  EXPECT_EQ(EncodeHex(FromHex("FFFFFFFFFFFFFFFF"), "ffffffffffffffff"), "51866fd5b85ecb8a");
  std::string longKey(72, 'k');
  EXPECT_EQ(EncodeHex(longKey, "0123456789abcdef"), EncodeHex(longKey + "extra", "0123456789abcdef"));
}

TEST(BlowFish, RoundTripPadsToWholeBlocksAndAnEmptyKeyChangesNothing) {
  LBlowFish fish;
  fish.SetKey("quietlanternbox47");
  unsigned char data[16] = "twelve bytes";
  unsigned char original[16];
  std::memcpy(original, data, sizeof data);
  fish.Encode(data, 12);  // processes all 16
  EXPECT_NE(std::memcmp(data + 12, original + 12, 4), 0);
  fish.Decode(data, 12);
  EXPECT_EQ(std::memcmp(data, original, sizeof data), 0);

  LBlowFish keyed, emptied;
  keyed.SetKey("abc");
  emptied.SetKey("abc");
  emptied.SetKey("");
  emptied.SetKey(nullptr);
  unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  keyed.Encode(a, 8);
  emptied.Encode(b, 8);
  EXPECT_EQ(std::memcmp(a, b, 8), 0);
}

TEST(BlowFish, MatchesOpensslEcbWithEachHalfReversed) {
  ASSERT_TRUE(qmtest::RequireTool("openssl"));
  for (unsigned round = 0; round < 3; ++round) {
    // openssl's command line keys Blowfish with 16 bytes (none of them zero here).
    std::string key = qmtest::RandomBytes(16, round), data = qmtest::RandomBytes(64, round + 10);
    for (char& c : key) c = c ? c : 1;
    auto tool = qmtest::RunTool({"openssl", "enc", "-bf-ecb", "-nopad", "-K", qmtest::Hex(key), "-provider", "legacy",
                                 "-provider", "default"},
                                ReverseHalves(data));
    ASSERT_EQ(tool.exitCode, 0) << tool.err;
    LBlowFish fish;
    fish.SetKey(key.c_str());
    std::string ours = data;
    fish.Encode(ours.data(), ours.size());
    EXPECT_EQ(qmtest::Hex(ReverseHalves(ours)), qmtest::Hex(tool.out));
  }
}

TEST(BlowFish, MatchesTheSystemLibraryWithTheSettingsStoreKeyLength) {
  // openssl's command line keys with 16 bytes only; the library itself takes any
  // length, here the 17 bytes the settings store's key has.
  const char* script =
      "import ctypes,sys\n"
      "c=ctypes.CDLL('libcrypto.so.3');k=ctypes.create_string_buffer(4168);key=sys.argv[1].encode()\n"
      "c.BF_set_key(k,len(key),key);d=bytes.fromhex(sys.argv[2]);o=b''\n"
      "for i in range(0,len(d),8):\n"
      " b=ctypes.create_string_buffer(8);c.BF_ecb_encrypt(d[i:i+8],b,k,1);o+=b.raw\n"
      "print(o.hex())";
  std::string plain = "0123456789abcdef00112233445566778899aabbccddeeff";
  auto tool = qmtest::RunTool({"python3", "-c", script, "quietlanternbox47", plain});
  ASSERT_EQ(tool.exitCode, 0) << "libcrypto's Blowfish not reachable (Debian packages python3 and libssl3): " << tool.err;
  LBlowFish fish;
  fish.SetKey("quietlanternbox47");
  std::string data = ReverseHalves(FromHex(plain.c_str()));
  fish.Encode(data.data(), data.size());
  EXPECT_EQ(qmtest::Hex(ReverseHalves(data)) + "\n", tool.out);
}

}  // namespace

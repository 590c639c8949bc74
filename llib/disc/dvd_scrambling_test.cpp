#include "llib/disc/dvd_scrambling.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

// One program-stream pack of 2048 bytes: an MPEG-2 pack header, then a video stream
// packet whose flags byte carries the scrambling control bits.
std::string Pack(int scrambling, unsigned char stream = 0xE0) {
  std::string pack(2048, '\0');
  const unsigned char header[] = {0x00, 0x00, 0x01, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
  pack.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
  const unsigned char pes[] = {0x00, 0x00, 0x01, stream, 0x07, 0xEC,
                               static_cast<unsigned char>(0x80 | (scrambling << 4)), 0x80, 0x05};
  pack.replace(14, sizeof pes, reinterpret_cast<const char*>(pes), sizeof pes);
  return pack;
}

TEST(DvdScrambling, AFileIsValidWhenNoneOfItsFirstPacksIsScrambled) {
  qmtest::TempDir dir;
  std::string clean;
  for (int i = 0; i < 10; ++i) clean += Pack(0);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("clean.vob"), clean));
  EXPECT_TRUE(LDVDIsValid(dir.file("clean.vob").c_str()));

  std::string scrambled = clean + Pack(1) + Pack(0);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("scrambled.vob"), scrambled));
  EXPECT_FALSE(LDVDIsValid(dir.file("scrambled.vob").c_str()));

  // A scrambled pack after the first 2000 is not looked at; padding is never scrambled.
  std::string late;
  for (int i = 0; i < 2000; ++i) late += Pack(0, 0xBE);
  late += Pack(3);
  ASSERT_TRUE(qmtest::WriteFile(dir.file("late.vob"), late));
  EXPECT_TRUE(LDVDIsValid(dir.file("late.vob").c_str()));

  // A short last pack is still looked at.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("short.vob"), Pack(2).substr(0, 40)));
  EXPECT_FALSE(LDVDIsValid(dir.file("short.vob").c_str()));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("empty.vob"), ""));
  EXPECT_TRUE(LDVDIsValid(dir.file("empty.vob").c_str()));
  EXPECT_FALSE(LDVDIsValid(dir.file("missing.vob").c_str()));
  EXPECT_FALSE(LDVDIsValid(nullptr));
}

}  // namespace

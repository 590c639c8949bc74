/*
 * Checks the PCM packets byte by byte: accepted formats, header, sample conversion, times, padding
 * and the limit of the ring. Drain appends to the same vector before and after Flush, so the
 * packet counts are totals and the last entry is the padded one.
 */
#include "llib/media/sound_encoder_pcm.h"

#include <gtest/gtest.h>

#include "llib/media/encoder_test_support.h"

namespace {

using encodertest::PacketRecord;

// Each refused case has one bad value beside good ones, so it shows which check failed. 20 bits is
// refused although the engine's samples hold 20-bit values.
TEST(SoundEncoderPCM, InitTakesOnlyTheDiscRatesChannelsAndDepths) {
  struct Case {
    int rate, channels, bits;
    bool ok;
  } cases[] = {{48000, 2, 24, true},  {96000, 1, 16, true},  {192000, 2, 16, true},
               {44100, 2, 16, false}, {48000, 3, 16, false}, {48000, 2, 20, false},
               {48000, 0, 16, false}};
  for (const Case& c : cases) {
    LSoundEncoderPCM encoder;
    EXPECT_EQ(encoder.Init(c.rate, static_cast<unsigned char>(c.channels), c.bits, true), c.ok)
        << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits";
  }
}

TEST(SoundEncoderPCM, StereoTwentyFourBitPacketsCarryTheBlurayHeaderAndTimes) {
  LSoundEncoderPCM encoder;
  ASSERT_TRUE(encoder.Init(48000, 2, 24, true));
  // 3 packets' worth and a little more: 480 sample frames per packet.
  std::vector<int> samples(size_t(2) * (3 * 480 + 10));
  // Left and right differ in value and sign, so channel order and sign extension both show:
  // 0x54321 becomes 54 32 10, and -0x12345 becomes ED CB B0.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int(i % 2 ? -0x12345 : 0x54321);
  std::vector<PacketRecord> packets;
  ASSERT_TRUE(encoder.Encode(samples.data(), int(samples.size() / 2)));
  encodertest::Drain(encoder, packets);
  ASSERT_EQ(packets.size(), 3u) << "the part packet waits for the flush";
  const unsigned char first[] = {0x0B, 0x40, 0x31, 0xE0};
  // Differs from the first header just in the 0x20 bit of the last byte, which marks the first
  // packet.
  const unsigned char later[] = {0x0B, 0x40, 0x31, 0xC0};
  for (size_t i = 0; i < packets.size(); ++i) {
    ASSERT_EQ(packets[i].bytes.size(), 2884u);
    EXPECT_EQ(packets[i].bytes.substr(0, 4),
              std::string(reinterpret_cast<const char*>(i == 0 ? first : later), 4));
    EXPECT_EQ(packets[i].pts, int64_t(480 * i));
    EXPECT_EQ(packets[i].flags, kLMediaPacketKeyFrame);
  }
  // Big-endian 24-bit, the 20-bit value shifted left by 4.
  EXPECT_EQ(qmtest::Hex(packets[0].bytes.substr(4, 6)), "543210edcbb0");
  // The flush releases the 10 frames left in the ring.
  ASSERT_TRUE(encoder.Flush());
  encodertest::Drain(encoder, packets);
  ASSERT_EQ(packets.size(), 4u);
  // Three payloads are 8640 bytes; times 48000 / 288000 that is 1440. Counting the headers would
  // make it later.
  EXPECT_EQ(packets[3].pts, 1440);
  // 10 stereo frames of 3-byte samples fill 60 bytes after the 4-byte header.
  EXPECT_EQ(packets[3].bytes.substr(4 + 60), std::string(2880 - 60, '\0'))
      << "10 frames, then zeros";
}

TEST(SoundEncoderPCM, SixteenBitFlushPadsTheLastPacketWithoutHeader) {
  LSoundEncoderPCM encoder;
  ASSERT_TRUE(encoder.Init(96000, 2, 16, false));
  // One full packet of 1440 samples and 100 more. The 20-bit value 16000 loses its low 4 bits at
  // 16 bits and becomes 1000, or 03 E8.
  std::vector<int> samples(1440 + 100, 16 * 1000);
  ASSERT_TRUE(encoder.Encode(samples.data(), int(samples.size() / 2)));
  std::vector<PacketRecord> packets;
  encodertest::Drain(encoder, packets);
  ASSERT_TRUE(encoder.Flush());
  encodertest::Drain(encoder, packets);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].bytes.size(), 2880u);
  EXPECT_EQ(packets[1].bytes.size(), 2880u);
  EXPECT_EQ(qmtest::Hex(packets[1].bytes.substr(0, 2)), "03e8");
  // The 100 remaining samples take 200 bytes, and zeros fill the other 2680.
  EXPECT_EQ(packets[1].bytes.substr(200), std::string(2680, '\0'));
  // 1440 samples of 2 bytes at 96000 Hz stereo: 720 sample frames.
  EXPECT_EQ(packets[1].pts, 720);
}

TEST(SoundEncoderPCM, AFullRingRefusesTheWholeBlock) {
  LSoundEncoderPCM encoder;
  ASSERT_TRUE(encoder.Init(48000, 2, 16, true));
  std::vector<int> samples(LSoundEncoderPCM::kRingSamples, 0);
  // 192000 stereo frames are 384000 samples and fill the ring exactly, so even one more frame has
  // no room.
  ASSERT_TRUE(encoder.Encode(samples.data(), LSoundEncoderPCM::kRingSamples / 2));
  EXPECT_FALSE(encoder.Encode(samples.data(), 1));
  LSoundEncoderPCM unready;
  EXPECT_FALSE(unready.Encode(samples.data(), 1)) << "before Init";
}

}  // namespace

/*
 * Checks the AAC encoder from its two configuration bytes through to the decoded sound. Encoded
 * packets are raw AAC without headers, so Adts rebuilds a header for each one from the encoder's
 * own configuration, and a wrong configuration would spoil the decoding as well. The tone test
 * writes that stream to a temporary directory and compares the level measured per channel.
 */
#include "llib/media/sound_encoder_aac.h"

#include <gtest/gtest.h>

#include "llib/media/encoder_test_support.h"

namespace {

using encodertest::ChannelTone;

// An ADTS header in front of each packet, its fields taken from the configuration.
std::string Adts(const unsigned char* config,
                 const std::vector<encodertest::PacketRecord>& packets) {
  // The fields straddle the byte border: 5 bits object type, 4 bits index, 4 bits channels. For 11
  // 90 this gives object 2, index 3 (48000 Hz) and 2 channels.
  int object = config[0] >> 3, index = (config[0] & 7) << 1 | config[1] >> 7,
      channels = (config[1] >> 3) & 15;
  std::string out;
  for (const auto& p : packets) {
    // The ADTS length counts its own 7 header bytes and is spread over three header bytes as 2, 8
    // and 3 bits.
    size_t length = p.bytes.size() + 7;
    unsigned char h[7] = {0xFF,
                          0xF1,
                          uint8_t((object - 1) << 6 | index << 2 | channels >> 2),
                          uint8_t((channels & 3) << 6 | length >> 11),
                          uint8_t(length >> 3),
                          uint8_t((length & 7) << 5 | 0x1F),
                          0xFC};
    out.append(reinterpret_cast<const char*>(h), 7);
    out += p.bytes;
  }
  return out;
}

TEST(SoundEncoderAAC, ConfigurationFollowsRateAndChannels) {
  struct Case {
    int rate, channels;
    // For 24000 Hz mono, 2 << 11 | 6 << 7 | 1 << 3 is 0x1308.
    const char* config;
  } cases[] = {{48000, 2, "1190"}, {44100, 1, "1208"}, {32000, 2, "1290"}, {24000, 1, "1308"}};
  for (const Case& c : cases) {
    LSoundEncoderAAC encoder(c.rate, c.channels, 128);
    ASSERT_FALSE(encoder.IsError()) << c.rate;
    ASSERT_EQ(encoder.GetExtraDataSize(), 2);
    EXPECT_EQ(qmtest::Hex(std::string(reinterpret_cast<const char*>(encoder.GetExtraData()), 2)),
              c.config);
  }
  // 9391 is the lowest rate that still falls to index 10.
  EXPECT_EQ(LSoundEncoderQuickTimeAAC::GetSamplingFrequencyIndex(9391), 10);
  EXPECT_EQ(LSoundEncoderQuickTimeAAC::GetSamplingFrequencyIndex(9390), 11);
  EXPECT_EQ(LSoundEncoderQuickTimeAAC::GetSamplingFrequencyIndex(96000), 0);
}

TEST(SoundEncoderAAC, AnEncoderInErrorRefusesEverything) {
  // Nine channels are one more than Init takes, so the constructor itself ends in error.
  LSoundEncoderAAC encoder(48000, 9, 128);
  EXPECT_TRUE(encoder.IsError());
  EXPECT_EQ(encoder.GetExtraDataSize(), 0);
  EXPECT_EQ(encoder.GetExtraData(), nullptr);
  int samples[9] = {};
  EXPECT_FALSE(encoder.Encode(samples, 1));
  EXPECT_FALSE(encoder.Flush());
}

TEST(SoundEncoderAAC, AdtsStreamsDecodeWithTheirTones) {
  qmtest::TempDir dir;
  struct Case {
    int rate, channels;
  } cases[] = {{48000, 2}, {44100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    LSoundEncoderAAC encoder(c.rate, c.channels, 128);
    ASSERT_FALSE(encoder.IsError());
    // The second channel has half the level of the first, so swapped channels would show.
    std::vector<ChannelTone> tones = {{1000, 0.5}, {1000, 0.25}};
    tones.resize(size_t(c.channels));
    auto packets = encodertest::EncodeAll(encoder, encodertest::Tones(c.rate, tones, c.rate),
                                          c.channels, 4096);
    // One second and the encoder's delay, in frames of 1024.
    ASSERT_GE(packets.size(), size_t(c.rate / 1024 + 1));
    // Times count encoder frames, not bytes, so they are exact multiples although packet sizes may
    // vary.
    for (size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].pts, int64_t(1024 * i));
    std::string path = dir.file("tone" + std::to_string(c.rate) + ".aac");
    ASSERT_TRUE(qmtest::WriteFile(path, Adts(encoder.GetExtraData(), packets)));
    auto measured = encodertest::MeasureTones(path, {"-f", "aac"}, c.channels, c.rate);
    ASSERT_EQ(int(measured.size()), c.channels);
    for (int ch = 0; ch < c.channels; ++ch)
      encodertest::ExpectTone(measured[size_t(ch)], tones[size_t(ch)]);
  }
}

}  // namespace

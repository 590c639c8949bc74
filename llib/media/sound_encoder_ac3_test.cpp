/*
 * Checks which settings Init refuses, and that encoded tones come back from a decoder at their
 * levels. The packets are joined into a raw stream as they are, since each AC-3 frame carries its
 * own header. Packet count, times and sync bytes are checked before decoding.
 */
#include "llib/media/sound_encoder_ac3.h"

#include <gtest/gtest.h>

#include "llib/media/encoder_test_support.h"

namespace {

using encodertest::ChannelTone;

TEST(SoundEncoderAC3, InitRefusesWhatCannotBeEncoded) {
  // One object serves all three refusals: each returns before the library's encoder is allocated,
  // so the object stays unopened and Encode must refuse too.
  LSoundEncoderAC3 encoder;
  EXPECT_FALSE(encoder.Init(0, 2, 192));
  EXPECT_FALSE(encoder.Init(48000, 0, 192));
  EXPECT_FALSE(encoder.Init(48000, 2, 0));
  int frame[2] = {};
  EXPECT_FALSE(encoder.Encode(frame, 1)) << "not initialised";
  LSoundEncoderAC3 surround;
  EXPECT_TRUE(surround.Init(48000, 6, 448)) << "more than two channels get the library's layout";
}

// A 1 kHz tone, full level on the left and half on the right, survives a raw AC-3
// stream decoded by ffmpeg.
TEST(SoundEncoderAC3, MonoAndStereoDecodeWithTheirTones) {
  qmtest::TempDir dir;
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    LSoundEncoderAC3 encoder;
    ASSERT_TRUE(encoder.Init(48000, channels, channels == 1 ? 96 : 192));
    std::vector<ChannelTone> tones = {{1000, 0.5}, {1000, 0.25}};
    tones.resize(size_t(channels));
    std::vector<int> samples = encodertest::Tones(48000, tones, 48000);
    // 1000 frames do not divide 1536, so packets have to be assembled across block borders in the
    // ring.
    auto packets = encodertest::EncodeAll(encoder, samples, channels, 1000);
    // One packet per frame of 1536: 31.25 frames, the last one padded.
    ASSERT_EQ(packets.size(), 32u);
    for (size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].pts, int64_t(1536 * i)) << "a constant rate: the estimate is exact";
      // 0B 77 is the sync word that begins an AC-3 frame.
      EXPECT_EQ(qmtest::Hex(packets[i].bytes.substr(0, 2)), "0b77");
    }
    std::string path = dir.file("tone" + std::to_string(channels) + ".ac3");
    ASSERT_TRUE(qmtest::WriteFile(path, encodertest::Concatenate(packets)));
    auto measured = encodertest::MeasureTones(path, {"-f", "ac3"}, channels, 48000);
    ASSERT_EQ(int(measured.size()), channels);
    for (int c = 0; c < channels; ++c)
      encodertest::ExpectTone(measured[size_t(c)], tones[size_t(c)]);
  }
}

}  // namespace

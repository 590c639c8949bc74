/*
 * Checks the AMR narrow-band encoder through a receiver that keeps a copy of what it is handed and
 * can be told to refuse. The tests cover the choice of mode from a bit rate, the size, header byte
 * and time of the packets in every mode, and the two ways to fail: no library, and a writer that
 * refuses. WriteSound delivers before it returns, so the tests need no waiting or locks.
 */
#include "llib/media/sound_encoder_thread_amr_nb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Encoder = LSoundEncoderThreadFFMPEGAMRNB;

// Owns its bytes, because the encoder reuses one LMediaPacket for the frames of a call.
struct Packet {
  std::vector<unsigned char> bytes;
  int64_t pts;
  int rate;
};

class Receiver : public LSoundEncoderThreadOutput {
public:
  bool WriteSoundPacket(LMediaPacket& packet) override {
    packets.push_back({std::vector<unsigned char>(packet.payload.GetData(),
                                                  packet.payload.GetData() + packet.payloadSize),
                       packet.pts, packet.timeBaseDen});
    return accept;
  }
  std::vector<Packet> packets;
  // What WriteSoundPacket answers; a refused packet is recorded all the same.
  bool accept = true;
};

// Hides the library for the length of a scope, so that the hiding ends even when a failed ASSERT
// leaves the test early.
class HiddenLibrary {
public:
  HiddenLibrary() { LAMRNBDLLInterface::SetHiddenForTesting(true); }
  ~HiddenLibrary() { LAMRNBDLLInterface::SetHiddenForTesting(false); }
};

// 16-bit little-endian samples of a 440 Hz tone at 8000 Hz.
// Engine samples (20-bit) of a tone at 12000 in 16 bits.
std::vector<int> Tone(int samples) {
  std::vector<int> out(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    out[size_t(i)] = int(std::lround(16 * 12000 * std::sin(2 * M_PI * 440 * i / 8000.0)));
  return out;
}

TEST(SoundEncoderThreadFFMPEGAMRNB, TheModeIsTheRichestNotAboveTheBitRate) {
  // Rates on and just below the steps, where an off-by-one comparison would show, and values
  // beyond both ends of the table.
  const std::pair<int64_t, int> kCases[] = {{0, 0},     {4749, 0},  {4750, 0},  {5150, 1},
                                            {5899, 1},  {5900, 2},  {6700, 3},  {7400, 4},
                                            {7949, 4},  {7950, 5},  {10199, 5}, {10200, 6},
                                            {12199, 6}, {12200, 7}, {64000, 7}};
  for (const auto& [bitrate, mode] : kCases) EXPECT_EQ(Encoder::ModeFromBitrate(bitrate), mode) << bitrate;
  const int kRates[] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
  for (int mode = 0; mode < Encoder::kModeCount; ++mode) EXPECT_EQ(Encoder::BitrateOfMode(mode), kRates[mode]);
  EXPECT_EQ(Encoder::BitrateOfMode(-1), 0);
  EXPECT_EQ(Encoder::BitrateOfMode(8), 0);
}

// Each 160-sample frame is one packet in storage format: the table-of-contents byte names
// the mode, the size is that mode's, and the times follow the frames. A last part frame is
// completed with silence.
TEST(SoundEncoderThreadFFMPEGAMRNB, EveryFrameIsOnePacketOfItsModesSize) {
  ASSERT_TRUE(LAMRNBDLLInterface::IsInstalled()) << LAMRNBDLLInterface::kLibraryName;
  // The bits of 20 ms rounded up to bytes, plus the table-of-contents byte: 4750 bit/s gives 95
  // bits, 12 bytes and so 13; 12200 gives 244 bits, 31 bytes and so 32.
  const int kFrameBytes[] = {13, 14, 16, 18, 20, 21, 27, 32};
  // 840 samples: the first call below takes three whole frames, the second 360 samples, which make
  // two frames and a part of 40. That is six packets.
  const std::vector<int> tone = Tone(160 * 5 + 40);
  for (int mode = 0; mode < Encoder::kModeCount; ++mode) {
    SCOPED_TRACE(mode);
    Receiver receiver;
    Encoder encoder(receiver, Encoder::BitrateOfMode(mode));
    ASSERT_FALSE(encoder.IsError());
    EXPECT_EQ(encoder.GetMode(), mode);
    EXPECT_EQ(encoder.GetInputSamplesNumber(), 160);
    EXPECT_EQ(encoder.GetDelaySamples(), 0);
    encoder.WriteSound(tone.data(), 160 * 3);
    encoder.WriteSound(tone.data() + 160 * 3, int(tone.size()) - 160 * 3);
    encoder.EndOfStream();
    EXPECT_TRUE(encoder.IsFinished());
    ASSERT_EQ(receiver.packets.size(), 6u);
    for (size_t i = 0; i < receiver.packets.size(); ++i) {
      const Packet& p = receiver.packets[i];
      ASSERT_EQ(int(p.bytes.size()), kFrameBytes[mode]) << i;
      // The mode is in bits 3 to 6 and the quality flag in bit 2, so mode 7 with a good frame is
      // 0x3C.
      EXPECT_EQ((p.bytes[0] >> 3) & 0x0F, mode) << i;
      EXPECT_EQ(p.bytes[0] & 0x04, 0x04) << "the frame is good";
      EXPECT_EQ(p.pts, int64_t(160 * i));
      EXPECT_EQ(p.rate, 8000);
    }
  }
}

TEST(SoundEncoderThreadFFMPEGAMRNB, WithoutTheLibraryOrAWriterTheEncoderFails) {
  {
    // Must come before the encoder, which looks for the library in its constructor.
    HiddenLibrary hidden;
    EXPECT_FALSE(LAMRNBDLLInterface::IsInstalled());
    Receiver receiver;
    Encoder encoder(receiver, 10200);
    EXPECT_TRUE(encoder.IsError());
    const std::vector<int> tone = Tone(160);
    encoder.WriteSound(tone.data(), int(tone.size()));
    EXPECT_TRUE(receiver.packets.empty());
  }
  EXPECT_TRUE(LAMRNBDLLInterface::IsInstalled()) << "the hiding ends with the test";
  // A packet the writer refused ends the stream as failed.
  Receiver refusing;
  refusing.accept = false;
  Encoder encoder(refusing, 10200);
  ASSERT_FALSE(encoder.IsError());
  const std::vector<int> tone = Tone(160 * 3);
  encoder.WriteSound(tone.data(), int(tone.size()));
  encoder.EndOfStream();
  // Three frames were written, but the refusal of the first stops the loop before the second is
  // encoded.
  EXPECT_EQ(refusing.packets.size(), 1u);
  EXPECT_FALSE(encoder.IsFinished());
}

}  // namespace

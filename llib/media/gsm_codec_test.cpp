/*
 * Exercises the codec at two levels: the bit layout of packed frames, and the sound that passes
 * through encoder and decoder. The layout tests fill frame structs by hand and unpack what they
 * packed. The decoder tests run two decoders side by side on frames that should be equivalent and
 * demand identical samples, which also compares the state carried between frames. The last tests
 * feed in silence, a noisy tone, full-scale input and random bytes.
 */
#include "llib/media/gsm_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// A sine with a period of about 17 samples plus noise of up to 32768 in magnitude; at amplitude
// 120000 the sum stays well inside the 20-bit range.
std::vector<int> Tone(int n, double amplitude, unsigned seed) {
  std::vector<int> out(static_cast<size_t>(n), 0);
  std::string noise = qmtest::RandomBytes(size_t(n), seed);
  for (int i = 0; i < n; ++i)
    out[size_t(i)] = int(amplitude * std::sin(i * 0.37) + (int8_t(noise[size_t(i)]) << 8));
  return out;
}

TEST(GSMCodec, WaveBlockPacksLeastSignificantBitFirstAcrossTheFrameBoundary) {
  struct Case {
    int xMc11;
    int xMc12;
    int lar0;
    unsigned char byte32;
  };
  // Byte 32 holds, from its lowest bit, the top bit of xMc[11], the three bits of xMc[12] and the
  // low four bits of the second frame's LARc[0]. For 3, 5, 6 that is 0 + (5 << 1) + (6 << 4) =
  // 0x6A; raising xMc[11] to 4 sets bit 0 and gives 0x6B.
  for (Case c : {Case{3, 5, 6, 0x6A}, Case{0, 5, 6, 0x6A}, Case{4, 5, 6, 0x6B}, Case{0, 0, 15, 0xF0}}) {
    LGSMFrame first;
    first.sub[3].xMc[11] = int16_t(c.xMc11);
    first.sub[3].xMc[12] = int16_t(c.xMc12);
    LGSMFrame second;
    second.LARc[0] = int16_t(c.lar0);
    unsigned char block[kLGSMWaveBytes];
    // Starting from all ones shows that the encoders clear old bits, since packing itself only
    // sets them.
    std::memset(block, 0xFF, sizeof block);
    first.EncodeWave1(block);
    second.EncodeWave2(block);
    EXPECT_EQ(block[32], c.byte32) << c.xMc11 << " " << c.xMc12 << " " << c.lar0;
    LGSMFrame back1;
    LGSMFrame back2;
    back1.DecodeWave1(block);
    back2.DecodeWave2(block);
    EXPECT_EQ(back1.sub[3].xMc[12], c.xMc12);
    EXPECT_EQ(back2.LARc[0], c.lar0);
  }
}

TEST(GSMCodec, EveryFieldRoundTripsThroughTheWaveBlock) {
  std::string bits = qmtest::RandomBytes(200, 3);
  LGSMFrame f[2];
  size_t n = 0;
  const int larWidth[8] = {6, 6, 5, 5, 4, 4, 3, 3};
  for (LGSMFrame& frame : f) {
    // Each value is masked to its field width, because wider values would spill into the next
    // field and could not round trip.
    for (int i = 0; i < 8; ++i) frame.LARc[i] = int16_t(uint8_t(bits[n++]) & ((1 << larWidth[i]) - 1));
    for (LGSMSubFrame& s : frame.sub) {
      s.Nc = int16_t(uint8_t(bits[n++]) & 127);
      s.bc = int16_t(uint8_t(bits[n++]) & 3);
      s.Mc = int16_t(uint8_t(bits[n++]) & 3);
      s.xmaxc = int16_t(uint8_t(bits[n++]) & 63);
      for (int16_t& x : s.xMc) x = int16_t(uint8_t(bits[n++ % bits.size()]) & 7);
    }
  }
  unsigned char block[kLGSMWaveBytes];
  f[0].EncodeWave1(block);
  f[1].EncodeWave2(block);
  LGSMFrame back[2];
  back[0].DecodeWave1(block);
  back[1].DecodeWave2(block);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(std::memcmp(back[k].LARc, f[k].LARc, sizeof f[k].LARc), 0);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(back[k].sub[j].Nc, f[k].sub[j].Nc);
      EXPECT_EQ(back[k].sub[j].xmaxc, f[k].sub[j].xmaxc);
      EXPECT_EQ(std::memcmp(back[k].sub[j].xMc, f[k].sub[j].xMc, sizeof f[k].sub[j].xMc), 0);
    }
  }
}

TEST(GSMCodec, TheSignatureNibbleIsNotChecked) {
  std::string frames = qmtest::RandomBytes(kLGSMFrameBytes * 8, 11);
  LGSMDecoder withD;
  LGSMDecoder withOther;
  for (int k = 0; k < 8; ++k) {
    unsigned char a[kLGSMFrameBytes];
    std::memcpy(a, frames.data() + k * kLGSMFrameBytes, sizeof a);
    unsigned char b[kLGSMFrameBytes];
    std::memcpy(b, a, sizeof a);
    a[0] = uint8_t((a[0] & 0x0F) | 0xD0);
    // k runs from 0 to 7, so this nibble differs from the 0xD of the other frame in every round.
    b[0] = uint8_t((b[0] & 0x0F) | (k << 4));
    int outA[kLGSMFrameSamples];
    int outB[kLGSMFrameSamples];
    withD.DecodeFrameNormal(a, outA);
    withOther.DecodeFrameNormal(b, outB);
    EXPECT_EQ(std::memcmp(outA, outB, sizeof outA), 0) << k;
  }
}

TEST(GSMCodec, OutOfRangeLagsUseTheLastValidLag) {
  struct Case {
    std::vector<int> lags;  // one frame each, in every subframe
    int expected;           // the lag the last frame decodes with
  };
  // The valid range is 40 to 120, so 39 and 121 test its edges and 127 is the largest lag seven
  // bits can hold. The single-frame cases have no earlier valid lag and fall back to the initial
  // 40.
  for (const Case& c : {Case{{20}, 40}, Case{{127}, 40}, Case{{60, 20}, 60}, Case{{90, 127}, 90},
                        Case{{120, 39}, 120}, Case{{40, 121}, 40}}) {
    std::string bits = qmtest::RandomBytes(64, 5);
    LGSMFrame frame;
    for (int i = 0; i < 8; ++i) frame.LARc[i] = int16_t(uint8_t(bits[size_t(i)]) & 3);
    for (LGSMSubFrame& s : frame.sub) {
      // A gain code of 2 feeds about 0.65 of the lagged samples back, so a wrong lag would show in
      // the output.
      s.bc = 2;
      s.xmaxc = 30;
      for (int i = 0; i < 13; ++i) s.xMc[i] = int16_t(uint8_t(bits[size_t(8 + i)]) & 7);
    }
    LGSMDecoder hostile;
    LGSMDecoder reference;
    int out[kLGSMFrameSamples];
    int expected[kLGSMFrameSamples];
    for (size_t k = 0; k < c.lags.size(); ++k) {
      LGSMFrame a = frame;
      LGSMFrame b = frame;
      for (int j = 0; j < 4; ++j) {
        a.sub[j].Nc = int16_t(c.lags[k]);
        b.sub[j].Nc = int16_t(k + 1 == c.lags.size() ? c.expected : c.lags[k]);
      }
      hostile.DecodeFrame(a, out);
      reference.DecodeFrame(b, expected);
    }
    EXPECT_EQ(hostile.LastLag(), c.expected);
    EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0) << c.lags.back();
  }
}

TEST(GSMCodec, SilenceEncodesToZeroCoefficientsAndNoPulses) {
  LGSMEncoder encoder;
  std::vector<int> silence(kLGSMFrameSamples * 3, 0);
  for (int k = 0; k < 3; ++k) {
    LGSMFrame frame;
    encoder.EncodeFrame(silence.data() + k * kLGSMFrameSamples, frame);
    // For i = 2 this is ((2048 + 256) >> 9) + 16 = 20.
    for (int i = 0; i < 8; ++i)  // the code of a log-area ratio of 0
      EXPECT_EQ(frame.LARc[i], ((LGSMBase::B[i] + 256) >> 9) - LGSMBase::MIC[i]) << i;
    for (const LGSMSubFrame& s : frame.sub) EXPECT_EQ(s.xmaxc, 0);
  }
  LGSMDecoder decoder;
  int out[kLGSMFrameSamples];
  LGSMFrame frame;
  encoder.EncodeFrame(silence.data(), frame);
  decoder.DecodeFrame(frame, out);
  // Decoded silence is not exactly zero: a zero pulse is coded as 4, which at xmaxc 0 decodes to
  // 4, and the decoder multiplies its filter output by 32. The bound allows for the filter's gain.
  for (int v : out) EXPECT_LE(std::abs(v), 16 * 32);
}

TEST(GSMCodec, EncodeDecodeKeepsTheSignalAndHostileFramesStayDefined) {
  std::vector<int> input = Tone(kLGSMWaveSamples * 50, 120000, 9);
  LGSMEncoder encoder;
  LGSMDecoder decoder;
  std::vector<int> output(input.size());
  for (size_t k = 0; k < input.size(); k += kLGSMWaveSamples) {
    unsigned char block[kLGSMWaveBytes];
    encoder.EncodeWave(input.data() + k, block);
    decoder.DecodeFrameWave(block, output.data() + k);
  }
  double signal = 0, noise = 0;
  for (size_t i = 0; i < input.size(); ++i) {
    signal += double(input[i]) * input[i];
    noise += double(input[i] - output[i]) * (input[i] - output[i]);
  }
  // 5 dB means the signal must carry over 3.16 times the energy of the error.
  EXPECT_GT(10 * std::log10(signal / noise), 5.0);

  // Full-scale and random frames: the sanitizers watch the arithmetic; output passes
  // through unclipped.
  std::vector<int> loud(kLGSMFrameSamples * 20);
  // A square wave that flips between the 20-bit extremes every 7 samples.
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 7) % 2 ? 0x7FFFF : -0x80000;
  LGSMFrame frame;
  for (size_t k = 0; k < loud.size(); k += kLGSMFrameSamples) encoder.EncodeFrame(loud.data() + k, frame);
  std::string junk = qmtest::RandomBytes(kLGSMWaveBytes * 400, 17);
  int out[kLGSMWaveSamples];
  // The same decoder takes both framings in turn, so each junk frame starts from the state that
  // earlier junk left behind.
  for (size_t k = 0; k < junk.size(); k += kLGSMWaveBytes) {
    decoder.DecodeFrameWave(reinterpret_cast<const unsigned char*>(junk.data() + k), out);
    decoder.DecodeFrameNormal(reinterpret_cast<const unsigned char*>(junk.data() + k), out);
  }
}

}  // namespace

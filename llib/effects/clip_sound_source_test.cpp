// A clip's sound from its decoded WAVE file: in and out, fades, volumes and mute.
#include "llib/effects/clip_sound_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kRate = 1000;  // a frame is a millisecond
constexpr int kA = 16384 * 16;

class ClipSound : public testing::Test {
protected:
  // A file of frames frames of steady kA, or of the frame's number when counting.
  std::string Wave(unsigned char channels, int frames, bool counting = false) {
    std::vector<int> values;
    for (int f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) values.push_back(counting ? f % 30000 : 16384);
    std::string path = dir.file("clip" + std::to_string(files++) + ".wav");
    EXPECT_TRUE(qmtest::WriteFile(path, wavetest::Wave16(channels, kRate, values)));
    return path;
  }
  static std::vector<int> Read(LSoundSource& source, int frames) {
    std::vector<int> out(size_t(frames) * source.GetChannels(), 0x5555);
    source.Get()->Read(out.data(), frames);
    return out;
  }
  static LSoundSource Open(unsigned char channels, const std::string& path, int in, int out,
                           const LEffectChain& chain) {
    return LSoundSource(new LClipSoundSourceBase(kRate, channels, path.c_str(), in, out, chain));
  }

  qmtest::TempDir dir;
  int files = 0;
  LEffectChain chain;
};

TEST_F(ClipSound, WithoutPointsItReadsTheFileUnchangedFromIn) {
  LSoundSource clip = Open(2, Wave(2, 3000, true), 500, 2500, chain);
  EXPECT_EQ(clip.GetEndSample(), 2000);
  std::vector<int> got = Read(clip, 2000);
  for (int f : {0, 1, 1000, 1999}) EXPECT_EQ(got[size_t(f) * 2 + 1], (500 + f) * 16) << f;
  EXPECT_EQ(clip.GetPositionSample(), 2000);
  EXPECT_EQ(Read(clip, 10), std::vector<int>(20, 0));  // past the end
}

TEST_F(ClipSound, FadesFromPointToPointAlsoAfterASeek) {
  struct Case {
    std::vector<std::pair<int, double>> points;
    int seek;
    double gain;  // at the first frame read
  } cases[] = {
      // From or to silence in dB, from -100 dB; between sounding points in gain.
      {{{0, -1}, {1000, 0}}, 0, 0},
      {{{0, -1}, {1000, 0}}, 500, 0.00316},
      {{{0, -1}, {1000, 0}}, 1500, 1},
      {{{0, 0}, {1000, -1}, {2000, 0}}, 1500, 0.00316},
      {{{0, 0}, {1000, -1}, {2000, 0}}, 250, 0.0562},
      {{{1000, -0.5}}, 500, (1 + 0.0631) / 2},  // from 0 dB at the file's start
      {{{0, -0.5}, {1000, 0}}, 500, (1 + 0.0631) / 2},
  };
  std::string path = Wave(2, 3000);
  for (const Case& c : cases) {
    LEffectChain fading;
    for (auto [ms, level] : c.points)
      fading.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(ms), level, 1));
    LSoundSource clip = Open(2, path, 0, 3000, fading);
    clip.SeekSample(c.seek);
    std::vector<int> got = Read(clip, 300);
    EXPECT_NEAR(got[0], kA * c.gain, kA * std::max(2e-3 * c.gain, 2e-5)) << c.seek;
    EXPECT_EQ(got[0], got[1]);
  }
  // A ramp read in pieces rises steadily to unity and stays there.
  LEffectChain in;
  in.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(0), -1, 1));
  in.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(1000), 0, 1));
  LSoundSource clip = Open(2, path, 0, 3000, in);
  std::vector<int> all;
  for (int i = 0; i < 30; ++i) {
    std::vector<int> piece = Read(clip, 100);
    all.insert(all.end(), piece.begin(), piece.end());
  }
  for (int f = 1; f < 1000; ++f) ASSERT_GE(all[size_t(f) * 2], all[size_t(f - 1) * 2]) << f;
  EXPECT_NEAR(all[999 * 2], kA * std::pow(10, -0.1 / 20), kA * 2e-3);  // 1 ms of 1 s short of 0 dB
  EXPECT_EQ(all[1000 * 2], kA);
  EXPECT_EQ(all[2999 * 2], kA);
}

// A 1 s fade-in from silence and a 1 s fade-out to it, read in pieces, beside sox's
// logarithmic fade of the same tone: the first 10 ms lie below -60 dB by sox's stat.
TEST_F(ClipSound, AFadeFromSilenceFollowsSoxsLogarithmicFade) {
  const std::string tone = dir.file("tone.wav"), faded = dir.file("faded.f32"), first = dir.file("first.wav");
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-n", "-r", "48000", "-b", "16", "-c", "2", tone, "synth", "3",
                                 "sine", "440", "vol", "0.9"}));
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", tone, "-t", "f32", faded, "fade", "l", "1", "3", "1"}));
  const std::string theirs = qmtest::ReadFile(faded);
  ASSERT_EQ(theirs.size(), size_t(3 * 48000 * 2 * 4));
  LEffectChain fading;
  for (auto [ms, level] : {std::pair{0, -1.0}, {1000, 0.0}, {2000, 0.0}, {3000, -1.0}})
    fading.fadePoints.AddBottom(new LSoundClipFadePoint(LSoundTime(ms), level, 1));
  LSoundSource clip(new LClipSoundSourceBase(48000, 2, tone.c_str(), 0, 3000, fading));
  std::vector<int> ours;
  while (ours.size() < size_t(3 * 48000 * 2)) {
    std::vector<int> piece = Read(clip, 4000);
    ours.insert(ours.end(), piece.begin(), piece.end());
  }
  int apart = 0;
  for (size_t i = 0; i < size_t(3 * 48000 * 2); ++i) {
    float f;
    std::memcpy(&f, theirs.data() + 4 * i, 4);
    apart = std::max(apart, std::abs(ours[i] - int(std::lround(f * 524288))));
  }
  EXPECT_LE(apart, 4) << "20-bit steps from sox's fade";
  // The first 10 ms as a 16-bit file, measured by sox.
  std::vector<int> head;
  for (size_t i = 0; i < 480 * 2; ++i) head.push_back(ours[i] >> 4);
  ASSERT_TRUE(qmtest::WriteFile(first, wavetest::Wave16(2, 48000, head)));
  const qmtest::ToolResult stat = qmtest::RunTool({"sox", first, "-n", "stats"});
  const size_t at = stat.err.find("RMS lev dB");
  ASSERT_NE(at, std::string::npos) << stat.err;
  const double level = std::atof(stat.err.c_str() + at + 10);
  EXPECT_TRUE(level < -60 || stat.err.find("-inf", at) < stat.err.find('\n', at)) << stat.err.substr(at, 40);
}

TEST_F(ClipSound, VolumesMuteAndShortFiles) {
  // Mono takes the mean of both sides.
  LEffectChain sides;
  sides.SetVolume(LdB<float>(0), LdB<float>(-127));
  LSoundSource mono = Open(1, Wave(1, 1000), 0, 1000, sides);
  EXPECT_EQ(Read(mono, 1)[0], kA / 2);
  LSoundSource stereo = Open(2, Wave(2, 1000), 0, 1000, sides);
  EXPECT_EQ(Read(stereo, 1), (std::vector<int>{kA, 0}));

  LEffectChain muted;
  muted.SetMute(true);
  LSoundSource silent = Open(2, Wave(2, 2000), 0, 2000, muted);
  EXPECT_EQ(silent.GetEndSample(), 2000);
  EXPECT_EQ(Read(silent, 2000), std::vector<int>(4000, 0));

  // Sound that ends before the out point shortens the clip.
  LSoundSource shorter = Open(2, Wave(2, 1500), 0, 3000, chain);
  EXPECT_EQ(shorter.GetEndSample(), 1500);
  shorter.SeekSample(1400);
  std::vector<int> across = Read(shorter, 200);
  EXPECT_EQ(across[99 * 2], kA);
  EXPECT_EQ(across[199 * 2], 0);
  EXPECT_EQ(across[100 * 2], 0);
}

TEST_F(ClipSound, FilesThatCannotServeReadSilenceOfNoLength) {
  std::string garbage = dir.file("bad.wav");
  ASSERT_TRUE(qmtest::WriteFile(garbage, "RIFF\x10\0\0\0WAVEjunk"));
  for (const std::string& path : {dir.file("none.wav"), garbage, Wave(1, 1000), Wave(6, 1000)}) {
    LSoundSource clip = Open(2, path, 0, 1000, chain);
    EXPECT_LE(clip.GetEndSample(), 0) << path;
    EXPECT_EQ(Read(clip, 100), std::vector<int>(200, 0)) << path;
  }
}

}  // namespace

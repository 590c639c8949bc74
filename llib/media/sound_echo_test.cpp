// The echo: its delay and gain from the settings, a recirculation that stays bounded, a
// seek that forgets the past, and a click track beside sox's input and ffmpeg's aecho.
#include "llib/media/sound_echo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using soundtest::VectorSource;

LSoundSource Silence(int rate, unsigned char channels, int frames = 0) {
  return LSoundSource(new VectorSource(rate, channels, kLSoundMaxSample16, std::vector<int>(size_t(frames) * channels)));
}

TEST(SoundEcho, DelayAndGainFollowTheSettings) {
  struct Case {
    int rate;
    unsigned char channels;
    int gain;
    int64_t ms;
    int64_t length;
    int32_t factor;
  } cases[] = {
      {44100, 1, 50, 0, 44, 256},        {44100, 1, 50, -5, 44, 256},   {44100, 1, 50, 5000, 176400, 256},
      {8000, 1, 1, 1, 20, 5},            {44100, 2, 100, 400, 35280, 512}, {48000, 2, 99, 4000, 384000, 506},
      {44100, 1, -7, 10, 441, -35},
  };
  for (const Case& c : cases) {
    LSPEcho echo(c.gain, LSoundTime(c.ms));
    LSoundSource in = Silence(c.rate, c.channels);
    LSoundSource out = echo.OpenSource(in);
    LSRCEcho* source = echo.GetLastSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(out.Get(), source);
    EXPECT_EQ(source->GetDelayLength(), c.length) << c.ms;
    EXPECT_EQ(source->GetGainFactor(), c.factor) << c.gain;
    EXPECT_EQ(out.GetMaxSample(), kLSoundMaxSampleMix);
    EXPECT_EQ(out.GetSampleRate(), c.rate);
  }
  EXPECT_EQ(LSPEcho(50, LSoundTime(-5)).GetTime(), LSoundTime(1));
  EXPECT_EQ(LSPEcho(50, LSoundTime(5000)).GetTime(), LSoundTime(4000));
}

// Stereo at 400 ms: every sample meets the one of its own channel 35,280 samples earlier,
// and after a seek the first delay's worth is the input itself.
TEST(SoundEcho, EachChannelMeetsItsOwnPastUntilASeek) {
  const int frames = 17640 * 3;
  std::vector<int> in(size_t(frames) * 2);
  for (size_t i = 0; i < in.size(); ++i) in[i] = (i % 2 ? -1 : 1) * int((i * 7919) % 100000);
  auto* raw = new VectorSource(44100, 2, kLSoundMaxSample16, in);
  LSoundSource input(raw);
  LSPEcho echo(50, LSoundTime(400));
  LSoundSource out = echo.OpenSource(input);
  std::vector<int> got = soundtest::ReadAll(out, frames, 4000);
  std::vector<int> expected = in;
  for (size_t i = 35280; i < expected.size(); ++i) expected[i] += (256 * int64_t(expected[i - 35280])) >> 9;
  EXPECT_EQ(got, expected);

  out.SeekSample(1000);
  std::vector<int> after = soundtest::ReadAll(out, 17640, 1234);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), in.begin() + 2000));
}

// Gain 100 never decays and 99 barely does: full scale held for seconds (or a gain from a
// damaged file) ends at 2^23 where it would pass 32 bits.
TEST(SoundEcho, RecirculationSaturatesInsteadOfOverflowing) {
  for (int gain : {99, 100, 2000000})
    for (int level : {524287, -524288}) {
      LSoundSource input(new VectorSource(8000, 1, kLSoundMaxSample16, std::vector<int>(8000 * 4, level)));
      LSPEcho echo(gain, LSoundTime(1));
      LSoundSource out = echo.OpenSource(input);
      std::vector<int> got = soundtest::ReadAll(out, 8000 * 4, 8192);
      EXPECT_EQ(got.back(), level > 0 ? 1 << 23 : -(1 << 23)) << gain;
      EXPECT_EQ(got[0], level);
      for (int v : got) ASSERT_LE(std::abs(v), 1 << 23);
    }
}

TEST(SoundEcho, ParametersAndPresets) {
  LSPEcho echo(50, LSoundTime(100));
  char name[260];
  EXPECT_STREQ(echo.GetName(name), "Echo");
  EXPECT_EQ(echo.GetSoundProcessType(), 3);
  LSoundProcessParameter gain, time, none;
  echo.GetParameterByIndex(0, &gain);
  echo.GetParameterByIndex(1, &time);
  echo.GetParameterByIndex(2, &none);
  EXPECT_STREQ(gain.GetName(), "Gain");
  EXPECT_STREQ(gain.GetUnit(), "%");
  EXPECT_EQ(gain.GetMaximum<int>(), 99);
  EXPECT_EQ(gain.GetValue<int>(), 50);
  EXPECT_STREQ(time.GetName(), "Time");
  EXPECT_EQ(time.GetType(), kLSoundParameterTime);
  EXPECT_EQ(time.GetMaximum<LSoundTime>(), LSoundTime(4000));
  EXPECT_EQ(time.GetValue<LSoundTime>(), LSoundTime(100));
  EXPECT_FALSE(none.IsAllocated());

  const char* names[3] = {"Living Room", "Cave", "Grand Canyon"};
  for (int i = 0; i < 3; ++i) {
    echo.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
  }
  echo.SetPreset(1);
  EXPECT_EQ(echo.GetIndexInPreset(), 1);
  EXPECT_EQ(echo.GetGain(), 40);
  for (int outside : {3, -1}) {
    echo.SetPreset(outside);
    EXPECT_EQ(echo.GetIndexInPreset(), 1);
  }
  int ms = 401;
  echo.SetParameterByIndex(1, &ms);
  EXPECT_EQ(echo.GetIndexInPreset(), -1);
  ms = 9000;  // a parameter value is kept as it comes; the working source clamps
  echo.SetParameterByIndex(1, &ms);
  echo.SetParameterByIndex(7, &ms);
  EXPECT_EQ(echo.GetTime(), LSoundTime(9000));
  EXPECT_EQ(echo.GetGain(), 40);
  LPtr<LSoundProcess> copy = echo.GetNewCopy();
  LSoundProcessParameter copied;
  copy->GetParameterByIndex(1, &copied);
  EXPECT_EQ(copied.GetValue<LSoundTime>(), LSoundTime(9000));
}

// A working source over a failed input reads what the input gives.
TEST(SoundEcho, OverAFailedInputReadsTheInput) {
  LSoundSource failed(kLSoundErrorUnreadable);
  LSPEcho echo(50, LSoundTime(1));
  LSoundSource out = echo.OpenSource(failed);
  EXPECT_EQ(out.GetErrorCode(), kLSoundErrorInputFailed);
  std::vector<int> got(64, 7);
  out.Get()->Read(got.data(), 64);
  EXPECT_EQ(got, std::vector<int>(64, 0));
}

// A click track made by sox, echoed at 400 ms and gain 50 and saved through the copy pump:
// each click comes back 400 ms later at half its amplitude, as ffmpeg's aecho has it.
TEST(SoundEcho, AClickTrackRepeatsAtHalfAmplitudeAsFFmpegsEcho) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  std::string clicks = dir.file("clicks.wav"), echoed = dir.file("echoed.wav"), theirs = dir.file("aecho.wav");
  ASSERT_TRUE(wavetest::RunTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "1", clicks, "synth", "0.005", "sine",
                                 "1000", "vol", "0.5", "pad", "0", "0.995", "repeat", "2"}));
  {
    LSoundSource source = LWaveFile::OpenSource(clicks.c_str());
    ASSERT_FALSE(source.Error());
    LSPEcho echo(50, LSoundTime(400));
    LPRSourceToSink job("Echo", echo.OpenSource(source), LWaveFile::OpenSinkPCM(echoed.c_str(), 44100, 1, 16), false);
    soundtest::RecordingProgress progress;
    ASSERT_EQ(Process(progress, job), kLProcessCompleted);
  }
  ASSERT_TRUE(wavetest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", clicks, "-af", "aecho=1:1:400:0.5",
                                 "-c:a", "pcm_s16le", theirs}));
  std::vector<int16_t> dry = wavetest::Values<int16_t>(wavetest::FFmpegDecode(clicks, "s16le"));
  std::vector<int16_t> wet = wavetest::Values<int16_t>(wavetest::FFmpegDecode(echoed, "s16le"));
  std::vector<int16_t> ref = wavetest::Values<int16_t>(wavetest::FFmpegDecode(theirs, "s16le"));
  ASSERT_EQ(dry.size(), 3u * 44100);
  ASSERT_EQ(wet.size(), dry.size());
  ASSERT_GE(ref.size(), dry.size());
  const size_t delay = 17640, click = 221;
  // Later clicks meet the fifth repeat of the first.
  for (size_t second = 0; second < 2; ++second) {
    double error = 0, peak = 0;
    for (size_t i = 0; i < click; ++i) {
      size_t at = second * 44100 + i;
      EXPECT_NEAR(wet[at], dry[at], 0) << at;  // the click itself
      EXPECT_NEAR(wet[at + delay], dry[at] / 2.0, 1.0) << at;
      error = std::max(error, std::abs(double(wet[at + delay]) - ref[at + delay]));
      peak = std::max(peak, std::abs(double(ref[at + delay])));
    }
    EXPECT_GT(peak, 8000);
    EXPECT_LE(error, 0.01 * peak) << second;
    std::printf("click %zu: first repeat within %.3f %% of aecho's\n", second, 100 * error / peak);
  }
}

}  // namespace

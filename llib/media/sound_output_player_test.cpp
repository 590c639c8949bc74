/*
 * Checks the player and its ring by counting frames. A player opened here is started paused, so
 * its output takes nothing and RenderData, called by the test, empties the ring. Init has by then
 * written 1/30 s, which is 1600 frames at 48 kHz, and WriteBuffer adds more. The resynchronisation
 * tests keep to the order ResyncStart, source moved back by the write lag, ResyncBuffer,
 * ResyncFinish. The CARingBuffer tests need no output and call the ring directly.
 */
#include "llib/media/sound_output_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/buffer_levels.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::Sine;
using soundtest::VectorSource;

// The amplitude is in the source's own units, where full scale is 0x80000: 0x40000 is half of it,
// or -6 dB.
LSoundSource SineSource(int rate, unsigned char channels, int frames, double amplitude) {
  return LSoundSource(new VectorSource(rate, channels, kLSoundMaxSample16,
                                       Sine(frames, channels, amplitude, 0.01)));
}

class OutputPlayerTest : public testing::Test {
protected:
  // SDL's dummy driver stands in for sound hardware. The variable has to be set before a player
  // opens its output, because SDL looks at it when its audio starts.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Opened and halted, so nothing but the test takes frames from the ring.
  void InitPaused(LSoundPlayerLLCA& player, LSoundSource& source) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // with a player that is not open.
    ASSERT_TRUE(player.Init(source, 1, nullptr)) << player.GetErrorText();
    player.Start();
    ASSERT_EQ(player.GetPlayState(), LSoundPlayerLLCA::kStatePaused);
  }

  // The player keeps a reference to this signal, so it must outlive the player; as a fixture
  // member it outlives the locals of each test body.
  LSignalObject start;
};

TEST_F(OutputPlayerTest, AResynchronisationKeepsFourRendersOfTheBufferedSound) {
  LSoundSource source = SineSource(48000, 2, 96000, 0x40000);
  LSoundPlayerLLCA player(start);
  EXPECT_EQ(player.GetLagToPlayCursor(), 0);
  ASSERT_TRUE(player.Init(source, 1, nullptr)) << player.GetErrorText();
  EXPECT_EQ(player.GetKeptFrames(), 2048) << "512 frames per render, kept four times";
  EXPECT_EQ(player.GetLagToPlayCursor(), 0) << "idle: the audible position is the source's";
  EXPECT_FALSE(player.WaitForEmptyBuffer()) << "no feeding thread";
  player.Start();

  // The format change of Init wrote one buffer of 1/30 s; every write adds another.
  struct {
    // The write lag is the buffered count less the 2048 kept frames and never below 0: 3200 - 2048
    // = 1152, while 1600 gives 0.
    int buffered;
    int toWriteCursor;
  } const steps[] = {{1600, 0}, {3200, 1152}, {4800, 2752}, {6400, 4352}};
  for (const auto& step : steps) {
    // Init has already made the first step's 1600 frames. The 8192 asked for here is an upper
    // limit; a call adds 1600.
    if (step.buffered > 1600) player.WriteBuffer(8192);
    EXPECT_EQ(player.GetLastPosition(), 0) << "nothing has been heard yet";
    EXPECT_EQ(player.GetLagToPlayCursor(), step.buffered);
    EXPECT_EQ(player.GetLagToWriteCursor(), step.toWriteCursor);
  }

  player.ResyncStart();
  // With 6400 frames buffered the lag is 6400 - 2048 = 4352. The source goes back from 6400 to
  // 2048, the end of the kept frames, and the refill then takes it on to 3648.
  int lag = player.GetLagToWriteCursor();
  source = player.GetSoundSource();
  source.SeekSample(source.GetPositionSample() - lag);
  player.ResyncBuffer(true);
  player.ResyncFinish();
  EXPECT_EQ(source.GetPositionSample(), 2048 + 1600);
  EXPECT_EQ(player.GetLagToPlayCursor(), 2048 + 1600) << "the kept frames and one new buffer";
  EXPECT_EQ(player.GetLastPosition(), 0);

  player._Stop();
  // The ring is emptied but the source is not moved, so its position stays at 3648.
  EXPECT_EQ(player.GetLagToPlayCursor(), 0);
  EXPECT_EQ(player._GetPositionSample(), 2048 + 1600);
}

TEST_F(OutputPlayerTest, WhatIsRenderedDuringAResynchronisationComesOffTheKeptFrames) {
  std::vector<int> ramp(2 * 20000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int(i / 2);  // each frame holds its number
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, ramp));
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);
  // Three writes on top of the buffer from Init make 4 * 1600 = 6400 frames.
  for (int i = 0; i < 3; ++i) player.WriteBuffer(8192);
  ASSERT_EQ(player.GetLagToPlayCursor(), 6400);

  player.ResyncStart();
  std::vector<int32_t> out(2 * 4096);
  // This render falls between the start of the resynchronisation and the cut, when the output's
  // own thread could also come in.
  ASSERT_EQ(player.RenderData(out.data(), 512), 512) << "the render side does not wait";
  // The lag must not follow the render. The kept frames still end at frame 2048, and 6400 - 4352
  // puts the source there; a lag taken now, 5888 - 2048 = 3840, would put it at 2560 and lose 512
  // frames.
  EXPECT_EQ(player.GetLagToWriteCursor(), 6400 - 2048) << "as it was when the resync began";
  source.SeekSample(source.GetPositionSample() - player.GetLagToWriteCursor());
  player.ResyncBuffer(true);
  player.ResyncFinish();
  ASSERT_EQ(player.GetLagToPlayCursor(), 2048 - 512 + 1600);
  ASSERT_EQ(player.RenderData(out.data(), 3136), 3136);
  // At gain 512 a sample comes out times 4096. The old and the new sound meet at frame 2048, that
  // is at f = 1536, and the numbers must run on across it.
  for (int f = 0; f < 3136; ++f) ASSERT_EQ(out[2 * f], (512 + f) * 4096) << "frame " << f;
}

TEST_F(OutputPlayerTest, RenderingWhileAnotherThreadResyncsNeverSkipsOrInventsAFrame) {
  // Each frame holds its number; the render thread takes small renders as fast as it can
  // while this thread feeds the ring and resynchronises about every millisecond, some of
  // the resyncs slow enough for the render to reach the end of the kept frames.
  constexpr int kFrames = 200000;
  // The highest number, 199999, is below full scale (524287), so nothing saturates, and times 4096
  // it still fits 32 bits. Dividing by 4096 therefore gives back the exact frame number.
  std::vector<int> ramp(2 * kFrames);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int(i / 2);
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, ramp));
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);

  std::atomic<bool> done{false};
  // Written by the render thread alone until the join and read here after it, so it needs no lock.
  std::vector<int32_t> heard;
  std::thread render([&] {
    std::vector<int32_t> out(2 * 256);
    while (!done.load()) {
      int got = player.RenderData(out.data(), 256);
      for (int f = 0; f < got; ++f) heard.push_back(out[2 * f] / 4096);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  int resyncs = 0;
  auto lastResync = std::chrono::steady_clock::now();
  // This copy shares its position with the player's source: seeking it moves what WriteBuffer
  // reads next, and its IsEnd tells when the player has read everything.
  LSoundSource feed = player.GetSoundSource();
  // Both conditions are needed. The source ends while sound still waits in the ring, and a
  // resynchronisation near the end takes the source back from its end.
  while (!feed.IsEnd() || player.GetBufferedFrames() > 0) {
    if (player.IsNextBufferReady() && !feed.IsEnd()) player.WriteBuffer(8192);
    if (std::chrono::steady_clock::now() - lastResync > std::chrono::milliseconds(1)) {
      player.ResyncStart();
      // The pause grows from 0 to 600 microseconds in steps of 150. The 2048 kept frames are 8
      // renders of 256, each followed by a sleep of at least 50 microseconds, so the longer pauses
      // give the render time to use them up before the cut.
      std::this_thread::sleep_for(std::chrono::microseconds(150 * (resyncs % 5)));
      feed.SeekSample(feed.GetPositionSample() - player.GetLagToWriteCursor());
      player.ResyncBuffer(true);
      player.ResyncFinish();
      lastResync = std::chrono::steady_clock::now();
      ++resyncs;
    }
    std::this_thread::yield();
  }
  done.store(true);
  render.join();

  // Guards against a run that passes because it hardly ever resynchronised.
  EXPECT_GT(resyncs, 10);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 0);
  EXPECT_EQ(heard.back(), kFrames - 1) << "played to the end";
  // A render that had gone past the kept frames before the cut hears those frames again
  // (a step back); nothing may be skipped, nor come from outside the source.
  for (size_t i = 1; i < heard.size(); ++i) {
    ASSERT_LE(heard[i], heard[i - 1] + 1) << "frame " << heard[i - 1] + 1 << " skipped at " << i;
    ASSERT_GE(heard[i], 0) << i;
  }
}

TEST_F(OutputPlayerTest, PlayVolumeAsAQuickGain) {
  LSignalObject unused;
  LSoundPlayerLLCA player(unused);
  EXPECT_EQ(player.GetVolumeGain(), 512);
  // The gain is 512 * 10^(dB / 20) with the fraction dropped: -6 dB gives 256.6 and so 256, 6 dB
  // gives 1021.6 and so 1021, and -127 dB comes to 0. No output has to be open for this.
  struct {
    int db;
    int gain;
  } const cases[] = {{0, 512}, {-6, 256}, {6, 1021}, {-127, 0}};
  for (const auto& c : cases) {
    player.SetPlayVolume(LdB<signed char>(c.db));
    EXPECT_EQ(player.GetVolumeGain(), c.gain) << c.db;
    EXPECT_EQ(player.GetVolume().GetDB(), c.db);
  }
}

TEST_F(OutputPlayerTest, AMonoSourcePlaysOnTheLeftChannelAndFeedsBothMeters) {
  std::vector<int> samples = Sine(4800, 1, 0x40000, 0.01);
  LSoundSource source(new VectorSource(48000, 1, kLSoundMaxSample16, samples));
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);
  // Both entries name source channel 0, the one channel a mono source has.
  EXPECT_EQ(player.GetChannelMapEntry(0), 0);
  EXPECT_EQ(player.GetChannelMapEntry(1), 0);
  EXPECT_EQ(player.GetDevice().rightChannel, 0);

  // One value per frame: the render side fills the source's channels, not the device's.
  std::vector<int32_t> out(1600);
  ASSERT_EQ(player.RenderData(out.data(), 1600), 1600);
  ASSERT_EQ(player.GetLevelReports(), 1u) << "1/30 s rendered: a report";
  for (int f = 0; f < 1600; ++f) ASSERT_EQ(out[f], samples[f] * 4096) << f;
  LDBMultiChannel<LdB<signed char>> levels = player.GetMeterLevels();
  EXPECT_EQ(levels.GetChannelCount(), 1);
  EXPECT_EQ(levels[0].GetDB(), GetBufferRMSDBChan(0, samples.data(), 1600, 1).GetDB());
  // The result is -6 and not -9, so the level counts a full-scale sine, not a full-scale constant,
  // as 0 dB.
  EXPECT_EQ(levels[0].GetDB(), -6) << "a sine at half of full scale";
}

TEST_F(OutputPlayerTest, AChannelPairIsMappedApart) {
  LSoundSource source = SineSource(48000, 2, 4800, 0x40000);
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);
  EXPECT_EQ(player.GetDeviceChannels(), 2);
  // A stereo source needs two different device channels. When both are given the same one, the
  // left keeps it and the right moves to the other: 1,1 becomes 1,0.
  struct {
    int left, right;
    int mappedLeft, mappedRight;
  } const pairs[] = {{1, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}};
  for (const auto& p : pairs) {
    player.SetDevice(LSoundPlayDevice(player.GetDevice().listIndex, p.left, p.right));
    EXPECT_EQ(player.GetChannelMapEntry(0), p.mappedLeft) << p.left << "," << p.right;
    EXPECT_EQ(player.GetChannelMapEntry(1), p.mappedRight) << p.left << "," << p.right;
  }
}

TEST_F(OutputPlayerTest, TheMetersFollowTheDeviceChannels) {
  // The left channel at half of full scale, the right at a quarter.
  std::vector<int> samples = Sine(4800, 2, 0x40000, 0.01);
  // Samples are interleaved, so the odd indexes are the right channel; halving them takes it from
  // -6 to -12 dB.
  for (size_t i = 1; i < samples.size(); i += 2) samples[i] /= 2;
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, samples));
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);
  // Swaps the pair. The levels are then indexed by device channel and not by source channel.
  player.SetDevice(LSoundPlayDevice(player.GetDevice().listIndex, 1, 0));
  std::vector<int32_t> out(2 * 1600);
  player.RenderData(out.data(), 1600);
  LDBMultiChannel<LdB<signed char>> levels = player.GetMeterLevels();
  EXPECT_EQ(levels.GetChannelCount(), 2);
  EXPECT_EQ(levels[1].GetDB(), -6) << "the source's left plays on device channel 1";
  EXPECT_EQ(levels[0].GetDB(), -12);
}

TEST_F(OutputPlayerTest, AShortRenderReportsAtOnceAndRendersSilenceWhenEmpty) {
  LSoundSource source = SineSource(48000, 2, 48000, 0x40000);
  LSoundPlayerLLCA player(start);
  InitPaused(player, source);
  std::vector<int32_t> out(2 * 2048, -1);
  EXPECT_EQ(player.RenderData(out.data(), 512), 512);
  EXPECT_EQ(player.GetLevelReports(), 0u) << "512 frames are less than 1/30 s";
  // The ring holds 1600 - 512 = 1088 frames, so this render falls short of the 2048 asked for.
  EXPECT_EQ(player.RenderData(out.data(), 2048), 1600 - 512) << "what the ring held";
  EXPECT_EQ(player.GetLevelReports(), 1u);
  EXPECT_EQ(player.RenderData(out.data(), 512), 0);
  EXPECT_EQ(player.GetLevelReports(), 2u) << "an empty ring is a short render";
  // These 1024 values are the 512 frames just asked for. The first render had left sound in them,
  // so the zeros show that an empty ring still writes silence although it returns 0.
  for (int32_t v : std::vector<int32_t>(out.begin(), out.begin() + 1024)) ASSERT_EQ(v, 0);
  EXPECT_EQ(player.GetMeterLevels()[0].GetDB(), kLdBSilence);
}

TEST_F(OutputPlayerTest, AStoppedPlayerHoldsNoDeviceAndOpensOneAgainToPlay) {
  LSoundPlayerLLCA player(start);
  // The second round uses the same player, so Init has to open the output again after Stop. The
  // source is made anew because Stop closes the one it was given.
  for (int round = 0; round < 2; ++round) {
    LSoundSource source = SineSource(48000, 2, 4800, 0x40000);
    InitPaused(player, source);
    EXPECT_TRUE(player.IsOutputOpen()) << round;
    player.Stop();
    EXPECT_FALSE(player.IsOutputOpen()) << round;
    EXPECT_EQ(player.GetPlayState(), LSoundPlayerLLCA::kStateIdle);
  }
}

TEST_F(OutputPlayerTest, ADeviceThatIsNotThereFailsInit) {
  LSoundSource source = SineSource(48000, 2, 4800, 0x40000);
  LSoundPlayerLLCA player(start);
  // The device is chosen before Init, so that Init is the call that has to open it and fail.
  player.SetDevice(LSoundPlayDevice(5, 0, 1));
  EXPECT_FALSE(player.Init(source, 0, nullptr));
  EXPECT_STREQ(player.GetErrorText(), "The sound output device is not connected.");
  EXPECT_EQ(player.GetPlayState(), LSoundPlayerLLCA::kStateIdle);
  EXPECT_FALSE(player.IsOutputLost());
}

TEST(CARingBuffer, SaturatesTheDeviceSamplesAndMeasuresTheLevels) {
  // The device sample is sample * gain / 512, limited to -524288..524287 and then multiplied by
  // 4096. So 0x100 at gain 256 becomes 0x80 and then 0x80000, and 0x7FFF0 at gain 1024 doubles
  // past the limit and is held at 524287.
  struct {
    int sample;
    int gain;
    int32_t device;
  } const cases[] = {
      {0x200000, 512, 524287 * 4096},
      {-0x200000, 512, INT32_MIN},
      {0x7FFF0, 512, 0x7FFF0000},
      {-0x7FFF0, 512, -0x7FFF0000},
      {0x7FFF0, 1024, 524287 * 4096},
      {0x100, 256, 0x80000},
      {0, 512, 0},
  };
  for (const auto& c : cases) {
    LSoundSource source(
        new VectorSource(48000, 2, kLSoundMaxSampleMix, std::vector<int>(20, c.sample)));
    LCARingBuffer ring(48000, 2);
    ring.Write(source, 100);
    ASSERT_EQ(ring.GetFramesReadAvailable(), 10) << "no more than the source holds";
    std::vector<int32_t> out(20, 1);
    unsigned long bytes = 0;
    LdB<signed char> left, right;
    ring.Read(out.data(), &bytes, 10, c.gain, left, right);
    // 10 frames of 2 channels at 4 bytes each.
    EXPECT_EQ(bytes, 80u);
    EXPECT_EQ(out[0], c.device) << std::hex << c.sample << " x " << std::dec << c.gain;
    EXPECT_EQ(out[19], c.device);
    EXPECT_EQ(left, right);
  }

  LCARingBuffer ring(44100, 2);
  EXPECT_EQ(ring.GetCapacityFrames(), 131072);
  ring.ReInit(44100, 6);
  // The ring's room is a fixed number of samples, 2 * 131072 = 262144, shared out among the
  // channels: 262144 / 6 gives 43690 whole frames.
  EXPECT_EQ(ring.GetCapacityFrames(), 43690);
  ring.ReInit(44100, 2);
  LSoundSource source = SineSource(44100, 2, 10000, 1000);
  ring.Write(source, 5000);
  ring.Clear(true, 0, 1234);
  EXPECT_EQ(ring.GetFramesReadAvailable(), 1234);
  ring.Clear(false, 0, 0);
  EXPECT_EQ(ring.GetFramesReadAvailable(), 0);
  // An empty ring takes one frame less than its capacity.
  EXPECT_EQ(ring.GetFramesWriteAvailable(), 131071);
}

TEST(CARingBuffer, AStopKeepsTheReaderBeforeTheCutAndTheCutEndsWhereTheReaderCouldGo) {
  // 5000 frames held across the end of the ring; the stop is placed `kept` frames past the
  // reader, which then takes `before` frames before the stop is set and `during` while it is.
  struct {
    int kept, before, during;
    int readableAtStop, heldAfterCut;
  } const cases[] = {
      {1234, 0, 0, 1234, 1234}, {1234, 1000, 200, 234, 34}, {1234, 1234, 0, 0, 0},
      {1234, 2000, 0, 0, 0},    {5000, 100, 4900, 4900, 0}, {5000, 0, 0, 5000, 5000},
      {6000, 0, 0, 5000, 5000},  // no further than the ring holds
  };
  // In the second case the stop is 1234 frames on; 1000 are read before it is set, leaving 234,
  // and 200 more before the cut, leaving 34. In the fourth the reader is already past the stop, so
  // nothing is readable and the cut leaves nothing.
  for (const auto& c : cases) {
    LCARingBuffer ring(48000, 2);
    LSoundSource source = SineSource(48000, 2, 140000, 1000);
    std::vector<int32_t> out(2 * 8192);
    unsigned long bytes = 0;
    LdB<signed char> left, right;
    // Each round writes and reads 1000 frames, which brings both ends of the empty ring to 129000.
    // The 5000 frames written next then cross its end at 131072, with 2072 before it and 2928
    // after.
    for (int moved = 0; moved < 129000; moved += 1000) {
      ring.Write(source, 1000);
      ring.Read(out.data(), &bytes, 1000, 512, left, right);
    }
    ring.Write(source, 5000);
    int held = 0;
    // The place is taken before the reader moves on and stays fixed in the ring, so later reads
    // use up the frames in front of it.
    uint32_t place = ring.GetReadPlace(c.kept, &held);
    EXPECT_EQ(held, 5000);
    if (c.before > 0) ring.Read(out.data(), &bytes, c.before, 512, left, right);
    ring.StopReadingAt(place);
    EXPECT_EQ(ring.GetFramesReadable(), c.readableAtStop) << c.kept << "/" << c.before;
    // Setting the stop limits the reader alone; the writer's count changes at the cut.
    EXPECT_EQ(ring.GetFramesReadAvailable(), 5000 - c.before) << "the writer sees all it wrote";
    if (c.during > 0) ring.Read(out.data(), &bytes, c.during, 512, left, right);
    ring.CutAtReadStop();
    EXPECT_EQ(ring.GetFramesReadAvailable(), c.heldAfterCut) << c.kept << "/" << c.before;
    EXPECT_EQ(ring.GetFramesReadable(), c.heldAfterCut) << "the stop is gone";
  }
}

}  // namespace

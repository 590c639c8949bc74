/*
 * Plays sox files and synthetic sources through SDL's own test drivers. The dummy driver serves
 * the tests of states and notifications; the disk driver writes the output to a file, which numpy
 * then examines sample by sample. Tests that wait for an end run the main loop until the player is
 * idle.
 */
#include "llib/capture/playback_sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_file.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

// Writes "?" for an id other than the 7 given to SetNotify, so a mixed-up id spoils the expected
// list of events.
class Recorder : public LSoundPlayerNotify {
public:
  void spntfPlay(intptr_t id) override { events.push_back(id == 7 ? "play" : "?"); }
  void spntfStop(intptr_t id) override { events.push_back(id == 7 ? "stop" : "?"); }
  void spntfTime(LSoundTime time, intptr_t) override { times.push_back(time.GetTime()); }

  std::vector<std::string> events;
  std::vector<int64_t> times;
};

class PlaybackSoundTest : public testing::Test {
protected:
  void SetUp() override {
    // Set for every test, since the environment outlives a test and some of them switch to the
    // disk driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sound.Init();
    sound.SetNotify(&recorder, 7);
  }

  // Stereo at 48000 Hz with a peak of half the full scale. The check is an EXPECT because a
  // function that returns a value cannot use ASSERT.
  std::string Sine(const std::string& name, const char* seconds) {
    std::string wave = dir.file(name);
    EXPECT_EQ(qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", wave, "synth",
                               seconds, "sine", "440", "vol", "0.5"})
                  .exitCode,
              0);
    return wave;
  }

  // Members are destroyed in reverse order, so the player goes before the recorder it notifies and
  // the loop.
  TestMainLoop loop;
  Recorder recorder;
  qmtest::TempDir dir;
  QMPlaybackSound sound;
};

TEST_F(PlaybackSoundTest, PlaysFromTheStartTimeAtTheSourcesLevel) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  std::string wave = Sine("sine.wav", "1"), capture = dir.file("capture.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  {
    // A player of its own in an inner scope, so that it is gone before the capture is read.
    QMPlaybackSound player;
    player.Init();
    player.SetNotify(&recorder, 7);
    LSoundSource source = LWaveFile::OpenSource(wave.c_str());
    ASSERT_TRUE(player.Start(source, 500, -1));
    ASSERT_TRUE(loop.RunUntil([&] { return !player.GetPlayer().IsPlaying(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::string segment = dir.file("segment.raw");
  // Lines up the first sounding frame of the capture with the first sounding frame of the file
  // from 24000 on, which is 500 ms at 48000 Hz. The file's 16-bit samples are shifted up by 16
  // bits to match the 32-bit output, and the rest must then be equal without tolerance.
  const char* script = R"(
import sys, wave, numpy as np
capture, reference, segment = sys.stdin.read().split()
x = np.fromfile(capture, dtype='<i4').reshape(-1, 2).astype(np.int64)
w = wave.open(reference)
ref = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').reshape(-1, 2).astype(np.int64) << 16
first = 24000 + np.nonzero(np.any(ref[24000:] != 0, axis=1))[0][0]
s = np.nonzero(np.any(x != 0, axis=1))[0][0]
played = x[s:s + len(ref) - first]
played.astype('<i4').tofile(segment)
print(first, int(np.array_equal(played, ref[first:])))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, capture + " " + wave + " " + segment);
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream numbers(lines[0]);
  long first = 0, exact = 0;
  numbers >> first >> exact;
  // By 500 ms a 440 Hz sine has made 220 whole cycles, so frame 24000 is at a zero crossing and
  // may be silent. Then 24001 is the first that can be found.
  EXPECT_LE(first, 24001) << "the frame at 500 ms";
  EXPECT_EQ(exact, 1) << "sounding begins with the source's frame at 500 ms";
  qmtest::ToolResult stat =
      qmtest::RunTool({"sox", "-t", "raw", "-r", "48000", "-e", "signed", "-b", "32", "-c", "2",
                       segment, "-n", "remix", "1", "stat"});
  ASSERT_EQ(stat.exitCode, 0) << stat.err;
  // The stat effect prints to the error stream; the number follows the colon after this label.
  size_t at = stat.err.find("RMS     amplitude");
  ASSERT_NE(at, std::string::npos) << stat.err;
  // A sine with peak 0.5 has an RMS of 0.5 / √2, about 0.354.
  EXPECT_NEAR(std::atof(stat.err.c_str() + stat.err.find(':', at) + 1), 0.5 / std::sqrt(2.0), 0.003);
}

TEST_F(PlaybackSoundTest, AClipVolumeSentWhilePlayingIsHeardAtOnce) {
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  std::string capture = dir.file("capture.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  {
    // Not registered by Init: playing works without it, and no other player is involved.
    QMPlaybackSound player;
    LSoundSource sine(new soundtest::VectorSource(48000, 2, kLSoundMaxSample16,
                                                  soundtest::Sine(48000 * 3, 2, 0x40000, 0.01)));
    // The volume stage wraps the sine, so the message sent to the playing source has a stage that
    // can answer it.
    LSoundSource clip(new soundtest::VolumeStage(sine));
    ASSERT_TRUE(player.Start(clip, 0, -1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    long half = kLGainUnity / 2;
    EXPECT_TRUE(player.ControlMessageWithResync(kLSoundMsgClipVolume, &half));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    player.Stop();
  }
  // Loud for at least the first second, then half as loud well before the ring's length.
  const char* script = R"(
import sys, numpy as np
x = np.abs(np.fromfile(sys.stdin.read().strip(), dtype='<i4').reshape(-1, 2)[:, 0].astype(np.int64))
s = np.nonzero(x)[0][0]
peaks = [x[s + i * 2400:s + (i + 1) * 2400].max() >> 12 for i in range(30)]
print(' '.join(str(p) for p in peaks))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, capture);
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream numbers(lines[0]);
  std::vector<long> peaks;
  for (long p; numbers >> p;) peaks.push_back(p);
  ASSERT_EQ(peaks.size(), 30u);
  // Each peak spans 2400 frames, or 50 ms. The first 18 cover 0.9 s, which ends before the volume
  // is changed after 1 s of waiting.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(peaks[i], peaks[0]) << i;
  EXPECT_GT(peaks[0], 0);
  // The last window covers 1.45 to 1.5 s. Hearing the change there needs the buffered sound to be
  // replaced, which the resync does; the tolerance of 2 allows for rounding.
  EXPECT_NEAR(peaks[29], peaks[0] / 2, 2) << "half the level before the buffered sound ran out";
}

TEST_F(PlaybackSoundTest, AtTheStopTimeReportsThatTimeAndStops) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  LSoundSource source = LWaveFile::OpenSource(Sine("sine.wav", "2").c_str());
  ASSERT_TRUE(sound.Start(source, 100, 400));
  EXPECT_TRUE(sound.IsPlaying());
  ASSERT_TRUE(loop.RunUntil([&] { return !sound.GetPlayer().IsPlaying(); }));
  ASSERT_FALSE(recorder.times.empty());
  // Exactly 400, although the output may report a later moment, since the time is cut back to the
  // stop time before it is passed on.
  EXPECT_EQ(recorder.times.back(), 400);
  // Start also calls Stop on the idle player first, which must not add an event.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"play", "stop"}));
}

TEST_F(PlaybackSoundTest, BadSourcesAndStrayMovesLeaveThePlayerIdle) {
  LSoundSource error(kLSoundErrorUnreadable);
  // Ignored, because without an active scrub there is no window to move.
  sound.Scrub(100, 4800);  // before any ScrubStart
  EXPECT_FALSE(sound.Start(error, 0, -1));
  EXPECT_FALSE(sound.ScrubStart(error, 0));
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_FALSE(sound.GetScrub().IsActive());
  // An error source is refused before any output is opened, so no play or stop is heard.
  EXPECT_TRUE(recorder.events.empty());
  sound.Destroy();
  sound.Destroy();
}

TEST_F(PlaybackSoundTest, TheFirstScrubSetsTheWindowAndMovesAfterTheEndWaitForAStart) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  LSoundSource source = LWaveFile::OpenSource(Sine("sine.wav", "4").c_str());
  ASSERT_TRUE(sound.ScrubStart(source, 1000));
  EXPECT_FALSE(sound.IsPlaying()) << "scrubbing is not playing";
  ASSERT_NE(sound.GetScrub().GetScrubSource(), nullptr);
  EXPECT_EQ(sound.GetScrub().GetScrubSource()->GetWindowLength(), 5000);
  // The window is centred on the position: 1000 ms is sample 48000, less half of 5000 gives 45500.
  EXPECT_EQ(sound.GetScrub().GetScrubSource()->GetWindowStart(), 48000 - 2500);
  sound.Scrub(2000, 9600);
  ASSERT_NE(sound.GetScrub().GetScrubSource(), nullptr);
  EXPECT_EQ(sound.GetScrub().GetScrubSource()->GetWindowLength(), 9600);
  // Scrub sets both length and place: 2000 ms is 96000, less half of 9600 gives 91200.
  EXPECT_EQ(sound.GetScrub().GetScrubSource()->GetWindowStart(), 96000 - 4800);
  // The window plays out, the output stops.
  ASSERT_TRUE(loop.RunUntil([&] { return !sound.GetPlayer().IsPlaying(); }));
  // This move finds the output stopped and ends the scrub, so it cannot start the sound again;
  // ScrubStart can.
  sound.Scrub(3000, 9600);
  EXPECT_FALSE(sound.GetScrub().IsActive());
  EXPECT_FALSE(sound.GetPlayer().IsPlaying());
  EXPECT_TRUE(sound.ScrubStart(source, 3000));
  sound.ScrubStop();
  EXPECT_FALSE(sound.GetPlayer().IsPlaying());
}

TEST_F(PlaybackSoundTest, StartingStopsTheOtherPlayer) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  // Four seconds, so that the first player does not simply reach its end during the test.
  std::string wave = Sine("sine.wav", "4");
  LSoundSource a = LWaveFile::OpenSource(wave.c_str()), b = LWaveFile::OpenSource(wave.c_str());
  QMPlaybackSound other;
  other.Init();
  ASSERT_TRUE(other.Start(a, 0, -1)) << other.GetPlayer().GetErrorText();
  // The test driver opens one device at a time, which a stopped player still holds: whether
  // this one then sounds is left to the output.
  sound.Start(b, 0, -1);
  EXPECT_FALSE(other.IsPlaying());
  EXPECT_FALSE(other.GetPlayer().IsRunning()) << "its feeding thread ended";
}

}  // namespace

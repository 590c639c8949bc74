/*
 * Plays sources through the real player on SDL's dummy and disk drivers and checks both the sound
 * that comes out and what the notify target is told. A Recorder collects the callbacks: those of
 * Start and Stop come during the call itself, while posted ones need the test's main loop to run.
 * Tests of the sound itself have the disk driver write it to a raw file and measure that with
 * Python or sox once the player is gone. The others cover refused starts, stopping, the resync
 * lock and an output that fails.
 */
#include "llib/capture/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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

using LSoundPlayer = LSoundPlayerTemplate<LSoundPlayerLLCA>;
using soundtest::Sine;
using soundtest::VectorSource;
using soundtest::VolumeStage;

// The three counters take only calls that bring id 42, the one the tests give to SetNotify, so a
// wrong id shows up as a missing count; times and levels ignore the id.
class Recorder : public LSoundPlayerNotify {
public:
  void spntfPlay(intptr_t id) override { plays += id == 42; }
  void spntfStop(intptr_t id) override { stops += id == 42; }
  void spntfPause(intptr_t id) override { pauses += id == 42; }
  void spntfTime(LSoundTime time, intptr_t) override { times.push_back(time.GetTime()); }
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& l, intptr_t) override {
    levels.push_back(l.GetMaxDBFromChannels().GetDB());
  }

  int plays = 0;
  int stops = 0;
  int pauses = 0;
  std::vector<int64_t> times;
  std::vector<int> levels;
};

class SoundPlayerTest : public testing::Test {
protected:
  // The environment outlives a test, so the driver is set anew for each one; otherwise a test that
  // follows a capture would write to disk too.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // The output goes to a file the driver writes at the pace of a device.
  void CaptureToDisk(const std::string& path) {
    // Has to be in place before the player opens its output. The file has no header: the scripts
    // below read it as interleaved 32-bit little-endian stereo.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  }
  // Players are locals of the test bodies, so they are destroyed before these members and never
  // outlast the recorder they point to.
  TestMainLoop loop;
  Recorder recorder;
  qmtest::TempDir dir;
};

TEST_F(SoundPlayerTest, AWaveSineComesOutWholeAndTheStopClosesTheOutput) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  std::string wave = dir.file("sine.wav"), capture = dir.file("capture.raw");
  ASSERT_EQ(qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", wave, "synth", "1",
                             "sine", "440", "vol", "0.5"})
                .exitCode,
            0);
  CaptureToDisk(capture);
  {
    // The block ends the player's life before the capture is measured, so the file no longer grows
    // while Python reads it.
    LSoundPlayer player;
    player.SetNotify(&recorder, 42);
    LSoundSource source = LWaveFile::OpenSource(wave.c_str());
    ASSERT_FALSE(source.Error());
    ASSERT_TRUE(player.Start(source)) << player.GetErrorText();
    // The loop has not run yet, so this also shows that Start notifies on its caller's thread.
    EXPECT_EQ(recorder.plays, 1);
    EXPECT_TRUE(player.IsPlaying());
    // Nobody calls Stop here: the end of the source has to reach the main thread by itself, and
    // only a running loop delivers it.
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.stops > 0; }));
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_GE(recorder.times.size(), 10u) << "about 30 reports a second";
    // 48000 frames at 48000 a second are 1000 ms.
    EXPECT_EQ(recorder.times.back(), 1000) << "the end is reported last";
    for (size_t i = 1; i < recorder.times.size(); ++i)
      EXPECT_LE(recorder.times[i - 1], recorder.times[i]);
    // The wave peaks at half of full scale, and 20 * log10(0.5) is -6.02, reported as a whole
    // number.
    EXPECT_NE(std::find(recorder.levels.begin(), recorder.levels.end(), -6), recorder.levels.end());
    // Stopped, the player holds no device: the driver writes nothing more.
    struct stat stopped {}, later {};
    ::stat(capture.c_str(), &stopped);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::stat(capture.c_str(), &later);
    EXPECT_EQ(later.st_size, stopped.st_size) << "the output is still open";
  }

  std::string segment = dir.file("segment.raw");
  // Silence may come before the sound, and the reference may itself begin with zero samples, so
  // the start is the first sounding frame of the capture less that of the reference: 1025 less 1
  // gives 1024. The reference is shifted up 16 bits to match the 32-bit capture. If the capture
  // ends too early the shapes differ, and array_equal answers false.
  const char* script = R"(
import sys, wave, numpy as np
capture, reference, segment = sys.stdin.read().split()
x = np.fromfile(capture, dtype='<i4').reshape(-1, 2).astype(np.int64)
w = wave.open(reference)
ref = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').reshape(-1, 2).astype(np.int64) << 16
sounding = np.nonzero(np.any(x != 0, axis=1))[0]
start = sounding[0] - np.nonzero(np.any(ref != 0, axis=1))[0][0]
played = x[start:start + len(ref)]
played.astype('<i4').tofile(segment)
after = x[start + len(ref):]
print(len(ref), sounding[-1] - start + 1, int(np.array_equal(played, ref)), len(after),
      np.count_nonzero(after))
)";
  std::vector<std::string> lines =
      qmtest::PythonLines(script, capture + " " + wave + " " + segment);
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream numbers(lines[0]);
  long frames = 0, span = 0, exact = 0, after = 0, loudAfter = -1;
  numbers >> frames >> span >> exact >> after >> loudAfter;
  EXPECT_EQ(frames, 48000);
  // Zero samples at the very end of the wave do not count as sounding, hence the ten frames of
  // leeway; the exact comparison below has none.
  EXPECT_GE(span, 47990) << "the whole second is played";
  EXPECT_LE(span, 48000);
  EXPECT_EQ(exact, 1) << "every sample as the file holds it, at unity volume";
  EXPECT_GE(after, 0);
  EXPECT_EQ(loudAfter, 0) << "nothing sounds after the end";

  // The stat effect prints its figures to the error stream, which is why they are looked up in
  // stat.err.
  qmtest::ToolResult stat =
      qmtest::RunTool({"sox", "-t", "raw", "-r", "48000", "-e", "signed", "-b", "32", "-c", "2",
                       segment, "-n", "remix", "1", "stat"});
  ASSERT_EQ(stat.exitCode, 0) << stat.err;
  // Takes the number after the first colon that follows the name. The names must match sox's own
  // text, inner runs of spaces included.
  auto field = [&](const std::string& name) {
    size_t at = stat.err.find(name);
    EXPECT_NE(at, std::string::npos) << name << " in " << stat.err;
    return at == std::string::npos ? 0.0 : std::atof(stat.err.c_str() + stat.err.find(':', at) + 1);
  };
  EXPECT_NEAR(field("Length (seconds)"), 1.0, 1e-6);
  EXPECT_NEAR(field("Rough   frequency"), 440, 2);
  // The RMS of a sine is its peak divided by the square root of 2, here about 0.354.
  EXPECT_NEAR(field("RMS     amplitude"), 0.5 / std::sqrt(2.0), 0.002);
  EXPECT_NEAR(field("Maximum amplitude"), 0.5, 0.001);
}

TEST_F(SoundPlayerTest, AVolumeChangeWithAResyncIsHeardAtOnceAndFadedOverOneRead) {
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  std::string capture = dir.file("capture.raw");
  CaptureToDisk(capture);
  // Half of full scale: the capture holds it times 4096, which is 2 to the power 30 in 32-bit
  // samples.
  const int amplitude = 0x40000;
  int resynced = 0;
  {
    LSoundPlayer player;
    player.SetNotify(&recorder, 42);
    LSoundSource sine(
        new VectorSource(48000, 2, kLSoundMaxSample16, Sine(96000, 2, amplitude, 440.0 / 48000)));
    LSoundSource source(new VolumeStage(sine));
    ASSERT_TRUE(player.Start(source)) << player.GetErrorText();
    // Half a second into a source of two seconds, so there is enough sound on both sides of the
    // change to measure each volume.
    ASSERT_TRUE(loop.RunUntil([&] { return player.GetWaveOutPosition() >= 24000; }));
    {
      // The feeding thread fills the ring under this lock, so no read can fall between the volume
      // change and the Resync. The scope ends before the loop runs again; held longer, it would
      // keep the feeding thread from going on.
      LSoundPlayerResyncScope<LSoundPlayerLLCA> hold(player);
      int32_t half = kLGainUnity / 2;
      // Sent to the head of the chain the player reads from, not to the stage itself; the true
      // answer shows that a stage took it.
      ASSERT_TRUE(player.GetPlayer().GetSoundSource().ControlMessage(kLSoundMsgClipVolume, &half));
      resynced = player.Resync(true);
    }
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.stops > 0; }));
  }
  EXPECT_GT(resynced, 24000) << "the whole source was buffered ahead";

  // Prints the length of the sounding part, the largest step between neighbouring samples, and the
  // peaks of the first 0.4 s, before the change at 0.5 s, and of the last 0.5 s, well after it.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.stdin.read().strip(), dtype='<i4').reshape(-1, 2)[:, 0].astype(np.int64)
sounding = np.nonzero(x)[0]
x = x[sounding[0]:sounding[-1] + 1]
print(len(x), np.abs(np.diff(x)).max(), np.abs(x[:19200]).max(), np.abs(x[-24000:]).max())
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, capture);
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream numbers(lines[0]);
  double frames = 0, step = 0, before = 0, after = 0;
  numbers >> frames >> step >> before >> after;
  const double full = double(amplitude) * 4096;
  // The frames moved back are only those not heard yet, so the length stays at 96000: nothing is
  // lost and nothing is played twice.
  EXPECT_NEAR(frames, 96000, 10);
  EXPECT_GT(before, 0.99 * full);
  EXPECT_NEAR(after, 0.5 * full, 0.01 * full) << "the change is heard before the end";
  // The sine's own steepest step, plus what a fade of half the amplitude over one read
  // (1/30 s) adds; a splice without the fade steps by up to half the amplitude.
  double sineStep = 2 * M_PI * 440 / 48000 * full;
  // In parts of full: the sine steps by about 0.0576, the fade adds 0.0003 and 0.002 is tolerance,
  // so the limit is near 0.06, far below the 0.5 a bare splice can reach.
  EXPECT_LT(step, sineStep + 0.5 * full / 1600 + 0.002 * full);
}

TEST_F(SoundPlayerTest, StartRefusesAnErrorSourceAndADeviceThatIsNotThere) {
  LSoundPlayer player;
  player.SetNotify(&recorder, 42);
  LSoundSource broken(kLSoundErrorUnreadable);
  EXPECT_FALSE(player.Start(broken));
  EXPECT_EQ(broken.GetErrorCode(), kLSoundErrorUnreadable) << "kept as it was";

  // Read before the source is made, so an equal count later means that the source was really
  // destroyed and not just let go by this handle.
  int liveBefore = VectorSource::live.load();
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, Sine(4800, 2, 1000, 0.01)));
  player.GetPlayer().SetDevice(LSoundPlayDevice(5, 0, 1));
  EXPECT_FALSE(player.Start(source));
  EXPECT_STREQ(player.GetErrorText(), "The sound output device is not connected.");
  EXPECT_EQ(source.GetErrorCode(), kLSoundErrorNoSource) << "the source is closed";
  EXPECT_EQ(VectorSource::live.load(), liveBefore) << "and nothing holds it";

  // A refused start is silent: neither a play nor a stop is notified, so a target never sees an
  // unmatched stop.
  EXPECT_EQ(recorder.plays, 0);
  EXPECT_EQ(recorder.stops, 0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsRunning());
  EXPECT_FALSE(player.IsDoneHandlerRunning());
}

// Its first read takes longer than a start waits for the sound. (At the rate a new player
// starts with, so that the first read is the feeding thread's.)
class SlowSource : public VectorSource {
public:
  SlowSource() : VectorSource(44100, 2, kLSoundMaxSample16, Sine(44100, 2, 1000, 0.01)) {}
  void Read(int* buffer, int frames) override {
    // exchange hands out true once, so just the first read is slow, whichever thread makes it.
    if (first.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    VectorSource::Read(buffer, frames);
  }
  std::atomic<bool> first{true};
};

// Here the output opens but the sound comes late, so Start has to end threads that are already
// running before it answers false.
TEST_F(SoundPlayerTest, ASourceTooSlowToStartIsRefused) {
  LSoundPlayer player;
  player.SetNotify(&recorder, 42);
  LSoundSource source(new SlowSource);
  EXPECT_FALSE(player.Start(source));
  EXPECT_STREQ(player.GetErrorText(), "The sound was not ready in time to play.");
  EXPECT_TRUE(source.Error()) << "closed";
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsRunning());
  EXPECT_EQ(recorder.plays, 0);
  EXPECT_EQ(recorder.stops, 0);
}

TEST_F(SoundPlayerTest, StopEndsBothThreadsWithoutWaitingOutATimeOut) {
  LSoundPlayer player;
  player.SetNotify(&recorder, 42);
  // Ten seconds of sound, so the playback cannot reach its own end before the Stop below.
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, Sine(480000, 2, 1000, 0.01)));
  ASSERT_TRUE(player.Start(source));
  // A loaded machine may report twice before the device has taken any sound.
  ASSERT_TRUE(loop.RunUntil([&] { return recorder.times.size() >= 2 && player.GetWaveOutPosition() > 0; }));
  EXPECT_TRUE(player.IsRunning());
  EXPECT_TRUE(player.IsDoneHandlerRunning());

  player.Pause();
  player.Pause();
  EXPECT_EQ(recorder.pauses, 1) << "only a running output pauses";

  auto before = std::chrono::steady_clock::now();
  // The output is paused at this point, so the stop must also get through to threads that no
  // progress of the device would wake.
  player.Stop();
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_FALSE(player.IsRunning());
  EXPECT_FALSE(player.IsDoneHandlerRunning());
  // The threads wait in steps of a second; a stop that ended one by its time-out took longer.
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_EQ(recorder.stops, 1);
  EXPECT_EQ(player.GetWaveOutPosition(), 0);
  size_t reports = recorder.times.size();
  // Reports posted before the stop may still be queued; running the loop delivers them to the
  // player, which must not pass them on.
  loop.RunPending();
  EXPECT_EQ(recorder.times.size(), reports) << "reports of a stopped playback are dropped";
  player.Stop();
  EXPECT_EQ(recorder.stops, 1);
}

TEST_F(SoundPlayerTest, TheResyncLockIsTakenOncePerThreadAndStopLetsItGo) {
  LSoundPlayer player;
  player.SetNotify(&recorder, 42);
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, Sine(480000, 2, 1000, 0.01)));
  ASSERT_TRUE(player.Start(source));
  ASSERT_TRUE(loop.RunUntil([&] { return !recorder.times.empty(); }));
  EXPECT_EQ(player.Resync(true), 0) << "not without the lock";
  ASSERT_TRUE(player.ResyncLock());
  EXPECT_FALSE(player.ResyncLock()) << "held by this thread already";
  EXPECT_TRUE(player.IsResyncLockHeld());
  // Needs sound that is buffered but not heard, hence the wait for a first report above.
  EXPECT_GT(player.Resync(false), 0);
  bool otherTook = true;
  std::thread other([&] {
    // Waits for the lock: the stop below must let it go although this thread never unlocks.
    otherTook = player.ResyncLock();
    player.ResyncUnlock();
  });
  // Must come before the join: the other thread may be waiting for the lock this thread holds, and
  // joining first would then wait for ever.
  player.Stop();  // the feeding thread waits on the lock too
  other.join();
  EXPECT_TRUE(otherTook);
  EXPECT_FALSE(player.IsResyncLockHeld());
  EXPECT_EQ(recorder.stops, 1);
}

TEST_F(SoundPlayerTest, AnOutputThatStopsWorkingEndsPlayback) {
  // The disk driver loses its device at the first write that fails.
  CaptureToDisk("/dev/full");
  LSoundPlayer player;
  player.SetNotify(&recorder, 42);
  LSoundSource source(new VectorSource(48000, 2, kLSoundMaxSample16, Sine(4800000, 2, 1000, 0.01)));
  ASSERT_TRUE(player.Start(source)) << player.GetErrorText();
  ASSERT_TRUE(loop.RunUntil([&] { return recorder.stops > 0; })) << "never a hang";
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsRunning());
  EXPECT_FALSE(player.IsDoneHandlerRunning());
}

}  // namespace

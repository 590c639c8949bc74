/*
 * Records from fake inputs that deliver a known sine, and checks the files left in a temporary
 * folder and the reports that reach the target. The recorder's thread counts frames by itself, but
 * the reports arrive only while the test's main loop runs. The files are judged from outside, by
 * soxi and Python.
 */
#include "llib/capture/sound_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "llib/capture/sound_input_test_support.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

// Keeps the latest report only. The starting values -1 and -128 lie outside what a report can
// bring, so a report that never came is noticed.
struct Heard : LSoundRecorderNotify {
  void srntfStop(intptr_t) override { ++stops; }
  void srntfTime(LSoundTime time, intptr_t) override { lastMs = time.GetTime(); }
  void srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) override {
    loudest = levels.GetMaxDBFromChannels().GetDB();
    channels = levels.GetChannelCount();
  }
  int stops = 0;
  int64_t lastMs = -1;
  int loudest = -128, channels = 0;
};

// With -A, names that begin with a dot are listed as well, so a hidden work file left behind would
// show.
std::string Listing(const std::string& folder) { return qmtest::RunTool({"ls", "-A", folder}).out; }

class SoundRecorder : public ::testing::Test {
protected:
  TestMainLoop loop;
  qmtest::TempDir dir;
  qmtest::FakeSoundInputs inputs;
  LSoundInputFormat format;
};

TEST_F(SoundRecorder, KeepsCompleteWavesUnderFreeNamesAndACancelLeavesNothing) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("Recording 1.wav"), "someone else's"));
  inputs.sampleRate = 44100;
  LSoundRecorder recorder;
  Heard heard;
  recorder.SetNotify(&heard, 7);
  std::string first;
  ASSERT_TRUE(recorder.Start(inputs, "sine", format, dir.path().c_str()));
  // Half a second, 22050 frames. The last report may be somewhat older than that, so the time
  // below is only required to reach 400 ms.
  loop.RunUntil([&] { return recorder.GetFramesRecorded() >= 44100 / 2; });
  loop.RunPending();
  EXPECT_TRUE(recorder.Stop(true, "Recording %d.wav", &first));
  EXPECT_EQ(first, dir.file("Recording 2.wav"));
  EXPECT_EQ(heard.channels, 2);
  EXPECT_EQ(heard.loudest, -6);  // half of full scale
  EXPECT_GE(heard.lastMs, 400);
  EXPECT_EQ(qmtest::RunTool({"soxi", "-b", first}).out, "16\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", first}).out, "44100\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-c", first}).out, "2\n");

  ASSERT_TRUE(recorder.Start(inputs, "sine", format, dir.path().c_str()));
  // Some sound must be there first; a recording without frames would be deleted anyway and prove
  // nothing about the cancel.
  loop.RunUntil([&] { return recorder.GetFramesRecorded() > 0; });
  EXPECT_FALSE(recorder.Stop(false));
  EXPECT_EQ(Listing(dir.path()), "Recording 1.wav\nRecording 2.wav\n") << "the cancelled one left no work file";
  EXPECT_EQ(qmtest::ReadFile(dir.file("Recording 1.wav")), "someone else's");
  EXPECT_FALSE(recorder.Start(inputs, "no such device", format, dir.path().c_str()));
  EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(SoundRecorder, ADeviceThatGoesKeepsTheSoundBeforeItWhole) {
  // A quarter of a second at 48000 frames a second.
  inputs.vanishAfter = 12000;
  LSoundRecorder recorder;
  Heard heard;
  recorder.SetNotify(&heard, 0);
  ASSERT_TRUE(recorder.Start(inputs, "sine", format, dir.path().c_str()));
  ASSERT_TRUE(loop.RunUntil([&] { return heard.stops == 1; }));
  EXPECT_TRUE(recorder.IsDeviceLost());
  std::string path;
  // The thread has ended by itself, yet the file is completed and named only by this call.
  EXPECT_TRUE(recorder.Stop(true, "Recording %d.wav", &path));
  // Every sample the device gave, in order, and no more.
  const std::string script =
      "import sys, wave, math\n"
      "w = wave.open(sys.argv[1]); n = w.getnframes(); data = w.readframes(n)\n"
      "vals = [int.from_bytes(data[i:i+2], 'little', signed=True) for i in range(0, len(data), 2)]\n"
      "ok = all(vals[2*f+c] == round(16384*math.sin(2*math.pi*(440+220*c)*f/48000)) for f in range(n) for c in (0,1))\n"
      "print(n, ok)\n";
  EXPECT_EQ(qmtest::RunTool({"python3", "-c", script, path}).out, "12000 True\n");
}

}  // namespace

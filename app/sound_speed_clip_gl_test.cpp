// A project whose timeline holds a sound clip at twice its speed, opened by the editor on a
// screen of its own and played in the sequence preview (Space), with the sound the editor
// plays captured by SDL's disk driver: the 4 s tone (its last second fading out) is heard in
// 2 s at its own pitch, the fade in its last half second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

// A project of one bin holding the sound file, the clip placed at the timeline's start at
// the speed; "" when the file could not be written.
std::string WriteProject(qmtest::TempDir& dir, const std::string& sound, double speed) {
  QMProject project(true);
  qmtest::FakeMediaImporter importer;
  importer.claims[sound] = "sound 4000";
  uint32_t bin = project.GetDefaultBin(kQMClipSound);
  if (!bin) bin = project.CreateDefaultBin(kQMClipSound);
  QMProcessAddMediaFile add(project, importer, sound.c_str(), 0, 0, bin);
  qmtest::RecordingProcess importing;
  EXPECT_EQ(Process(importing, add), kLProcessCompleted);
  QMClip* clip = project.GetProjectClip(add.lastAdded);
  if (!clip) return "";
  QMSequence& sequence = *project.GetSequence();
  QMTrackClip& placed = qmtest::Place(sequence, *clip, sequence.GetTrackAtIndex(0, kQMTrackAudio, true), 0);
  placed.GetEffectChain().speed = speed;
  sequence.UpdateDuration(true);
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  const std::string path = dir.file("Speed.qmj");
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess saving;
  EXPECT_EQ(Process(saving, write), kLProcessCompleted) << saving.error;
  return path;
}

TEST(SoundSpeedOnScreen, TheSequencePreviewPlaysAClipAtTwiceItsSpeed) {
  for (const char* tool : {"sox", "import", "identify", "Xvfb", "xdotool"})
    if (!qmtest::RequireTool(tool)) return;
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::TempDir dir;
  const std::string tone = dir.file("tone.wav"), heard = dir.file("heard.raw");
  ASSERT_EQ(qmtest::RunTool({"sox", "-D", "-r", "48000", "-c", "2", "-n", "-b", "16", tone, "synth", "4", "sine",
                             "1000", "vol", "0.5", "fade", "t", "0", "4", "1"})
                .exitCode,
            0);
  const std::string project = WriteProject(dir, tone, 2);
  ASSERT_FALSE(project.empty());
  {
    qmtest::OwnScreen screen;
    ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
    const pid_t pid = screen.Run(dir, {project}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
    ASSERT_NE(pid, 0);
    struct Ender {
      pid_t pid;
      ~Ender() { qmtest::StopProgram(pid); }
    } ender{pid};
    // The project opens and its clip's sound is decoded into the render cache meanwhile.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    ASSERT_TRUE(screen.Key("space"));  // "Play / Pause" of the sequence
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string kept = qmtest::ArtifactsFolder() + "/sound_speed_timeline.png";
    screen.Shoot(kept);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", kept});
    EXPECT_EQ(size.out, "1600 1000") << size.err;
  }
  // The disk driver's capture: 32-bit stereo at 48 kHz, in 10 ms windows. The tone is the
  // windows that sound, counted from its first loud one: a window the player could not fill
  // on a loaded machine is silence in the capture and no time of the tone. Its frequency
  // over the full part; its level in the fade against before.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.stdin.readline().strip(), dtype='<i4')
x = x[:len(x) // 2 * 2].reshape(-1, 2)[:, 0].astype(np.float64)
peak = np.abs(x).max()
start = int(np.flatnonzero(np.abs(x) > 0.5 * peak)[0])
w = x[start:start + (len(x) - start) // 480 * 480].reshape(-1, 480)
level = np.sqrt(np.mean(w ** 2, axis=1))
sounding = level[level > 0.01 * level.max()]
tone = w[level > 0.01 * level.max()].ravel()
seg = tone[4800:4800 + 32768] * np.hanning(32768)
f = np.argmax(np.abs(np.fft.rfft(seg))) * 48000 / 32768
rms = lambda a, b: np.sqrt(np.mean(sounding[a:b] ** 2))
print(0, len(sounding) * 480, repr(f), repr(48000 / 32768), repr(rms(180, 190) / rms(20, 130)))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, heard + "\n");
  ASSERT_EQ(lines.size(), 1u) << "a tone heard";
  std::istringstream fields(lines[0]);
  long long start = 0, end = 0;
  double frequency = 0, bin = 0, fade = 0;
  fields >> start >> end >> frequency >> bin >> fade;
  const double seconds = double(end - start) / 48000;
  std::printf("heard %.3f s of tone at %.2f Hz (bin %.2f); the level 1.8 to 1.9 s in is %.3f of before\n", seconds,
              frequency, bin, fade);
  EXPECT_NEAR(seconds, 2.0, 0.05);
  EXPECT_NEAR(frequency, 1000, bin);
  // At the unchanged speed the fade would not have begun (the first 2 s of the file).
  EXPECT_LT(fade, 0.5);
}

}  // namespace

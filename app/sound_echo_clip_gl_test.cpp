// A project whose sound clip carries an echo, opened by the editor on a screen of its own:
// played in the clip preview (Shift+Space), the sound heard holds each click again 400 ms later
// at half its amplitude.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "llib/effects/sound_effect_records.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "project/media_import.h"
#include "testsupport/test_support.h"

namespace {

// A project of one bin holding the clicks, its clip with an echo item at 400 ms, gain 50.
std::string WriteProject(qmtest::TempDir& dir, const std::string& clicks) {
  QMProject project(true);
  qmtest::FakeMediaImporter importer;
  importer.claims[clicks] = "sound 4000";
  uint32_t bin = project.GetDefaultBin(kQMClipSound);
  if (!bin) bin = project.CreateDefaultBin(kQMClipSound);
  QMProcessAddMediaFile add(project, importer, clicks.c_str(), 0, 0, bin);
  qmtest::RecordingProcess importing;
  EXPECT_EQ(Process(importing, add), kLProcessCompleted);
  QMClip* clip = project.GetProjectClip(add.lastAdded);
  if (!clip) return "";
  auto* echo = new LSoundEffectEcho;
  echo->gain.SetConstant(50);
  echo->time.SetConstant(400);
  clip->GetEffectChain().AddEffectItem(LPtr<LEffectItem>(echo));
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  const std::string path = dir.file("Echo.qmj");
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess saving;
  EXPECT_EQ(Process(saving, write), kLProcessCompleted) << saving.error;
  return path;
}

TEST(SoundEchoOnScreen, TheClipPreviewPlaysTheClicksWithTheirEcho) {
  for (const char* tool : {"sox", "import", "convert", "identify", "Xvfb", "xdotool"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string clicks = dir.file("clicks.wav"), heard = dir.file("heard.raw"), shot = dir.file("shot.png");
  ASSERT_TRUE(qmtest::RunTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "2", clicks, "synth", "0.005",
                               "sine", "1000", "vol", "0.5", "pad", "0", "0.995", "repeat", "3"})
                  .exitCode == 0);
  const std::string project = WriteProject(dir, clicks);
  ASSERT_FALSE(project.empty());
  const pid_t pid = screen.Run(dir, {project}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
  ASSERT_NE(pid, 0);
  // The clip is in its bin once the project is open; chosen there, the clip preview shows it.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  ASSERT_TRUE(screen.Click(377, 203));  // the "Audio Files" bin
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(screen.Click(230, 280));  // the clip
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(screen.Key("shift+space"));  // "Play / Pause Clip"; Space alone plays the sequence
  std::this_thread::sleep_for(std::chrono::seconds(2));
  screen.Shoot(shot);
  const std::string kept = qmtest::ArtifactsFolder() + "/sound_echo_clip.png";
  qmtest::RunTool({"cp", shot, kept});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  qmtest::StopProgram(pid);

  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", kept});
  EXPECT_EQ(size.out, "1600 1000") << size.err;
  // The disk driver's capture: 32-bit stereo at 48 kHz. Each click that has its whole
  // repeat in the capture, and the window of the same length 400 ms later.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.argv[1] if len(sys.argv) > 1 else sys.stdin.readline().strip(), dtype='<i4')
x = x[:len(x) // 2 * 2].reshape(-1, 2)[:, 0].astype(np.float64)
loud = np.flatnonzero(np.abs(x) > 0.35 * 2 ** 31)
onsets = [int(i) for k, i in enumerate(loud) if k == 0 or i - loud[k - 1] > 4800]
for o in onsets:
    if o + 19200 + 400 > len(x): continue
    a = np.sqrt(np.mean(x[o - 50:o + 300] ** 2)); b = np.sqrt(np.mean(x[o + 19200 - 50:o + 19200 + 300] ** 2))
    gap = np.sqrt(np.mean(x[o + 4800 - 50:o + 4800 + 300] ** 2))
    print(b / a, gap / a)
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, heard + "\n");
  ASSERT_GE(lines.size(), 2u) << "clicks heard";
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    double repeat = 0, between = 1;
    fields >> repeat >> between;
    std::printf("repeat / click %.4f, 100 ms after / click %.4f\n", repeat, between);
    EXPECT_NEAR(repeat, 0.5, 0.01) << "the repeat 400 ms after a click, against the click";
    EXPECT_LT(between, 0.01) << "silence 100 ms after a click, where no repeat falls";
  }
}

}  // namespace

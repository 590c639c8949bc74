// A project whose sound clip carries a reverb, opened by the editor on a screen of its own:
// played in the clip preview (Shift+Space), the sound heard has the first comb arrival of the
// reverberation 25.3 ms (1,116 frames at 44.1 kHz) after the click.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "llib/effects/sound_effect_records.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "testsupport/test_support.h"

namespace {

// A project of one bin holding the click, its clip with a reverb item at decay 1,000 and
// diffusion 50, wet 0 dB; the dry level is 0 dB too, so that the click itself marks the time.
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
  auto* reverb = new LSoundEffectReverb;
  reverb->decay.SetConstant(1000);
  reverb->diffusion.SetConstant(50);
  reverb->wetgain.SetConstant(0);
  reverb->drygain.SetConstant(0);
  clip->GetEffectChain().AddEffectItem(LPtr<LEffectItem>(reverb));
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  const std::string path = dir.file("Reverb.qmj");
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess saving;
  EXPECT_EQ(Process(saving, write), kLProcessCompleted) << saving.error;
  return path;
}

TEST(SoundReverbOnScreen, TheClipPreviewPlaysTheClickWithItsReverberation) {
  for (const char* tool : {"sox", "import", "convert", "identify", "Xvfb", "xdotool"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string clicks = dir.file("clicks.wav"), heard = dir.file("heard.raw"),
                    shot = dir.file("shot.png");
  ASSERT_TRUE(qmtest::RunTool({"sox", "-D", "-r", "44100", "-c", "2", "-n", "-b", "16", clicks,
                               "synth", "1s", "square", "100", "vol", "0.4", "pad", "0.5", "3.5"})
                  .exitCode == 0);
  const std::string project = WriteProject(dir, clicks);
  ASSERT_FALSE(project.empty());
  const pid_t pid =
      screen.Run(dir, {project}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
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
  const std::string kept = qmtest::ArtifactsFolder() + "/sound_reverb_clip.png";
  qmtest::RunTool({"cp", shot, kept});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  qmtest::StopProgram(pid);

  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", kept});
  EXPECT_EQ(size.out, "1600 1000") << size.err;
  // The disk driver's capture: 32-bit stereo at 48 kHz. The click (doubled by the dry scale)
  // is the loudest peak; the first comb arrival is the first peak after it above a quarter of
  // its expected height (wet 3 x input gain 0.015 x both channels, over the doubled click:
  // 0.045 of it), refined to its top.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.stdin.readline().strip(), dtype='<i4')
x = x[:len(x) // 2 * 2].reshape(-1, 2).astype(np.float64)
def top(s, i):
    if 0 < i < len(s) - 1:
        a, b, c = s[i - 1], s[i], s[i + 1]
        if a - 2 * b + c != 0: return i + 0.5 * (a - c) / (a - 2 * b + c)
    return float(i)
for k in range(2):
    s = x[:, k]
    click = int(np.argmax(np.abs(s)))
    height = np.abs(s[click])
    after = np.abs(s[click + 240:click + 4800])
    first = click + 240 + int(np.flatnonzero(after > 0.25 * 0.045 * height)[0])
    first += int(np.argmax(np.abs(s[first:first + 4])))
    print('%.3f %.4f' % (top(np.abs(s), first) - top(np.abs(s), click), np.abs(s[first]) / height))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, heard + "\n");
  ASSERT_EQ(lines.size(), 2u) << "a click heard";
  const double expected[2] = {1116 * 48000.0 / 44100, 1139 * 48000.0 / 44100};
  for (int side = 0; side < 2; ++side) {
    std::istringstream fields(lines[size_t(side)]);
    double frames = 0, ratio = 0;
    fields >> frames >> ratio;
    std::printf(
        "%s: first comb arrival %.3f frames at 48 kHz (%.2f ms) after the click, at %.4f of it\n",
        side ? "right" : "left", frames, frames / 48.0, ratio);
    EXPECT_NEAR(frames, expected[side], 1.0) << side;
  }
}

}  // namespace

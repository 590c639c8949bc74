// Projects whose sound clip carries an effect, opened by the editor on a screen of its own and
// played in the clip preview (Shift+Space), with the sound the editor plays captured by SDL's
// disk driver: an echo holds each click again 400 ms later at half its amplitude, a reverb has
// its first comb arrival 25.3 ms (1,116 frames at 44.1 kHz) after the click.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/own_screen_test_support.h"
#include "llib/effects/sound_effect_records.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "testsupport/test_support.h"

namespace {

// A project of one bin holding the sound file, its clip carrying the effect; "" when the file
// could not be written.
std::string WriteProject(qmtest::TempDir& dir, const std::string& sound, LEffectItem* effect,
                         const std::string& name) {
  LPtr<LEffectItem> item(effect);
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
  clip->GetEffectChain().AddEffectItem(std::move(item));
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  const std::string path = dir.file(name);
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess saving;
  EXPECT_EQ(Process(saving, write), kLProcessCompleted) << saving.error;
  return path;
}

// The editor opens the project, the clip is chosen in its bin and played in the clip preview;
// what it played is at heard, the screen while it played at the artifact.
void PlayTheClip(qmtest::TempDir& dir, const std::string& project, const std::string& heard,
                 const std::string& artifact) {
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  const pid_t pid = screen.Run(dir, {project}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
  ASSERT_NE(pid, 0);
  struct Ender {
    pid_t pid;
    ~Ender() { qmtest::StopProgram(pid); }
  } ender{pid};
  // The clip is in its bin once the project is open; chosen there, the clip preview shows it.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  ASSERT_TRUE(screen.Click(377, 203));  // the "Audio Files" bin
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(screen.Click(230, 280));  // the clip
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(screen.Key("shift+space"));  // "Play / Pause Clip"; Space alone plays the sequence
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::string kept = qmtest::ArtifactsFolder() + "/" + artifact;
  screen.Shoot(kept);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const qmtest::ToolResult size = qmtest::RunTool({"identify", "-format", "%w %h", kept});
  EXPECT_EQ(size.out, "1600 1000") << size.err;
}

bool HaveTheTools() {
  for (const char* tool : {"sox", "import", "identify", "Xvfb", "xdotool"})
    if (!qmtest::RequireTool(tool)) return false;
  return qmtest::RequirePythonModule("numpy", "python3-numpy");
}

TEST(SoundEffectsOnScreen, TheClipPreviewPlaysTheClicksWithTheirEcho) {
  if (!HaveTheTools()) return;
  qmtest::TempDir dir;
  const std::string clicks = dir.file("clicks.wav"), heard = dir.file("heard.raw");
  ASSERT_TRUE(qmtest::RunTool({"sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "2", clicks, "synth", "0.005",
                               "sine", "1000", "vol", "0.5", "pad", "0", "0.995", "repeat", "3"})
                  .exitCode == 0);
  auto* echo = new LSoundEffectEcho;
  echo->gain.SetConstant(50);
  echo->time.SetConstant(400);
  const std::string project = WriteProject(dir, clicks, echo, "Echo.qmj");
  ASSERT_FALSE(project.empty());
  PlayTheClip(dir, project, heard, "sound_echo_clip.png");
  // The disk driver's capture: 32-bit stereo at 48 kHz. Each click that has its whole
  // repeat in the capture, and the window of the same length 400 ms later.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.stdin.readline().strip(), dtype='<i4')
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

TEST(SoundEffectsOnScreen, TheClipPreviewPlaysTheClickWithItsReverberation) {
  if (!HaveTheTools()) return;
  qmtest::TempDir dir;
  const std::string clicks = dir.file("clicks.wav"), heard = dir.file("heard.raw");
  ASSERT_TRUE(qmtest::RunTool({"sox", "-D", "-r", "44100", "-c", "2", "-n", "-b", "16", clicks,
                               "synth", "1s", "square", "100", "vol", "0.4", "pad", "0.5", "3.5"})
                  .exitCode == 0);
  // Decay 1,000, diffusion 50, wet 0 dB; the dry level is 0 dB too, so that the click itself
  // marks the time.
  auto* reverb = new LSoundEffectReverb;
  reverb->decay.SetConstant(1000);
  reverb->diffusion.SetConstant(50);
  reverb->wetgain.SetConstant(0);
  reverb->drygain.SetConstant(0);
  const std::string project = WriteProject(dir, clicks, reverb, "Reverb.qmj");
  ASSERT_FALSE(project.empty());
  PlayTheClip(dir, project, heard, "sound_reverb_clip.png");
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
    std::printf("%s: first comb arrival %.3f frames at 48 kHz (%.2f ms) after the click, at %.4f of it\n",
                side ? "right" : "left", frames, frames / 48.0, ratio);
    EXPECT_NEAR(frames, expected[side], 1.0) << side;
  }
}

}  // namespace

// The audio wizard's test tune and its sound, read by mido and soxi, and what a stopped or
// failed render leaves (nothing, by Python's own listing of the caches folder).
#include "app/audio_wizard_sound.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "llib/sys/product_preferences.h"
#include "project/project_file_test_support.h"
#include "testsupport/test_support.h"

namespace {

// Every file under the caches folder, temporary files of the render included, as Python
// lists them.
std::vector<std::string> CachesListing() {
  return qmtest::PythonLines(R"(
import os, sys
top = sys.stdin.readline().strip()
for folder, _, files in sorted(os.walk(top)):
    for name in sorted(files):
        print(os.path.relpath(os.path.join(folder, name), top))
)",
                             std::string(getenv("XDG_CACHE_HOME")) + "\n");
}

std::string CacheFolder() {
  LFilePathBuffer folder;
  EXPECT_TRUE(QMGetCacheFolder(folder));
  return folder;
}

TEST(AudioWizardTune, IsTheScriptsBytesAndAWholeOneTrackTuneByMido) {
  ASSERT_TRUE(qmtest::RequirePythonModule("mido", "python3-mido"));
  qmtest::TempDir dir;
  const std::string made = dir.file("made.mid"), held = dir.file("held.mid");
  const qmtest::ToolResult script = qmtest::RunTool({qmtest::PythonProgram(), "../resources/make_audiowiz_mid.py", made});
  ASSERT_EQ(script.exitCode, 0) << script.err;
  const std::span<const uint8_t> tune = QMAudioWizardTune();
  EXPECT_EQ(tune.size(), 128u);
  EXPECT_EQ(qmtest::ReadFile(made), std::string(tune.begin(), tune.end()));
  ASSERT_TRUE(qmtest::WriteFile(held, std::string(tune.begin(), tune.end())));

  // Each note ends before the next starts; the track ends with its end mark.
  const std::vector<std::string> read = qmtest::PythonLines(R"(
import sys, mido
m = mido.MidiFile(sys.stdin.readline().strip())
print('type', m.type, 'tracks', len(m.tracks), 'seconds %.1f' % m.length)
sounding, pairs, notes = None, 0, []
for msg in m.tracks[0]:
    if msg.type == 'note_on' and msg.velocity > 0:
        assert sounding is None, msg
        sounding = msg.note
        notes.append(msg.note)
    elif msg.type == 'note_off' or msg.type == 'note_on':
        assert sounding == msg.note, msg
        sounding, pairs = None, pairs + 1
print('pairs', pairs, 'rising', notes == sorted(set(notes)), 'last', m.tracks[0][-1].type)
)",
                                                             held + "\n");
  EXPECT_EQ(read, (std::vector<std::string>{"type 0 tracks 1 seconds 2.9", "pairs 10 rising True last end_of_track"}));
}

TEST(AudioWizardSound, IsRenderedOnceIntoTheCacheFolderAsPCMWave) {
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  const std::string folder = CacheFolder();
  QMAudioWizardSound sound(folder.c_str());
  EXPECT_EQ(std::string(sound.path), folder + "/audiowiz.wav");
  EXPECT_FALSE(sound.IsMade());
  qmtest::RecordingProcess progress;
  ASSERT_EQ(Process(progress, sound), kLProcessCompleted) << progress.error;
  EXPECT_TRUE(sound.IsMade());
  const qmtest::ToolResult type = qmtest::RunTool({"soxi", "-t", sound.path});
  const qmtest::ToolResult rate = qmtest::RunTool({"soxi", "-r", sound.path});
  const qmtest::ToolResult encoding = qmtest::RunTool({"soxi", "-e", sound.path});
  const qmtest::ToolResult seconds = qmtest::RunTool({"soxi", "-D", sound.path});
  EXPECT_EQ(type.out + rate.out + encoding.out, "wav\n44100\nSigned Integer PCM\n") << type.err;
  EXPECT_GT(atof(seconds.out.c_str()), 0.5);
  // Nothing but the sound stays: the tune and the render went.
  EXPECT_EQ(CachesListing(), std::vector<std::string>{"QumaraCache/audiowiz.wav"});
}

TEST(AudioWizardSound, AStoppedOrFailedRenderLeavesNothingNewAndAFailureSaysWhy) {
  const std::string folder = CacheFolder();
  const std::vector<std::string> before = CachesListing();
  // Stopped at once, and a few blocks into the render.
  for (int stopAfter : {0, 3}) {
    QMAudioWizardSound sound(folder.c_str());
    qmtest::RecordingProcess progress;
    progress.stopAfter = stopAfter;
    EXPECT_EQ(Process(progress, sound), kLProcessStopped) << stopAfter;
    EXPECT_EQ(progress.error, "");
    EXPECT_EQ(CachesListing(), before) << stopAfter;
  }
  // A folder that cannot take the tune.
  const std::string gone = folder + "/gone";
  QMAudioWizardSound nowhere(gone.c_str());
  qmtest::RecordingProcess progress;
  EXPECT_EQ(Process(progress, nowhere), kLProcessFailed);
  EXPECT_EQ(progress.error, "The test tune could not be written into the folder \"" + gone + "\".");
  EXPECT_FALSE(nowhere.IsMade());
  EXPECT_EQ(CachesListing(), before);
}

// Under a file size limit that cuts the tune's write short: 0 when nothing was rendered, the
// failure said so and no file is left; else bits of what went wrong.
int RenderUnderFileSizeLimit() {
  const std::string folder = CacheFolder();
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{100, 100};
  setrlimit(RLIMIT_FSIZE, &limit);
  QMAudioWizardSound sound(folder.c_str());
  qmtest::RecordingProcess progress;
  const bool failed = Process(progress, sound) == kLProcessFailed;
  const bool said = progress.error == "The test tune could not be written into the folder \"" + folder + "\".";
  bool nothingLeft = true;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("XDG_CACHE_HOME")))
    if (!entry.is_directory()) nothingLeft = false;
  return (failed ? 0 : 1) | (said ? 0 : 2) | (nothingLeft ? 0 : 4);
}

// In a child, whose limit ends with it.
TEST(AudioWizardSound, ATuneWrittenOnlyInPartIsNotRendered) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(RenderUnderFileSizeLimit()), testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace

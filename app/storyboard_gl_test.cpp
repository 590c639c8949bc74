// The editor on a real X server of its own opens a project of six clips with a gap and a
// transition; a click on the "Storyboard" tab shows the blocks, and every clip's block
// gets its still from the storyboard's thumbnail queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/media/media_test_support.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_file_write.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

// Six placements of a test pattern on the first video track: two, a 2-second gap, four;
// a transition joins the first two. "" when something could not be made.
std::string WriteProject(qmtest::TempDir& dir, const std::string& path) {
  const std::string movie = dir.file("pattern.mp4");
  if (!mediatest::MakeMedia(movie, mediatest::Join({mediatest::Pattern("320x180", "25", 4),
                                                    {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "10"}})))
    return "";
  QMProject project(true);
  qmtest::FakeMediaImporter importer;
  importer.claims[movie] = "video 4000";
  qmtest::RecordingProcess process;
  QMProcessAddMediaFile add(project, importer, movie.c_str(), 0, 0, 0);
  EXPECT_EQ(Process(process, add), kLProcessCompleted) << "importing the pattern";
  const QMClip* video = project.GetProjectClip(add.lastAdded);
  if (video == nullptr) return "";
  QMSequence& sequence = *project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t first = 0;
  for (int offset : {0, 4000, 10000, 14000, 18000, 22000}) {
    QMTrackClip& placed = qmtest::Place(sequence, *video, track, offset);
    if (first == 0) first = placed.handle;
  }
  LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
  sequence.GetTrack(track)->SetTransition(first, fade);
  sequence.UpdateDuration(false);
  LStringLongTemplate<char> text;
  project.SaveToString(text, false, false);
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess saving;
  EXPECT_EQ(Process(saving, write), kLProcessCompleted) << saving.error;
  return path;
}

std::string Pixel(const std::string& shot, int x, int y) {
  return qmtest::RunTool({"convert", shot, "-format",
                          "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"})
      .out;
}

TEST(StoryboardOnScreen, TheStoryboardTabShowsEveryClipsBlockWithItsStill) {
  for (const char* tool : {"import", "convert", "identify", "Xvfb", "xdotool", "ffmpeg"})
    ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string project = WriteProject(dir, qmtest::ArtifactsFolder() + "/storyboard.qmj");
  ASSERT_FALSE(project.empty());
  pid_t pid = screen.Run(dir, {project});
  ASSERT_NE(pid, 0);
  struct Ender {
    pid_t& pid;
    ~Ender() { qmtest::StopProgram(pid); }
  } ender{pid};
  const std::string shot = dir.file("shot.png");
  int seen = 0;
  for (int tries = 0; tries < 120 && seen < 200; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (screen.Shoot(shot)) seen = std::atoi(qmtest::RunTool({"identify", "-format", "%k", shot}).out.c_str());
  }
  ASSERT_GE(seen, 200) << "the main window";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(screen.Click(272, 520));  // the "Storyboard" tab over the track areas
  // The blocks start right of the header column, at x 368 on this screen, 300 wide; the
  // stills' frames are 157 high from the row's top at y 560. A block without its still
  // shows the grey gradient there; the pattern is coloured. The stills are made in the
  // background: on a loaded machine they come later, so the screen is looked at until they
  // are all there (or 30 s have passed).
  const auto spread = [&](int block, std::string& at) {
    int r = 0, g = 0, b = 0;
    at = Pixel(shot, 368 + 300 * block + 150, 560 + 78);
    if (std::sscanf(at.c_str(), "srgb(%d,%d,%d)", &r, &g, &b) != 3) return -1;
    return std::max({r, g, b}) - std::min({r, g, b});
  };
  for (int tries = 0; tries < 60; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(screen.Shoot(shot));
    std::string at;
    if (spread(0, at) > 40 && spread(1, at) > 40 && spread(3, at) > 40) break;
  }
  const std::string kept = qmtest::ArtifactsFolder() + "/storyboard.png";
  qmtest::RunTool({"cp", shot, kept});
  qmtest::StopProgram(pid);
  pid = 0;

  EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", kept}).out, "1600 1000");
  for (int block : {0, 1, 3}) {
    std::string at;
    const int colour = spread(block, at);
    ASSERT_GE(colour, 0) << at;
    EXPECT_GT(colour, 40) << "block " << block << ": " << at;
  }
  EXPECT_EQ(Pixel(kept, 368 + 300 * 2 + 45 + 30, 638), "srgb(40,90,245)") << "the head of the gap's double arrow";
}

}  // namespace

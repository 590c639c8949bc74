// The editor started as "qumara -add F.mp4" on a real X server of its own (Xvfb, a true-colour
// screen of a known size): the clip is imported into the bins and shown selected in the clip
// preview, and placed on the timeline it shows there and plays in the sequence preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/own_screen_test_support.h"
#include "testsupport/test_support.h"

namespace {

// The number of distinct colours in a region of the screen: about 250 in the bins and 30 in
// the preview while they are empty (text and the bins' mark), a thousand and more with the
// test picture.
int ColoursIn(qmtest::OwnScreen& screen, const std::string& geometry, const std::string& shot) {
  if (!screen.Shoot(shot)) return -1;
  const qmtest::ToolResult count =
      qmtest::RunTool({"convert", shot, "-crop", geometry, "+repage", "-format", "%k", "info:"});
  return count.exitCode == 0 ? std::atoi(count.out.c_str()) : -1;
}

std::string MakeMovie(qmtest::TempDir& dir, int seconds) {
  const std::string movie = dir.file("F.mp4"), length = std::to_string(seconds);
  const qmtest::ToolResult made = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + length,
       "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length, "-c:v", "libx264", "-pix_fmt", "yuv420p",
       "-shortest", "-y", movie});
  return made.exitCode == 0 ? movie : std::string();
}

TEST(AddMediaOnScreen, AFileGivenWithAddIsInTheBinsAndTheClipPreview) {
  for (const char* tool : {"ffmpeg", "import", "convert", "identify", "Xvfb"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string movie = MakeMovie(dir, 3);
  ASSERT_FALSE(movie.empty());
  const pid_t pid = screen.Run(dir, {"-add", movie});
  ASSERT_NE(pid, 0);

  // The window stands centred: the bins in the left half below the toolbar, the clip
  // preview's picture in the right half.
  const std::string shot = dir.file("shot.png");
  const std::string bins = "600x250+0+215", preview = "800x250+800+215";
  int binColours = 0, previewColours = 0;
  for (int tries = 0; tries < 120 && (binColours < 600 || previewColours < 1000); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    binColours = ColoursIn(screen, bins, shot);
    previewColours = ColoursIn(screen, preview, shot);
  }
  const std::string kept = qmtest::ArtifactsFolder() + "/main_window_added_clip.png";
  qmtest::RunTool({"cp", shot, kept});
  qmtest::StopProgram(pid);

  EXPECT_GE(binColours, 600) << "the clip's thumbnail in the bins";
  EXPECT_GE(previewColours, 1000) << "the clip in the clip preview";
  const qmtest::ToolResult identified = qmtest::RunTool({"identify", "-format", "%m %w %h", kept});
  EXPECT_EQ(identified.exitCode, 0) << identified.err;
  EXPECT_EQ(identified.out.rfind("PNG ", 0), 0u) << identified.out;
}

// The road a user walks: the added clip placed with the clip preview's Place button, the
// Sequence Preview tab pressed, Play pressed. The timeline clip shows its thumbnails, the
// sequence plays and its sound reaches SDL, whose disk driver writes what it is given.
TEST(AddMediaOnScreen, APlacedClipShowsThumbnailsAndTheSequencePreviewPlaysItWithSound) {
  for (const char* tool : {"ffmpeg", "import", "convert", "Xvfb", "xdotool"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::OwnScreen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string movie = MakeMovie(dir, 5), heard = dir.file("heard.raw");
  ASSERT_FALSE(movie.empty());
  const pid_t pid = screen.Run(dir, {"-add", movie}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
  ASSERT_NE(pid, 0);
  const std::string shot = dir.file("shot.png");
  const std::string preview = "800x250+800+215", timeline = "1000x130+380+560";
  int previewColours = 0;
  for (int tries = 0; tries < 120 && previewColours < 1000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    previewColours = ColoursIn(screen, preview, shot);
  }
  ASSERT_GE(previewColours, 1000) << "the clip in the clip preview";
  const int emptyTimeline = ColoursIn(screen, timeline, shot);
  ASSERT_TRUE(screen.Click(1222, 430));  // Place
  int timelineColours = 0;
  for (int tries = 0; tries < 60 && timelineColours < 1000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    timelineColours = ColoursIn(screen, timeline, shot);
  }
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_timeline_thumbnails.png"});
  ASSERT_TRUE(screen.Click(737, 200));  // the Sequence Preview tab
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ColoursIn(screen, preview, shot);
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_sequence_preview.png"});
  ASSERT_TRUE(screen.Click(719, 439));  // Play
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ColoursIn(screen, preview, shot);
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_sequence_playing.png"});
  qmtest::StopProgram(pid);

  EXPECT_LT(emptyTimeline, 300) << "the empty tracks";
  EXPECT_GE(timelineColours, 1000) << "the placed clip's thumbnails on the timeline";
  // The disk driver's 16-bit samples: the tone is there, not only silence.
  std::ifstream in(heard, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, &bytes[i], 2);
    peak = std::max(peak, std::abs(int(sample)));
  }
  EXPECT_GT(peak, 1000) << "the sequence's sound reached the output (" << bytes.size() << " bytes)";
}

}  // namespace

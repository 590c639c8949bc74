// The editor started as "qumara -add F.mp4" on a real X server of its own (Xvfb, a true-colour
// screen of a known size): the clip is imported into the bins and shown selected in the clip
// preview, and placed on the timeline it shows there and plays in the sequence preview.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_support.h"

extern char** environ;

namespace {

// The number of distinct colours in a region of the screen: about 250 in the bins and 30 in
// the preview while they are empty (text and the bins' mark), a thousand and more with the
// test picture.
int ColoursIn(const std::string& display, const std::string& geometry, const std::string& shot) {
  if (qmtest::RunTool({"import", "-display", display, "-window", "root", shot}).exitCode != 0)
    return -1;
  const qmtest::ToolResult count =
      qmtest::RunTool({"convert", shot, "-crop", geometry, "+repage", "-format", "%k", "info:"});
  return count.exitCode == 0 ? std::atoi(count.out.c_str()) : -1;
}

// An X server of its own on a true-colour screen of a known size, ended with the test.
class Screen {
public:
  bool Start() {
    // The server names its display on the pipe once it listens.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    std::string xvfb = "/usr/bin/Xvfb", displayFd = std::to_string(pipeFds[1]);
    std::vector<std::string> xargs = {xvfb, "-displayfd", displayFd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
    std::vector<char*> xargv;
    for (std::string& a : xargs) xargv.push_back(a.data());
    xargv.push_back(nullptr);
    if (posix_spawn(&server_, xvfb.c_str(), nullptr, nullptr, xargv.data(), environ) != 0) server_ = 0;
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (server_ != 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(pipeFds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }
  ~Screen() {
    if (server_ == 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
  }
  // The editor with a home of its own under dir, given -add and the file; 0 when it did not start.
  pid_t Run(qmtest::TempDir& dir, const std::string& movie, const std::vector<std::string>& more = {}) {
    const std::string home = dir.file("home"), runtime = dir.file("run");
    mkdir(home.c_str(), 0700);
    mkdir(runtime.c_str(), 0700);
    std::vector<std::string> settings = {"HOME=" + home,
                                         "XDG_CONFIG_HOME=" + home + "/.config",
                                         "XDG_CACHE_HOME=" + home + "/.cache",
                                         "XDG_DATA_HOME=" + home + "/.local/share",
                                         "XDG_RUNTIME_DIR=" + runtime,
                                         "SDL_AUDIODRIVER=dummy",
                                         "QT_QPA_PLATFORM=xcb",
                                         "ASAN_OPTIONS=detect_leaks=0",
                                         "DISPLAY=" + display,
                                         std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "")};
    // A given setting takes the place of the default of its name.
    for (const std::string& entry : more) {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(settings, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
      settings.push_back(entry);
    }
    std::vector<char*> env;
    for (std::string& entry : settings) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = QM_QUMARA_PROGRAM, option = "-add", file = movie;
    std::vector<char*> argv = {program.data(), option.data(), file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) return 0;
    return pid;
  }
  // A left click at a point of the screen.
  bool Click(int x, int y) {
    return qmtest::RunTool(
               {"env", "DISPLAY=" + display, "xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"})
               .exitCode == 0;
  }

  std::string display;

private:
  pid_t server_ = 0;
};

void Stop(pid_t pid) {
  if (pid == 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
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
  Screen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string movie = MakeMovie(dir, 3);
  ASSERT_FALSE(movie.empty());
  const pid_t pid = screen.Run(dir, movie);
  ASSERT_NE(pid, 0);

  // The window stands centred: the bins in the left half below the toolbar, the clip
  // preview's picture in the right half.
  const std::string shot = dir.file("shot.png");
  const std::string bins = "600x250+0+215", preview = "800x250+800+215";
  int binColours = 0, previewColours = 0;
  for (int tries = 0; tries < 120 && (binColours < 600 || previewColours < 1000); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    binColours = ColoursIn(screen.display, bins, shot);
    previewColours = ColoursIn(screen.display, preview, shot);
  }
  const std::string kept = qmtest::ArtifactsFolder() + "/main_window_added_clip.png";
  qmtest::RunTool({"cp", shot, kept});
  Stop(pid);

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
  Screen screen;
  ASSERT_TRUE(screen.Start()) << "Xvfb did not start";
  qmtest::TempDir dir;
  const std::string movie = MakeMovie(dir, 5), heard = dir.file("heard.raw");
  ASSERT_FALSE(movie.empty());
  const pid_t pid = screen.Run(dir, movie, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard});
  ASSERT_NE(pid, 0);
  const std::string shot = dir.file("shot.png");
  const std::string preview = "800x250+800+215", timeline = "1000x130+380+560";
  int previewColours = 0;
  for (int tries = 0; tries < 120 && previewColours < 1000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    previewColours = ColoursIn(screen.display, preview, shot);
  }
  ASSERT_GE(previewColours, 1000) << "the clip in the clip preview";
  const int emptyTimeline = ColoursIn(screen.display, timeline, shot);
  ASSERT_TRUE(screen.Click(1222, 430));  // Place
  int timelineColours = 0;
  for (int tries = 0; tries < 60 && timelineColours < 1000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    timelineColours = ColoursIn(screen.display, timeline, shot);
  }
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_timeline_thumbnails.png"});
  ASSERT_TRUE(screen.Click(737, 200));  // the Sequence Preview tab
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ColoursIn(screen.display, preview, shot);
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_sequence_preview.png"});
  ASSERT_TRUE(screen.Click(719, 439));  // Play
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ColoursIn(screen.display, preview, shot);
  qmtest::RunTool({"cp", shot, qmtest::ArtifactsFolder() + "/main_window_sequence_playing.png"});
  Stop(pid);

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

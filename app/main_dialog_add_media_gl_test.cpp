// The editor started as "qumara -add F.mp4" on a real X server of its own (Xvfb, a true-colour
// screen of a known size): the clip is imported into the bins and shown selected in the clip
// preview.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

TEST(AddMediaOnScreen, AFileGivenWithAddIsInTheBinsAndTheClipPreview) {
  for (const char* tool : {"ffmpeg", "import", "convert", "identify", "Xvfb"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  // The server names its display on the pipe once it listens.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::string xvfb = "/usr/bin/Xvfb", displayFd = std::to_string(pipeFds[1]);
  std::vector<std::string> xargs = {xvfb, "-displayfd", displayFd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
  std::vector<char*> xargv;
  for (std::string& a : xargs) xargv.push_back(a.data());
  xargv.push_back(nullptr);
  pid_t server = 0;
  ASSERT_EQ(posix_spawn(&server, xvfb.c_str(), nullptr, nullptr, xargv.data(), environ), 0);
  close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string displayName = ":" + number;
  const char* display = displayName.c_str();
  qmtest::TempDir dir;
  const std::string movie = dir.file("F.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
                             "sine=frequency=440:duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-shortest",
                             "-y", movie})
                .exitCode,
            0);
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
                                       std::string("DISPLAY=") + display,
                                       std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "")};
  std::vector<char*> env;
  for (std::string& entry : settings) env.push_back(entry.data());
  env.push_back(nullptr);
  std::string program = QM_QUMARA_PROGRAM, option = "-add";
  std::vector<char*> argv = {program.data(), option.data(), const_cast<char*>(movie.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);

  // The window stands centred: the bins in the left half below the toolbar, the clip
  // preview's picture in the right half.
  const std::string shot = dir.file("shot.png");
  const std::string bins = "600x250+0+215", preview = "800x250+800+215";
  int binColours = 0, previewColours = 0;
  for (int tries = 0; tries < 120 && (binColours < 600 || previewColours < 1000); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    binColours = ColoursIn(displayName, bins, shot);
    previewColours = ColoursIn(displayName, preview, shot);
  }
  const std::string kept = qmtest::ArtifactsFolder() + "/main_window_added_clip.png";
  qmtest::RunTool({"cp", shot, kept});
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  kill(server, SIGTERM);
  waitpid(server, &status, 0);

  EXPECT_GE(binColours, 600) << "the clip's thumbnail in the bins";
  EXPECT_GE(previewColours, 1000) << "the clip in the clip preview";
  const qmtest::ToolResult identified = qmtest::RunTool({"identify", "-format", "%m %w %h", kept});
  EXPECT_EQ(identified.exitCode, 0) << identified.err;
  EXPECT_EQ(identified.out.rfind("PNG ", 0), 0u) << identified.out;
}

}  // namespace

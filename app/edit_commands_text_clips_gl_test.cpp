// The editor on an X server of its own, with no window manager to hand the focus about: the
// toolbar's Add Text over a placed movie opens the new title's text entry pop-up, and the
// keys typed then go to the pop-up's text, not to the font list of the tool floating above
// it. The pop-up closed by a click on the bins and the project saved with Save Project, the
// project file holds the typed title.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/own_screen_test_support.h"
#include "testsupport/test_support.h"

namespace {

using namespace std::chrono_literals;

class Screen {
public:
  explicit Screen(qmtest::OwnScreen& screen) : screen_(screen) {}
  std::string Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), {"env", "DISPLAY=" + screen_.display, "xdotool"});
    return qmtest::RunTool(args).out;
  }
  // The first shown window of the name, "" when none.
  std::string Window(const std::string& name) {
    const std::string found = Xdotool({"search", "--onlyvisible", "--name", name});
    return found.substr(0, found.find('\n'));
  }
  // The shown window of the program that is w x h, "" when none.
  std::string WindowOfSize(pid_t pid, const std::string& size) {
    const std::string all = Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), ""});
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find('\n', at);
      const std::string id = all.substr(at, end - at);
      if (!id.empty() && Xdotool({"getwindowgeometry", id}).find("Geometry: " + size) != std::string::npos) return id;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return "";
  }
  // Polls until the test holds, for at most the time.
  template <class Test>
  static bool Within(std::chrono::milliseconds limit, Test test) {
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
      if (test()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return test();
  }

private:
  qmtest::OwnScreen& screen_;
};

TEST(TextClipOnOwnScreen, KeysTypedAfterAddTextGoToTheTitleAndItsSaved) {
  for (const char* tool : {"Xvfb", "xdotool", "ffmpeg", "python3"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::OwnScreen own;
  ASSERT_TRUE(own.Start()) << "Xvfb did not start";
  Screen screen(own);
  qmtest::TempDir dir;
  const std::string movie = dir.file("backdrop.mp4"), project = dir.file("title.qmj");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "color=c=0x182848:size=640x360:rate=25", "-t", "3", "-c:v", "libx264", "-pix_fmt",
                             "yuv420p", "-y", movie})
                .exitCode,
            0);
  pid_t pid = own.Run(dir, {"-add", movie});
  ASSERT_NE(pid, 0);
  struct Ender {
    pid_t& pid;
    ~Ender() { qmtest::StopProgram(pid); }
  } ender{pid};

  std::string main;
  ASSERT_TRUE(Screen::Within(120s, [&] { return !(main = screen.Window("^Qumara Video Editor Free")).empty(); }))
      << "the main window did not show";
  // The movie's import and its place in the bins and the clip preview.
  std::this_thread::sleep_for(4s);
  int x = 0, y = 0;
  const std::string shell = screen.Xdotool({"getwindowgeometry", "--shell", main});
  ASSERT_EQ(std::sscanf(shell.c_str() + shell.find("X="), "X=%d\nY=%d", &x, &y), 2) << shell;
  auto click = [&](int dx, int dy) { ASSERT_TRUE(own.Click(x + dx, y + dy)); };
  click(1063, 347);  // Place
  std::this_thread::sleep_for(2s);
  click(297, 76);  // Add Text
  std::string tool;
  ASSERT_TRUE(Screen::Within(15s, [&] { return !(tool = screen.WindowOfSize(pid, "794x84")).empty(); }))
      << "Add Text opened no text pop-up";
  std::this_thread::sleep_for(1s);
  const std::string focus = screen.Xdotool({"getwindowfocus"});
  EXPECT_EQ(focus.substr(0, focus.find('\n')) == tool, false) << "the X focus is on the tool, not on the text";
  screen.Xdotool({"type", "--delay", "40", "Hello Qumara"});
  std::this_thread::sleep_for(1s);
  click(140, 315);  // the bins: the pop-up closes
  EXPECT_TRUE(Screen::Within(10s, [&] { return screen.WindowOfSize(pid, "794x84").empty(); }))
      << "a click outside left the pop-up open";
  std::this_thread::sleep_for(1s);
  click(85, 76);  // Save Project
  ASSERT_TRUE(Screen::Within(15s, [&] { return !screen.Window("^Save Project As").empty(); }))
      << "no file panel";
  std::this_thread::sleep_for(500ms);
  screen.Xdotool({"type", "--delay", "20", project});
  ASSERT_TRUE(own.Key("Return"));
  ASSERT_TRUE(Screen::Within(15s, [&] { return !qmtest::ReadFile(project).empty(); })) << "the project was not saved";
  std::this_thread::sleep_for(500ms);

  const std::vector<std::string> saved = qmtest::PythonLines(R"(
import sys, urllib.parse
record = next((line for line in open(sys.stdin.readline().strip(), encoding="utf-8") if "&type=4&" in line), "")
fields = dict(pair.split("=", 1) for pair in record.strip().split("&") if "=" in pair)
print(urllib.parse.unquote(fields.get("richtext", "")).replace("\n", " "))
)",
                                                             project + "\n");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(saved[0].find("Hello Qumara"), std::string::npos) << saved[0];
}

}  // namespace

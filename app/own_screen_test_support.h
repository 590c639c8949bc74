// For tests only: an X server of its own (Xvfb, a true-colour screen of 1600 x 1000) on which
// the editor runs with a home of its own, clicked with xdotool and photographed with
// ImageMagick's import.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

extern char** environ;

namespace qmtest {

class OwnScreen {
public:
  OwnScreen() = default;
  OwnScreen(const OwnScreen&) = delete;
  OwnScreen& operator=(const OwnScreen&) = delete;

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
  ~OwnScreen() {
    if (server_ == 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
  }
  // The editor with the arguments and a home of its own under dir; 0 when it did not start.
  // A setting given in more takes the place of the default of its name.
  pid_t Run(TempDir& dir, const std::vector<std::string>& arguments, const std::vector<std::string>& more = {}) {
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
    for (const std::string& entry : more) {
      const std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(settings, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
      settings.push_back(entry);
    }
    std::vector<char*> env;
    for (std::string& entry : settings) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = QM_QUMARA_PROGRAM;
    std::vector<std::string> args = arguments;
    std::vector<char*> argv = {program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) return 0;
    return pid;
  }
  // Left clicks (two for a double click) at a point of the screen.
  bool Click(int x, int y, int clicks = 1) {
    return RunTool({"env", "DISPLAY=" + display, "xdotool", "mousemove", std::to_string(x), std::to_string(y),
                    "click", "--repeat", std::to_string(clicks), "1"})
               .exitCode == 0;
  }
  // The whole screen as a PNG file.
  bool Shoot(const std::string& path) {
    return RunTool({"import", "-display", display, "-window", "root", path}).exitCode == 0;
  }

  std::string display;

private:
  pid_t server_ = 0;
};

inline void StopProgram(pid_t pid) {
  if (pid == 0) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace qmtest

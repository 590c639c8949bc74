#pragma once
// A stand-in for the desktop's opener ("xdg-open"), first on PATH while it lives: it notes
// the one address it was given, so a test reads what a command would have opened.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "testsupport/test_support.h"

namespace qmtest {

class RecordingOpener {
public:
  RecordingOpener() : oldPath_(getenv("PATH") != nullptr ? getenv("PATH") : "") {
    std::string script = dir_.file("xdg-open");
    WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + dir_.file("opened.tmp") + "\"\nmv \"" +
                          dir_.file("opened.tmp") + "\" \"" + dir_.file("opened") + "\"\n");
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  ~RecordingOpener() { setenv("PATH", oldPath_.c_str(), 1); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // The address, once the opener has run (empty after about 5 s without one).
  std::string Opened() {
    for (int i = 0; i < 500 && ReadFile(dir_.file("opened")).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string address = ReadFile(dir_.file("opened"));
    remove(dir_.file("opened").c_str());
    return address;
  }

private:
  TempDir dir_;
  std::string oldPath_;
};

}  // namespace qmtest

// For tests only, on a real X display: xclip owning the clipboard or reading it, and the
// turns that the tests of one display take at its one clipboard.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QProcess>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/ui/test_gui_application.h"

namespace qmtest {

inline QStringList ClipboardArgs(std::initializer_list<const char*> more) {
  QStringList args = {"-selection", "clipboard"};
  for (const char* arg : more) args << arg;
  return args;
}

// xclip serving the clipboard with a text in the foreground until another client takes it.
class XclipOwner {
public:
  XclipOwner(const char* mime, const std::string& text) {
    process_.start("xclip", ClipboardArgs({"-i", "-quiet", "-t", mime}));
    started_ = process_.waitForStarted(10000);
    process_.write(text.data(), qint64(text.size()));
    process_.closeWriteChannel();
  }
  ~XclipOwner() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }
  bool Started() const { return started_; }
  bool HasEnded() { return process_.state() == QProcess::NotRunning; }

private:
  QProcess process_;
  bool started_ = false;
};

// xclip -o, run while this program keeps answering the display (it may be the owner).
inline std::string XclipOut(std::initializer_list<const char*> more) {
  QProcess process;
  process.start("xclip", ClipboardArgs(more));
  EXPECT_TRUE(process.waitForStarted(10000));
  EXPECT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return process.state() == QProcess::NotRunning; }));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// The tests on one display share its one clipboard, so they take turns: each holds a lock on
// the display's authority file (xvfb-run makes one per server) while it runs.
class DisplayTurn {
public:
  DisplayTurn() {
    const char* authority = std::getenv("XAUTHORITY");
    fd_ = authority != nullptr ? open(authority, O_RDONLY | O_CLOEXEC) : -1;
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayTurn() {
    if (fd_ >= 0) close(fd_);
  }
  DisplayTurn(const DisplayTurn&) = delete;
  DisplayTurn& operator=(const DisplayTurn&) = delete;

private:
  int fd_;
};

}  // namespace qmtest

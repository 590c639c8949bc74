// For tests only, on a real X display: xclip owning the clipboard or reading it, and the
// turns that the tests of one display take at its one clipboard.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <xcb/xcb.h>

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

// X takes the program's claim on the clipboard only when it is stamped no earlier than the
// last change of owner, and the program stamps it with the latest time that the display's
// events told it: a user's key or click, just before the copy. Where no input came since
// someone else took the clipboard (a test, after xclip did), this stands for it: a property
// of the program's own window changes, and the event that tells so carries the present time.
inline void TakeTheDisplaysTimeAsInputWould() {
  class PropertyNotified : public QAbstractNativeEventFilter {
  public:
    explicit PropertyNotified(WId window) : window_(static_cast<xcb_window_t>(window)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      auto* event = static_cast<const xcb_generic_event_t*>(message);
      if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == window_)
        seen = true;
      return false;  // the toolkit takes the time from it as from any such event
    }
    bool seen = false;

  private:
    xcb_window_t window_;
  };
  QWidget window;
  PropertyNotified filter(window.winId());  // made on the display, never shown
  QCoreApplication::instance()->installNativeEventFilter(&filter);
  window.setWindowTitle(QStringLiteral("now"));
  EXPECT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return filter.seen; }, 10000));
  QCoreApplication::instance()->removeNativeEventFilter(&filter);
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

// For tests only: the one application object of a test process, made on first use and
// kept to the end (Qt's widgets do not take a second application object well), and main
// loop runs until a condition holds. Tests run with QT_QPA_PLATFORM=offscreen. The desktop's
// general font is DejaVu Sans (fonts-dejavu-core) at Qt's own 9 points from the start, since
// what fontconfig's "sans-serif" is depends on the fonts installed (Noto Sans beside
// fonts-noto-core), and the program reads it once.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QTimer>

#include <functional>
#include <ostream>

#include "platform/ui/geometry.h"
#include "platform/ui/gui_application.h"

namespace platform::ui {

inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

}  // namespace platform::ui

namespace platform::ui::test {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "qmtest";
  static char* argv[] = {name, nullptr};
  static GuiApplication* app = [] {
    auto* made = new GuiApplication(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    return made;
  }();
  (void)app;
}

// Runs the main loop until done() holds; false when it still does not after the time-out.
inline bool RunMainLoopUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
  QElapsedTimer clock;
  clock.start();
  QTimer tick;  // wakes the loop now and then, so done() is looked at again
  tick.start(10);
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

// Dispatches what is waiting now.
inline void RunPendingEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace platform::ui::test

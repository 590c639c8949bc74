#include "platform/ui/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {
namespace {

Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QScreen* MainScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::primaryScreen()
                                                                                 : nullptr;
}

}  // namespace

Rect GetScreenBoundsForFrame(const Rect& frame) {
  if (MainScreen() == nullptr)
    return {};
  QRect wanted(frame.x, frame.y, frame.width, frame.height);
  QScreen* best = nullptr;
  long long bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    QRect common = screen->geometry().intersected(wanted);
    long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return ToRect((best != nullptr ? best : MainScreen())->geometry());
}

Rect GetMainScreenBounds() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? ToRect(screen->geometry()) : Rect{};
}

Rect GetAvailableScreenBounds() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? ToRect(screen->availableGeometry()) : Rect{};
}

int GetMenuBarHeight() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? screen->availableGeometry().top() - screen->geometry().top() : 0;
}

double GetMainScreenScaleFactor() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

std::vector<DisplayInfo> GetDisplays() {
  std::vector<DisplayInfo> displays;
  QScreen* main = MainScreen();
  if (main == nullptr)
    return displays;
  displays.push_back({ToRect(main->geometry()), main->depth()});
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != main)
      displays.push_back({ToRect(screen->geometry()), screen->depth()});
  }
  return displays;
}

int GetMainScreenDepth() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? screen->depth() : 0;
}

}  // namespace platform::ui

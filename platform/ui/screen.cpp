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

int GetMainScreenDepth() {
  QScreen* screen = MainScreen();
  return screen != nullptr ? screen->depth() : 0;
}

}  // namespace platform::ui

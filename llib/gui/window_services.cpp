#include "llib/gui/window_services.h"

#include "llib/gui/status_bar.h"

LWindowServices& LWindowServices::Current() {
  static LWindowServices services = [] {
    LWindowServices s;
    s.statusBarHeight = &LStatusBar::StatusBarGetHeight;
    return s;
  }();
  return services;
}

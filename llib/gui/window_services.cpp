/*
 * Builds the shared service table on first use, with both bar heights filled in and openHelpPage
 * left null.
 */
#include "llib/gui/window_services.h"

#include "llib/gui/status_bar.h"
#include "llib/gui/tool_bar.h"

LWindowServices& LWindowServices::Current() {
  static LWindowServices services = [] {
    LWindowServices s;
    s.statusBarHeight = &LStatusBar::StatusBarGetHeight;
    s.toolBarHeight = &LToolBar::GetToolBarHeight;
    return s;
  }();
  return services;
}

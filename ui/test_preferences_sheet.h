// For tests only: the preferences sheet run over a test's parent window, a step done once
// it shows, and the bubble a refusal left.
#pragma once

#include <functional>
#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/preferences_sheet.h"
#include "ui/test_dialog_support.h"

namespace qmtest {

// True when the step closed the sheet with OK.
inline bool RunPreferences(QMPreferencesSheet& sheet, LWindow& parent, const std::function<void(QMPreferencesSheet&)>& step) {
  ModalWatchdog watchdog(sheet);
  Later([&] {
    platform::ui::test::RunPendingEvents();
    step(sheet);
  });
  return sheet.Run(parent);
}

// "title: body" of the bubble shown, "" without one.
inline std::string BubbleShown(LWindow& window) {
  platform::ui::test::RunPendingEvents();
  if (!window.BubbleTipHasActiveBubble())
    return "";
  const LMacBubbleTip& tip = window.GetBubbleTip();
  return std::string(tip.GetTitle() != nullptr ? tip.GetTitle() : "") + ": " + (tip.GetBody() != nullptr ? tip.GetBody() : "");
}

// Presses OK; true when the sheet stayed (a page refused).
inline bool OkRefused(QMPreferencesSheet& sheet) {
  ClickControl(sheet, kLCommandOk);
  platform::ui::test::RunPendingEvents();
  return sheet.IsWindowValid() && sheet.IsWindowVisible() && !sheet.IsClosing();
}

}  // namespace qmtest

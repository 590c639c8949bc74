// LGuiHourGlass: the watch cursor for the time the scope lives (a wait the user cannot
// cut short), then the arrow again.
#pragma once

#include "llib/gui/gui_cursor.h"

class LGuiHourGlass {
public:
  static constexpr int kWatchCursor = 7;
  LGuiHourGlass() { LGuiCursor::SetCursor(kWatchCursor); }
  ~LGuiHourGlass() { LGuiCursor::Restore(); }
  LGuiHourGlass(const LGuiHourGlass&) = delete;
  LGuiHourGlass& operator=(const LGuiHourGlass&) = delete;
};

// LVideoDisplaySinkCallbackInterWins: which inter-window messages a display control sends
// its parent window, one id per event and -1 for an event nobody wants. The preview
// display and the render controls share it; the creator chooses the ids.
#pragma once

struct LVideoDisplaySinkCallbackInterWins {
  enum Event : int {
    kLeftButtonDown = 0,
    kLeftButtonUp = 1,
    kRightButtonDown = 2,
    kRightButtonUp = 3,
    kDoubleClick = 4,
    kMouseMove = 5,
    kMouseEnter = 7,
    kMouseLeave = 8,
    kPainted = 13,
    kCount = 14,  // 6 and 9 to 12 are kept free for other controls
  };

  LVideoDisplaySinkCallbackInterWins() {
    for (int& id : ids) id = -1;
  }

  int Get(Event event) const { return ids[event]; }
  void Set(Event event, int id) { ids[event] = id; }

  int ids[kCount];
};

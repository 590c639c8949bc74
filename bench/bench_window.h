// For the window benchmarks: a modeless window shown offscreen, with its event handler
// installed so that controls and mouse handlers inside it hear their events.
#pragma once

#include "llib/gui/window.h"

class BenchWindow : public LWindow {
public:
  bool Open(int width = 400, int height = 300) {
    if (!CreateResizableModelessWindow(width, height))
      return false;
    SetModeless();
    InstallWindowEventHandler();
    initialised_ = true;
    ShowWindow(true);
    return true;
  }
};

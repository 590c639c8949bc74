// A recording handed over by the narration dialog to the main window, which then owns it:
// the file, where it starts in the sequence (ms) and the dialog that made it.
#pragma once

#include <string>

class LWindow;

struct QMNarrationClip {
  std::string path;
  int position = -1;
  LWindow* window = nullptr;
};

// A marker file that lives while the main window runs: made exclusively (mode 0600) in the
// user's own temporary folder and kept locked, holding the wall-clock seconds and the tick
// count as two little-endian 32-bit numbers. A marker found at the next start means that
// run was killed or hung: when its numbers agree with the clock the user is asked; one that
// disagrees (the clock was set since) goes silently; one still locked belongs to a running
// program and is left alone. A run that found a marker makes none.
#pragma once

#include <functional>

#include "llib/unix/file.h"

class LHangDetector {
public:
  LHangDetector() = default;
  ~LHangDetector() { Reset(); }
  LHangDetector(const LHangDetector&) = delete;
  LHangDetector& operator=(const LHangDetector&) = delete;

  // ask runs when an earlier run ended abnormally.
  void InitAndTest(const std::function<void()>& ask);
  // Closes and deletes the marker.
  void Reset();

  // "_qumara_rl_<user>" in the user's temporary folder.
  static bool GetMarkerPath(LFilePathBuffer& out);

private:
  int fd_ = -1;
  LFilePathBuffer path_ = {};
};

void LDebugHangDetectorInit(const std::function<void()>& ask);
void LDebugHangDetectorDestroy();

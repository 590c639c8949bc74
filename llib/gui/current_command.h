// The command the main thread is handling, kept process-wide for the crash report: the
// command now being handled (0 when none) and the last outermost command handled. Every
// path that runs a window's Command keeps them through LCurrentCommandScope.
#pragma once

#include "llib/unix/debug_thread_data.h"

// For the time of one command: the command becomes the current one; an outermost command
// (none was current) also becomes the last one. The previous current command comes back.
class LCurrentCommandScope {
public:
  explicit LCurrentCommandScope(int command) : saved_(gwDebugCurrentCommand), command_(command) {
    gwDebugCurrentCommand = command;
  }
  ~LCurrentCommandScope() {
    if (saved_ == 0)
      gwDebugLastCommand = command_;
    gwDebugCurrentCommand = saved_;
  }
  LCurrentCommandScope(const LCurrentCommandScope&) = delete;
  LCurrentCommandScope& operator=(const LCurrentCommandScope&) = delete;

private:
  int saved_;
  int command_;
};

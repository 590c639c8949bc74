// What a crash leaves for the next start. The handlers of SIGSEGV, SIGBUS, SIGFPE and
// SIGILL only write a record prepared without locks or allocation ("SIGNAL<n>" and the
// thread's XI string) to a per-user file and end the process with status 154; SIGQUIT
// writes it and the program goes on. Only the first signal of a run writes. The report is
// offered at the next start (LDebugTakeCrashRecord), never from inside the signal.
// SIGPIPE is ignored.
#pragma once

#include <string>

inline constexpr int kLCrashExitStatus = 154;

// Also marks global initialisation for the XI string and makes the caller the main thread.
void LDebugInstallCrashHandlers();

struct LCrashRecord {
  int signal = 0;
  std::string xi;  // the XI string of the crashing thread
};

// The record an earlier run left, taken (the file is deleted); false when there is none or
// it is not one.
bool LDebugTakeCrashRecord(LCrashRecord& record);

/*
 * Raises signals in forked children and checks, from the parent, both the exit status and the
 * record left on disk. The record file is what passes from child to parent, so each case takes it
 * before the next begins.
 */
#include "llib/unix/crash_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "llib/unix/debug_thread_data.h"

namespace {

// The child's exit status; -1 when it did not end normally.
int InChild(const std::function<void()>& body) {
  // The handler ends the whole process, so the signal must be raised in a child for the test run
  // to survive.
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CrashSignals, ACrashLeavesOneRecordForTheNextStartAndEnds154) {
  LCrashRecord record;
  LDebugTakeCrashRecord(record);  // nothing left from before
  struct Case {
    const char* name;
    std::function<void()> body;
    int status;
    int signal;
  } cases[] = {
      {"SIGSEGV", [] { raise(SIGSEGV); }, kLCrashExitStatus, SIGSEGV},
      {"SIGFPE", [] { raise(SIGFPE); }, kLCrashExitStatus, SIGFPE},
      {"SIGQUIT goes on", [] { raise(SIGQUIT); _exit(7); }, 7, SIGQUIT},
      {"only the first signal writes", [] { raise(SIGQUIT); raise(SIGSEGV); }, kLCrashExitStatus, SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The thread registers as MAIN and the command is set to 1005 before the signal; both return
    // in the XI string as "MAIN(Cmd1005)".
    int status = InChild([&c] {
      LDebugThreadDataStartThread("MAIN");
      LDebugInstallCrashHandlers();
      gwDebugCurrentCommand = 1005;
      c.body();
    });
    EXPECT_EQ(status, c.status);
    ASSERT_TRUE(LDebugTakeCrashRecord(record));
    EXPECT_EQ(record.signal, c.signal);
    EXPECT_EQ(record.xi, std::to_string(c.signal) + "-MacIntel1014-UnknownModule-MAIN(Cmd1005)");
    EXPECT_FALSE(LDebugTakeCrashRecord(record));  // offered once
  }
}

}  // namespace

/*
 * Runs small shell scripts and standard tools as real child processes and compares the result and
 * exit code that come back. The plain cases go through the waiting calls, the yes-or-no call and
 * the call that reports through a callback. Timing matters only in the later tests, where a named
 * pipe or a long sleep keeps the child alive while the caller returns, times out or is told to
 * stop. Exit codes often start at 99, so a call that leaves them unset is noticed.
 */
#include "llib/unix/command_line_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <string>
#include <utility>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "llib/unix/process_interface_void.h"
#include "llib/unix/thread.h"
#include "testsupport/test_support.h"

namespace {

// What a started program's end reports, on the thread that saw it end.
std::pair<LProcessResult, int> StartAndHearTheEnd(const char* const* argv) {
  std::promise<std::pair<LProcessResult, int>> end;
  std::future<std::pair<LProcessResult, int>> heard = end.get_future();
  // The callback runs on the command thread, and the promise carries its two values back here.
  // Code 99 marks a thread that was never made and 98 an end not heard within 30 seconds, so
  // neither passes for a script's own status.
  if (!ProcessStartCommandLineProcess(argv, [&end](LProcessResult result, int exitCode) {
        end.set_value({result, exitCode});
      }))
    return {kLProcessFailed, 99};
  return heard.wait_for(std::chrono::seconds(30)) == std::future_status::ready ? heard.get()
                                                                               : std::make_pair(kLProcessFailed, 98);
}

struct ExitCase {
  const char* script;
  LProcessResult result;
  int exitCode;
};

TEST(CommandLineProcess, ReportsTheExitStatusOrAKill) {
  // A shell that kills itself still counts as completed: it was awaited, but it did not exit
  // normally, so the code stays -1.
  const ExitCase cases[] = {
      {"exit 0", kLProcessCompleted, 0},
      {"exit 3", kLProcessCompleted, 3},
      {"kill -9 $$", kLProcessCompleted, -1},
      {"read line; exit $?", kLProcessCompleted, 1},  // standard input is empty
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.script);
    LProcessInterfaceVoid runner;
    const char* argv[] = {"sh", "-c", c.script, nullptr};
    int exitCode = 99;
    EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, argv, kLWaitForever, exitCode), c.result);
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(RunCommandLineProcess(argv), c.exitCode == 0);
    EXPECT_EQ(StartAndHearTheEnd(argv), std::make_pair(c.result, c.exitCode));
  }
}

TEST(CommandLineProcess, AProgramThatCannotStartFails) {
  LProcessInterfaceVoid runner;
  // A name with a '/' is not searched on PATH, so the spawn itself fails. The empty vector is
  // turned down before any spawn.
  const char* missing[] = {"/nonexistent/qumara-tool", nullptr};
  const char* empty[] = {nullptr};
  int exitCode = 99;
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, missing, kLWaitForever, exitCode), kLProcessFailed);
  EXPECT_EQ(exitCode, -1);
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, empty, kLWaitForever, exitCode), kLProcessFailed);
  EXPECT_FALSE(RunCommandLineProcess(missing));
  // The command thread was made, so the callback still runs and reports the failure, with the code
  // at its initial -1.
  EXPECT_EQ(StartAndHearTheEnd(missing), std::make_pair(kLProcessFailed, -1));
}

TEST(CommandLineProcess, OutsideTextReachesTheChildAsOneLiteralArgument) {
  qmtest::TempDir dir;
  // A shell would run the touch commands in this name and trip over its quotes. printf %s adds no
  // line end, so the output must equal the name exactly.
  const std::string name = "a$(touch " + dir.file("made") + ")\"b'c `touch " + dir.file("made2") + "`;d e\\";
  const char* argv[] = {"printf", "%s", name.c_str(), nullptr};
  LProcessInterfaceVoid runner;
  int exitCode = -1;
  LStringLongTemplate<char> output;
  ASSERT_EQ(ProcessRunCommandLineProcessWithOutput(runner, argv, kLWaitForever, exitCode, output), kLProcessCompleted);
  EXPECT_EQ(exitCode, 0);
  EXPECT_STREQ(output.GetString(), name.c_str());
  EXPECT_NE(access(dir.file("made").c_str(), F_OK), 0);
  EXPECT_NE(access(dir.file("made2").c_str(), F_OK), 0);
}

TEST(CommandLineProcess, CollectsStandardOutputOnly) {
  // The 100000 bytes pass the 4096-byte read buffer many times over, so the output is put together
  // from several reads. tr turns the zero bytes into x because a zero would end the collected
  // text.
  const char* argv[] = {"sh", "-c", "echo out; echo err >&2; head -c 100000 /dev/zero | tr '\\0' x; exit 4", nullptr};
  LProcessInterfaceVoid runner;
  int exitCode = -1;
  LStringLongTemplate<char> output;
  ASSERT_EQ(ProcessRunCommandLineProcessWithOutput(runner, argv, kLWaitForever, exitCode, output), kLProcessCompleted);
  EXPECT_EQ(exitCode, 4);
  EXPECT_EQ(std::string(output.GetString()), "out\n" + std::string(100000, 'x'));
}

TEST(CommandLineProcess, InputReachesTheChildWhoseStandardInputThenEnds) {
  qmtest::TempDir dir;
  const std::string big(300000, 'y');  // more than a socket buffer holds
  struct Case {
    std::string input;
    const char* script;
    int exitCode;
  };
  const std::string out = dir.file("out");
  const std::string copy = "cat > '" + out + "'";
  // With empty input the child still gets a socket that ends at once, so cat makes an empty file.
  // "exit 5" never reads its input: the writing stops early, and the run still completes with 5.
  for (const Case& c : {Case{"Hello \xc3\xa9 world\n", copy.c_str(), 0}, Case{big, copy.c_str(), 0},
                        Case{"", copy.c_str(), 0}, Case{big, "exit 5", 5}}) {
    SCOPED_TRACE(c.script);
    // Without this, a copy left by the case before could pass for this one's.
    unlink(out.c_str());
    const char* argv[] = {"sh", "-c", c.script, nullptr};
    LProcessInterfaceVoid runner;
    int exitCode = -1;
    EXPECT_EQ(ProcessRunCommandLineProcessWithInput(runner, argv, kLWaitForever, exitCode, c.input), kLProcessCompleted);
    EXPECT_EQ(exitCode, c.exitCode);
    if (c.exitCode == 0) {
      EXPECT_EQ(qmtest::ReadFile(out), c.input);
    }
  }
  LStringLongTemplate<char> path;
  EXPECT_TRUE(FindProgramOnPath("sh", path));
  EXPECT_EQ(access(path.GetString(), X_OK), 0) << path.GetString();
  EXPECT_FALSE(FindProgramOnPath("qumara-no-such-tool", path));
}

TEST(CommandLineProcess, TheChildInheritsNoDescriptorOfOurs) {
  LSignalObject object;
  // test -e gives 1 when the descriptor is absent, so 1 is the good outcome here and 0 would mean
  // it was inherited.
  const std::string script = "test -e /proc/self/fd/" + std::to_string(object.GetFileDescriptor());
  const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
  LProcessInterfaceVoid runner;
  int exitCode = -1;
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, argv, kLWaitForever, exitCode), kLProcessCompleted);
  EXPECT_EQ(exitCode, 1);
}

// The child blocks on a named pipe until the test opens it, so "still running" is certain.
class BlockedChild : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); }
  const char* const* Args() {
    // After "sh -c script", args[3] becomes the script's $0 and args[4] its $1, the pipe to write
    // to. The last entry stays null to end the vector.
    args[4] = fifo.c_str();
    return args;
  }
  // Lets the child finish: it was waiting to open the pipe for writing.
  std::string Release() {
    // This open blocks until the shell opens the pipe for writing, and the reads end with 0 once
    // the shell has closed it.
    int fd = open(fifo.c_str(), O_RDONLY);
    std::string text;
    char buffer[64];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
  }
  // Declared before fifo, whose initial value is built from it.
  qmtest::TempDir dir;
  std::string fifo = dir.file("fifo");
  const char* args[6] = {"sh", "-c", "echo ran > \"$1\"", "sh", nullptr, nullptr};
};

// Serves only as a runner that can be told to stop; its thread function has nothing to do.
class IdleThread : public LThread {
  void ThreadFunction() override {}
};

TEST_F(BlockedChild, TimeOutZeroReturnsAtOnceAndTheCommandStillRuns) {
  LProcessInterfaceVoid runner;
  int exitCode = 99;
  // With 0 ms the wait is skipped, so completed means no more than that the command thread was
  // made, and -1 is the initial value, not the child's status.
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, Args(), 0, exitCode), kLProcessCompleted);
  EXPECT_EQ(exitCode, -1);
  EXPECT_EQ(Release(), "ran\n");
}

// A wait that ends first takes the child with it: nothing is left running or writing.
TEST(CommandLineProcess, ATimeOutOrAStopEndsTheWaitAndTheChild) {
  qmtest::TempDir dir;
  std::string pidFile = dir.file("pid");
  // exec lets sleep take over the shell's process number, so the number in the file is that of the
  // process to be killed.
  const char* argv[] = {"sh", "-c", "echo $$ > \"$1\"; exec sleep 30", "sh", pidFile.c_str(), nullptr};
  auto childIsGone = [&] {
    pid_t pid = pid_t(std::stol(qmtest::ReadFile(pidFile)));
    // Signal 0 only asks whether the process exists. A killed child that nobody has reaped still
    // does, so this holds only once it was awaited too.
    return kill(pid, 0) != 0 && errno == ESRCH;
  };
  LProcessInterfaceVoid runner;
  int exitCode = 99;
  // Half a second leaves the shell time to write its number and is far below the 30 seconds of
  // sleep.
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(runner, argv, 500, exitCode), kLWaitTimeout);
  EXPECT_EQ(exitCode, -1);
  EXPECT_TRUE(childIsGone());

  IdleThread stopped;
  std::thread stopper([&] {
    usleep(300000);
    stopped.StopThreadSoon();
  });
  auto start = std::chrono::steady_clock::now();
  exitCode = 99;
  // The wait has no limit of its own, so only the stop can end it before the sleep does; the
  // 5-second bound below tells the two apart.
  EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(stopped, argv, kLWaitForever, exitCode), kLWaitStopRequested);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(exitCode, -1);
  EXPECT_TRUE(childIsGone());
}

}  // namespace

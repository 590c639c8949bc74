#include "llib/unix/command_line_process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <spawn.h>
#include <sys/socket.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "llib/unix/signal_object.h"

extern char** environ;

namespace {

// An owned copy of an argument vector.
class ArgumentVector {
public:
  explicit ArgumentVector(const char* const* argv) {
    for (; argv != nullptr && *argv != nullptr; ++argv)
      strings_.emplace_back(*argv);
    for (std::string& s : strings_)
      pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  char* const* Get() const { return pointers_.data(); }
  bool IsEmpty() const { return strings_.empty(); }

private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

constexpr size_t kMaxOutput = 64u << 20;
// How long a caller that stopped waiting gives its killed child to be gone.
constexpr unsigned kChildEndWait = 5000;

// Starts the program with default signal handling and an empty standard input, or inputFd
// when that is not -1; the descriptors of this process are close-on-exec and stay behind.
// Its standard output goes to outputFd when that is not -1.
bool SpawnChild(const ArgumentVector& argv, const ArgumentVector& environment, pid_t& pid, int outputFd = -1,
                int inputFd = -1) {
  if (argv.IsEmpty())
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (inputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int error = posix_spawnp(&pid, argv.Get()[0], &actions, &attributes, argv.Get(), environment.Get());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

// 0 when the child was awaited (exitCode set when it exited normally), 2 when the wait
// failed; a child that someone else reaped leaves exitCode at -1.
LProcessResult AwaitChild(pid_t pid, int& exitCode) {
  exitCode = -1;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (got < 0)
    return errno == ECHILD ? kLProcessCompleted : kLProcessFailed;
  if (WIFEXITED(status))
    exitCode = WEXITSTATUS(status);
  return kLProcessCompleted;
}

// Reads until the end; what passes the limit is read and dropped, so the child never blocks.
void CollectOutput(int fd, std::vector<char>& output) {
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    size_t keep = std::min(static_cast<size_t>(n), kMaxOutput - std::min(kMaxOutput, output.size()));
    output.insert(output.end(), buffer, buffer + keep);
  }
}

// Shared by the caller and the command thread; the command thread frees it once released.
struct ProcessRunData {
  ProcessRunData(const char* const* argv, bool collect) : arguments(argv), environment(environ), collectOutput(collect) {}
  ArgumentVector arguments;
  // Taken on the caller's thread: the command thread must not read the process's
  // environment while another thread may change it.
  ArgumentVector environment;
  bool collectOutput;
  bool feedInput = false;
  std::string input;
  std::function<void(LProcessResult, int)> ended;
  std::vector<char> output;
  LSignalObject done;
  LSignalObject release;
  std::atomic<LProcessResult> result{kLProcessCompleted};
  std::atomic<int> exitCode{-1};
  // The child may be killed only while it is not reaped, so its number is still its own.
  std::mutex childLock;
  pid_t child = -1;
  bool reaped = false;
  bool abandoned = false;  // the caller stopped waiting: the child has to go
};

// Waits for the child to end without reaping it.
void AwaitChildEnd(pid_t pid) {
  siginfo_t info;
  while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

void NoteChildStarted(ProcessRunData& run, pid_t pid) {
  std::lock_guard<std::mutex> hold(run.childLock);
  run.child = pid;
  if (run.abandoned) kill(pid, SIGKILL);
}

void NoteChildEnded(ProcessRunData& run) {
  std::lock_guard<std::mutex> hold(run.childLock);
  run.reaped = true;
}

void AbandonChild(ProcessRunData& run) {
  std::lock_guard<std::mutex> hold(run.childLock);
  run.abandoned = true;
  if (run.child > 0 && !run.reaped) kill(run.child, SIGKILL);
}

// Writes the whole text; a child that stops reading ends the writing, not this process
// (a socket, unlike a pipe, can refuse a write without a signal).
void FeedInput(int fd, const std::string& input) {
  for (size_t at = 0; at < input.size();) {
    ssize_t n = send(fd, input.data() + at, input.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    at += size_t(n);
  }
}

void* CommandThread(void* data) {
  auto* run = static_cast<ProcessRunData*>(data);
  int pipeEnds[2] = {-1, -1};
  if (run->collectOutput && pipe2(pipeEnds, O_CLOEXEC) != 0)
    pipeEnds[0] = pipeEnds[1] = -1;
  int inputEnds[2] = {-1, -1};
  if (run->feedInput && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputEnds) != 0)
    inputEnds[0] = inputEnds[1] = -1;
  pid_t pid;
  bool started = (!run->collectOutput || pipeEnds[1] >= 0) && (!run->feedInput || inputEnds[0] >= 0) &&
                 SpawnChild(run->arguments, run->environment, pid, pipeEnds[1], inputEnds[0]);
  if (started)
    NoteChildStarted(*run, pid);
  if (pipeEnds[1] >= 0)
    close(pipeEnds[1]);
  if (inputEnds[0] >= 0)
    close(inputEnds[0]);
  if (inputEnds[1] >= 0) {
    if (started)
      FeedInput(inputEnds[1], run->input);
    close(inputEnds[1]);
  }
  if (started && pipeEnds[0] >= 0)
    CollectOutput(pipeEnds[0], run->output);
  if (pipeEnds[0] >= 0)
    close(pipeEnds[0]);
  if (!started) {
    run->result.store(kLProcessFailed);
  } else {
    int exitCode;
    AwaitChildEnd(pid);
    NoteChildEnded(*run);
    run->result.store(AwaitChild(pid, exitCode));
    run->exitCode.store(exitCode);
  }
  if (run->ended) run->ended(run->result.load(), run->exitCode.load());
  run->done.Set();
  run->release.WaitEvent(kLWaitForever);
  run->release.Reset();  // reads what the caller wrote, so the close below follows its write
  delete run;
  return nullptr;
}

}  // namespace

namespace {

LProcessResult RunOnCommandThread(LProcessInterface& runner, const char* const* argv, unsigned ms, int& exitCode,
                                  LStringLongTemplate<char>* output,
                                  std::function<void(LProcessResult, int)> ended = nullptr,
                                  const std::string* input = nullptr) {
  exitCode = -1;
  auto* run = new ProcessRunData(argv, output != nullptr);
  run->ended = std::move(ended);
  if (input != nullptr) {
    run->feedInput = true;
    run->input = *input;
  }
  pthread_t thread;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  int error = pthread_create(&thread, &attributes, CommandThread, run);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete run;
    return kLProcessFailed;
  }
  LProcessResult result = kLProcessCompleted;
  if (ms != 0) {
    result = runner.ProcessWaitSignal(run->done, ms);
    if (result == kLWaitSignaled) {
      result = run->result.load();
      exitCode = run->exitCode.load();
      if (output != nullptr) {
        run->output.push_back('\0');
        *output = run->output.data();
      }
    } else {
      AbandonChild(*run);
      run->done.WaitEvent(kChildEndWait);
    }
  }
  run->release.Set();
  return result;
}

}  // namespace

LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& runner, const char* const* argv,
                                                         unsigned ms, int& exitCode) {
  return RunOnCommandThread(runner, argv, ms, exitCode, nullptr);
}

LProcessResult ProcessRunCommandLineProcessWithInput(LProcessInterface& runner, const char* const* argv,
                                                      unsigned ms, int& exitCode, const std::string& input) {
  return RunOnCommandThread(runner, argv, ms, exitCode, nullptr, nullptr, &input);
}

LProcessResult ProcessRunCommandLineProcessWithOutput(LProcessInterface& runner, const char* const* argv,
                                                      unsigned ms, int& exitCode, LStringLongTemplate<char>& output) {
  return RunOnCommandThread(runner, argv, ms, exitCode, &output);
}

bool ProcessStartCommandLineProcess(const char* const* argv, std::function<void(LProcessResult, int)> ended) {
  LProcessInterfaceVoid runner;
  int exitCode;
  return RunOnCommandThread(runner, argv, 0, exitCode, nullptr, std::move(ended)) == kLProcessCompleted;
}

bool RunCommandLineProcess(const char* const* argv) {
  pid_t pid;
  int exitCode;
  return SpawnChild(ArgumentVector(argv), ArgumentVector(environ), pid) && AwaitChild(pid, exitCode) == kLProcessCompleted && exitCode == 0;
}

bool FindProgramOnPath(const char* name, LStringLongTemplate<char>& path) {
  const char* folders = getenv("PATH");
  if (!folders) folders = "/usr/local/bin:/usr/bin:/bin";
  for (const char* p = folders; *p;) {
    size_t n = strcspn(p, ":");
    if (n > 0 && p[0] == '/') {
      LStringLongTemplate<char> folder;
      folder.AssignSubString(p, 0, n);
      path.sprintf("%s/%s", folder.GetString(), name);
      if (access(path.GetString(), X_OK) == 0) return true;
    }
    p += n;
    if (*p == ':') ++p;
  }
  return false;
}

std::string LCommandLinePathArgument(const char* path) {
  if (path == nullptr) return std::string();
  return path[0] == '-' ? std::string("./") + path : std::string(path);
}

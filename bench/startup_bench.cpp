// Start-up: programs timed from their start to their first delivered launch command (the
// harness notes the clock before it starts the program; the program prints the clock at
// the moment), alike in the same run:
// - the editor's first start, in empty user folders (it installs and writes the built-in
//   presets), against a later start in folders that a first start filled. The goal: the
//   first start within 1.5 times a later one.
// - an empty main window of ours against a bare Qt program that shows one widget. The
//   goals: under 500 ms, and within 2 times the bare program.
// The same inside one process, with the application object made once for both, shows what
// our own window costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "bench/bench_user_folders.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/test_gui_application.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void UseBenchEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The closing sequence writes the settings: never the user's own.
  static const bool folders = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm_startup_bench_XXXXXX"))
      return false;
    // The caches hold the marker of a running program.
    std::string cache = std::string(getenv("XDG_CONFIG_HOME")) + "/../cache";
    mkdir(cache.c_str(), 0700);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    return true;
  }();
  (void)folders;
}

void EnsureApplication() {
  UseBenchEnvironment();
  platform::ui::test::EnsureGuiApplication();
  // The first close's thanks page would start a browser.
  LUserSettingSet<bool>("Settings", "Thanks", true);
}

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A program beside this one, started and waited for: from before its start to the clock
// it printed, in seconds; negative when it failed.
double TimeProgramToItsMoment(const std::string& name) {
  char self[PATH_MAX] = {};
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return -1;
  std::string program(self, static_cast<size_t>(length));
  program = program.substr(0, program.rfind('/') + 1) + name;
  int out[2];
  if (pipe(out) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const long long started = MonotonicNanoseconds();
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[64];
  for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  const long long moment = std::atoll(text.c_str());
  return moment > started ? static_cast<double>(moment - started) / 1e9 : -1;
}

// Fresh user folders (home, settings, data, caches) for the children that start after it;
// removed with it.
class ChildUserFolders {
public:
  ChildUserFolders() {
    char pattern[] = "/tmp/qm_startup_child_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
      return;
    root_ = pattern;
    for (const char* sub : {"/config", "/data", "/cache"})
      mkdir((root_ + sub).c_str(), 0700);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
  }
  ~ChildUserFolders() {
    std::error_code error;
    if (!root_.empty())
      std::filesystem::remove_all(root_, error);
  }
  bool Made() const { return !root_.empty(); }

private:
  std::string root_;
};

// The environment of the children, put back after each benchmark.
class SavedUserEnvironment {
public:
  SavedUserEnvironment() {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SavedUserEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

private:
  static constexpr const char* kNames[] = {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                           "XDG_CACHE_HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

void BM_EditorFirstStart(benchmark::State& state) {
  UseBenchEnvironment();
  SavedUserEnvironment saved;
  for (auto _ : state) {
    ChildUserFolders folders;
    const double seconds = folders.Made() ? TimeProgramToItsMoment("startup_child_editor") : -1;
    if (seconds < 0) {
      state.SkipWithError("the editor did not reach its first launch");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_EditorFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EditorLaterStart(benchmark::State& state) {
  UseBenchEnvironment();
  SavedUserEnvironment saved;
  ChildUserFolders folders;
  if (!folders.Made() || TimeProgramToItsMoment("startup_child_editor") < 0) {
    state.SkipWithError("the editor's first start failed");
    return;
  }
  for (auto _ : state) {
    const double seconds = TimeProgramToItsMoment("startup_child_editor");
    if (seconds < 0) {
      state.SkipWithError("the editor did not reach its first launch");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_EditorLaterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void TimePrograms(benchmark::State& state, const char* name) {
  UseBenchEnvironment();
  for (auto _ : state) {
    double seconds = TimeProgramToItsMoment(name);
    if (seconds < 0) {
      state.SkipWithError("the program did not reach its first event");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_ProgramStartToFirstLaunch(benchmark::State& state) { TimePrograms(state, "startup_child_main_window"); }
BENCHMARK(BM_ProgramStartToFirstLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareQtProgramStartToFirstEvent(benchmark::State& state) { TimePrograms(state, "startup_child_bare"); }
BENCHMARK(BM_BareQtProgramStartToFirstEvent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

class TimedMainWindow : public LMainWindow {
public:
  void EvLaunched() override {
    launchedAt = Clock::now();
    CmExit();
  }
  // Hundreds of closes would ask for a rating.
  int AskRateIt(WindowRef) override { return kRateNoAnswer; }
  Clock::time_point launchedAt;
};

void BM_MainWindowStartToLaunch(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    TimedMainWindow window;
    Clock::time_point start = Clock::now();
    if (window.Run() != 0) {
      state.SkipWithError("the main window did not run");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(window.launchedAt - start).count());
  }
}
BENCHMARK(BM_MainWindowStartToLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);

class FirstEvent : public QWidget {
public:
  explicit FirstEvent(QEventLoop& loop) : loop_(loop) {}
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      deliveredAt = Clock::now();
      loop_.quit();
      return true;
    }
    return QWidget::event(e);
  }
  Clock::time_point deliveredAt;

private:
  QEventLoop& loop_;
};

void BM_BareWidgetShowToFirstPostedEvent(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    QEventLoop loop;
    Clock::time_point start = Clock::now();
    FirstEvent widget(loop);
    widget.resize(1016, 680);
    widget.setWindowTitle("Bare");
    widget.show();
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User), Qt::HighEventPriority);
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(widget.deliveredAt - start).count());
  }
}
BENCHMARK(BM_BareWidgetShowToFirstPostedEvent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

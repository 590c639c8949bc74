// The autosave after one edit of a 2,000-clip project, as the main window runs it a moment
// after a recorded change: one private copy handed to the autosave writer, whose thread
// writes the whole project file beside the autosave file, fsyncs and renames it over it, and
// the same copy published to the engine's snapshot repository. Goal: under 50 ms an edit on
// the main thread, and within 1.5 times Python writing, fsyncing and renaming the same
// bytes, measured in the same run (the counter "python_ms"). The second benchmark counts
// the time until the file is on disk too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"
#include "bench/holiday_project.h"
#include "engine/process_queue_data_repository.h"
#include "platform/ui/test_gui_application.h"

namespace {

class RepositoryEngine : public QMMainDialogEngine {
public:
  void SetReferenceProject(std::shared_ptr<const QMProject> copy) override {
    repository.Publish(std::move(copy));
  }
  QMProcessQueueDataRepository repository;
};

class BenchDocuments : public MainDialog {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<RepositoryEngine>(); }
};

// Milliseconds per save of Python writing the file's bytes to a temporary file beside it,
// fsyncing and renaming it over the file; negative when Python could not run.
double PythonSaveMs(const std::string& path, int rounds) {
  const std::string command = "python3 -c '\n"
                              "import os, sys, time\n"
                              "path, n = sys.argv[1], int(sys.argv[2])\n"
                              "data = open(path, \"rb\").read()\n"
                              "start = time.perf_counter()\n"
                              "for i in range(n):\n"
                              "    tmp = os.path.join(os.path.dirname(path), \".autosave.py.tmp\")\n"
                              "    with open(tmp, \"wb\") as f:\n"
                              "        f.write(data); f.flush(); os.fsync(f.fileno())\n"
                              "    os.rename(tmp, path)\n"
                              "print((time.perf_counter() - start) * 1000 / n)\n' \"" +
                              path + "\" " + std::to_string(rounds);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  double ms = -1;
  if (fscanf(pipe, "%lf", &ms) != 1)
    ms = -1;
  return pclose(pipe) == 0 ? ms : -1;
}

// Every benchmark here saves into the user's data folder: a temporary one, whichever runs.
bool UseTemporaryFolders(benchmark::State& state) {
  static const bool folders = BenchUseTemporaryUserFolders("/tmp/qm_autosave_bench_XXXXXX");
  if (!folders) state.SkipWithError("no temporary user folders");
  return folders;
}

// untilWritten: the time runs on until the writer's thread has the file on disk.
void AutoSaveAfterOneEdit(benchmark::State& state, bool untilWritten) {
  if (!UseTemporaryFolders(state)) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchDocuments window;
  QMProject& project = *window.GetData().GetProject();
  bench_project::FillProject(project);
  window.AutoSave();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Edits come apart in a user's time: the previous file is written first.
    window.FlushAutoSave();
    project.PrepareUndo("Rename");
    project.GetCurrentData()->clips.GetFirst()->SetName(n++ % 2 ? "Holiday" : "Beach");
    state.ResumeTiming();
    // The window writes it a moment after the edit; the work on its thread is the same.
    window.AutoSave();
    window.WriteDueAutoSave();
    if (untilWritten)
      window.FlushAutoSave();
  }
  window.FlushAutoSave();
  const std::string path = project.GetAutoSave().GetPath();
  state.counters["python_ms"] = PythonSaveMs(path, 20);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  state.counters["bytes"] = double(in.tellg());
}

void BM_AutoSaveAfterOneEdit(benchmark::State& state) { AutoSaveAfterOneEdit(state, false); }
BENCHMARK(BM_AutoSaveAfterOneEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AutoSaveAfterOneEditUntilWritten(benchmark::State& state) { AutoSaveAfterOneEdit(state, true); }
BENCHMARK(BM_AutoSaveAfterOneEditUntilWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

// Its two halves alone: the file, and the copy for the engine.
void BM_AutoSaveFileOnly(benchmark::State& state) {
  if (!UseTemporaryFolders(state)) return;
  QMProject project;
  bench_project::FillProject(project);
  for (auto _ : state)
    benchmark::DoNotOptimize(project.AutoSaveIfReady());
}
BENCHMARK(BM_AutoSaveFileOnly)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReferenceCopyOnly(benchmark::State& state) {
  if (!UseTemporaryFolders(state)) return;
  QMProject project;
  bench_project::FillProject(project);
  QMProcessQueueDataRepository repository;
  for (auto _ : state)
    repository.SetProject(project);
}
BENCHMARK(BM_ReferenceCopyOnly)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

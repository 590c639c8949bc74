// Opening a large project as the main window does (the read job, the checksum test, the
// load with every media record imported again through the program's own engine, the views
// told of the new project): N bin entries of one small real file (a 2 s 320 x 240 video with
// a 440 Hz tone, made once with ffmpeg; each entry its video clip with its sound) and N
// clips of them on the timeline, for N = 1,000, 5,000 and 20,000. The project is written by
// the program's own writer. Beside the time: the peak resident memory of the open, and the
// open files and threads of the process once it is done.
// Goals: 20,000 under 10 s; files and threads bounded; under 2 GB.
// Measured (optimised build, a shared 15-core machine), seconds / peak MB / open files / threads:
//   N        before                          after
//   1,000    20.9 s / 117 / 142 / 22         0.32 s / 97 / 138 / 22
//   5,000    1584 s / 101 / 136 / 21         1.0 s / 105 / 138 / 22
//   20,000   not run (the free-name search   3.8 s / 145 / 139 / 22
//            alone grows as N^3)
// Before, every media record was examined afresh with FFmpeg (three opens of the file),
// searched the bin for a free name its record then replaced, wrote the settings file twice
// and queued a sound job of its own; each clip's file times re-read the zone's file. What
// is left is the text's parse (each media record twice) and a look at the file per clip.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "bench/bench_user_folders.h"
#include "bench/large_media_project.h"
#include "bench/process_memory.h"
#include "engine/sound_queue.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

int CountOpenFiles() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(dir))
      count += entry->d_name[0] != '.';
    closedir(dir);
    --count;  // the listing's own
  }
  return count;
}

// The main window with the program's engine, whose long jobs run without their window and
// whose boxes say nothing.
class BenchWindow : public MainDialog {
public:
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    LProcessInterfaceVoid quiet;
    return job.run(quiet);
  }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 1; }
  void DisplayNotice(const char*, const char*) override {}
  void DisplayError(const char*, const char*) override {}
  bool ResolveMissingFiles(LList<QMClipFile>&, QMRelocatedPaths&) override { return false; }
  void OpenAddFilesLog() override {}
};

void BM_OpenLargeProject(benchmark::State& state) {
  static const bool folders = BenchUseTemporaryUserFolders("/tmp/large_project_open_bench_XXXXXX");
  if (!folders) return state.SkipWithError("no temporary user folders");
  if (benchtools::LargeProjectToneFile().empty()) return state.SkipWithError("ffmpeg could not make the media file");
  const int n = int(state.range(0));
  const std::string path = benchtools::WriteLargeMediaProject(n);
  if (path.empty()) return state.SkipWithError("the project could not be written");
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  LProcessInterfaceVoid quiet;
  window.StartEngine(quiet);
  benchtools::ResetPeakMemory();
  for (auto _ : state) {
    if (!window.OpenProject(path.c_str(), "large")) return state.SkipWithError("the project did not open");
  }
  QMProject& project = *window.GetData().GetProject();
  if (int(project.GetSequence()->GetTotalTrackClips()) != n) return state.SkipWithError("clips left out");
  state.counters["peak_MB"] = benchtools::PeakMB();
  state.counters["open_files"] = CountOpenFiles();
  state.counters["threads"] = benchtools::StatusMB("Threads:") * 1024;
  // What the engine has to do once the window answers again.
  if (auto* engine = dynamic_cast<QMMainDialogEngineOver*>(&window.Engine())) {
    auto* sounds = dynamic_cast<QMEngineQueueOf<QMSoundQueue>*>(engine->GetEngine().queues.sound.get());
    if (sounds != nullptr) {
      LList<QMQueueItemSound> waiting;
      sounds->queue.CopyWaitingItems(waiting);
      state.counters["sound_jobs"] = double(waiting.GetCount());
    }
  }
  if (*benchtools::MemoryFigureNote()) state.SetLabel(benchtools::MemoryFigureNote());
}
BENCHMARK(BM_OpenLargeProject)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000);

}  // namespace

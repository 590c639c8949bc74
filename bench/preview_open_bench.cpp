// Opening a clip in the preview pane: OpenClip of a 1080p H.264 project clip until its
// first frame is shown, the file in the page cache (goal: under 150 ms, and within 2 times
// of `ffmpeg -i F -frames:v 1 -f null -` on the same file in the same run, timed from its
// start to its exit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/video_index_import.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/clip_preview_cached.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>

#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimedPane : public QMClipPreviewCached {
public:
  using QMClipPreviewCached::QMClipPreviewCached;
  void qmntfTime(int position) override {
    QMClipPreviewCached::qmntfTime(position);
    shown = true;
  }
  bool shown = false;
};

void BM_OpenClipToFirstFrame1080p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchUseTemporaryUserFolders("/tmp/preview_open_bench_XXXXXX");
  platform::ui::test::EnsureGuiApplication();
  const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/";
  const std::string movie = folder + "movie.mp4", errors = folder + "ffmpeg.txt";
  if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "testsrc2=size=1920x1080:rate=30:duration=10", "-c:v", "libx264", "-preset",
                                    "veryfast", "-pix_fmt", "yuv420p", "-g", "30", movie},
                                   errors) != 0) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  std::filesystem::create_directories(folder + "cache");
  QMCacheManager cache((folder + "cache").c_str(), (folder + "cache.cmdt").c_str());
  LVideoFileIndex index;
  LFilePathBuffer path;
  std::snprintf(path, sizeof path, "%s", movie.c_str());
  LProcessInterfaceVoid process;
  if (ProcessBuildVideoIndex(process, index, cache, path) != kLProcessCompleted) {
    state.SkipWithError("no index");
    return;
  }
  QMEngineSourceServices services;
  services.SetCacheManager(&cache);
  QMProject project(true);
  auto* clip = new QMClipVideo;
  clip->SetName("movie");
  clip->SetDuration(10000);
  clip->SetOut(10000);
  clip->SetFilePath(path);
  project.AddClip(clip);

  BenchWindow host;
  if (!host.Open(960, 600)) {
    state.SkipWithError("no window");
    return;
  }
  TimedPane pane(project, services, 1);
  pane.Init(host);
  pane.MovePixels(0, 0, 960, 600);
  double ours = 0;
  int runs = 0;
  for (auto _ : state) {
    pane.CloseClipAndWait();
    QCoreApplication::processEvents();
    pane.shown = false;
    Clock::time_point start = Clock::now();
    pane.OpenClip(clip->handle, true);
    while (!pane.shown) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ours += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++runs;
  }
  pane.CloseClipAndWait();
  pane.Destroy();

  double theirs = 0;
  const int peerRuns = 5;
  for (int i = 0; i < peerRuns; ++i) {
    Clock::time_point start = Clock::now();
    benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-i", movie, "-frames:v", "1", "-f", "null", "-"}, errors);
    theirs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  state.counters["open_to_first_frame_ms"] = ours / std::max(1, runs);
  state.counters["ffmpeg_first_frame_ms"] = theirs / peerRuns;
  state.counters["ratio_to_ffmpeg"] = (ours / std::max(1, runs)) / (theirs / peerRuns);
}
BENCHMARK(BM_OpenClipToFirstFrame1080p)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

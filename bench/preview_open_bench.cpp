// Opening a clip in the preview pane: OpenClip of a 1080p H.264 project clip until its
// first frame is shown, the file in the page cache (goal: under 150 ms, and within 2 times
// of `ffmpeg -i F -frames:v 1 -f null -` on the same file in the same run, timed from its
// start to its exit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "bench/indexed_movie.h"
#include "bench/ffmpeg_command_line.h"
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
  BenchIndexedMovie movie(10);
  if (!movie.Error().empty()) {
    state.SkipWithError(movie.Error().c_str());
    return;
  }
  QMClipVideo* clip = movie.clip;

  BenchWindow host;
  if (!host.Open(960, 600)) {
    state.SkipWithError("no window");
    return;
  }
  TimedPane pane(movie.project, movie.services, 1);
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
    benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-i", movie.MoviePath(), "-frames:v", "1", "-f", "null", "-"}, movie.ErrorsPath());
    theirs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  state.counters["open_to_first_frame_ms"] = ours / std::max(1, runs);
  state.counters["ffmpeg_first_frame_ms"] = theirs / peerRuns;
  state.counters["ratio_to_ffmpeg"] = (ours / std::max(1, runs)) / (theirs / peerRuns);
}
BENCHMARK(BM_OpenClipToFirstFrame1080p)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

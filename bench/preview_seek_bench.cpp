// Moving the preview's ruler: from the ruler's tlnPositionChanged to the frame at the new
// cursor shown, over a 60 s 1080p H.264 clip in the page cache, at positions spread over the
// clip (goal: median under 50 ms, p95 under 120 ms, and a median within 1.5 times of
// `ffmpeg -ss T -i F -frames:v 1 -f null -` at the same positions in the same run, timed
// from its start to its exit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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
    // The engine reports the time of the frame it wrote: within a frame of the cursor.
    if (target >= 0 && std::abs(position - target) <= 34) shown = true;
  }
  int target = -1;
  bool shown = false;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Far enough apart that no frame is shown twice; never a key frame on purpose.
std::vector<int> Positions() {
  std::vector<int> at;
  for (int i = 0, ms = 1733; i < 24; ++i, ms = (ms + 23417) % 59000) at.push_back(ms);
  return at;
}

void BM_RulerMoveToFrameShown1080p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchUseTemporaryUserFolders("/tmp/preview_seek_bench_XXXXXX");
  platform::ui::test::EnsureGuiApplication();
  BenchIndexedMovie movie(60);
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
  pane.OpenClip(clip->handle, true);
  for (int waited = 0; waited < 20000 && !pane.GetEngine().AreSourcesOpen(); ++waited) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  movie.ReadIntoPageCache();

  const std::vector<int> positions = Positions();
  std::vector<double> ours, calls;
  size_t next = 0;
  for (auto _ : state) {
    const int at = positions[next++ % positions.size()];
    pane.shown = false;
    pane.target = at;
    Clock::time_point start = Clock::now();
    pane.GetRuler().SetPositionNoNotify(at, false);
    pane.tlnPositionChanged(0);
    calls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    for (Clock::time_point give = start + std::chrono::seconds(5); !pane.shown && Clock::now() < give;) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    ours.push_back(ms);
    pane.target = -1;
  }
  pane.CloseClipAndWait();
  pane.Destroy();

  std::vector<double> theirs;
  for (int at : positions) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", at / 1000.0);
    Clock::time_point start = Clock::now();
    benchtools::RunWithErrorFile(
        {"ffmpeg", "-nostdin", "-ss", seconds, "-i", movie.MoviePath(), "-frames:v", "1", "-f", "null", "-"},
        movie.ErrorsPath());
    theirs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["median_ms"] = Percentile(ours, 0.5);
  state.counters["p95_ms"] = Percentile(ours, 0.95);
  // The pane's own share: the call itself (ruler, displays, the request to the engine).
  state.counters["pane_call_median_ms"] = Percentile(calls, 0.5);
  state.counters["ffmpeg_median_ms"] = Percentile(theirs, 0.5);
  state.counters["ratio_to_ffmpeg"] = Percentile(ours, 0.5) / std::max(0.001, Percentile(theirs, 0.5));
}
BENCHMARK(BM_RulerMoveToFrameShown1080p)->Iterations(48)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The effects browser: opening the transitions browser (its lists filled, sized and laid
// out) with the picture cache warm (goal: under 40 ms) and cold, every picture loaded again
// (goal: under 200 ms); and the cross fade's hover preview made and its 30 frames rendered
// at the preview pictures' size (goal: each frame under the animator's 20 ms step, the whole
// within twice ffmpeg's xfade of the same pictures, timed in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bench_window.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effects_popup_window.h"
#include "ui/image_resource_cache.h"

namespace {

using Clock = std::chrono::steady_clock;
using W = QMEffectsPopupWindow;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void OpenTransitionsBrowser(benchmark::State& state, bool cold) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow parent;
  if (!parent.Open(1200, 900)) return state.SkipWithError("no window");
  QMImageResourceCacheListLoadResource(635);
  double longest = 0, total = 0;
  long openings = 0;
  int items = 0;
  for (auto _ : state) {
    if (cold) QMImageResourceCacheListClear();
    W browser(nullptr, W::kTransitions, 1);
    browser.SetMaximumTransitionDuration(4000);
    browser.SetTransitionDuration(1000);
    const auto start = Clock::now();
    if (!browser.PopupOpen(parent, 0, 10, 10, false)) return state.SkipWithError("the browser did not open");
    const double ms = Ms(start);
    longest = std::max(longest, ms);
    total += ms;
    ++openings;
    items = browser.ISLGetCount(W::kTransitionList);
    browser.PopupClose(false);
    platform::ui::test::RunPendingEvents();
  }
  parent.DestroyCommon();
  if (items != 44) return state.SkipWithError("the pictures are missing");
  state.counters["ms_per_opening"] = openings > 0 ? total / double(openings) : 0;
  state.counters["longest_ms"] = longest;
}

void BM_TransitionsBrowserOpensWithWarmPictures(benchmark::State& state) { OpenTransitionsBrowser(state, false); }
BENCHMARK(BM_TransitionsBrowserOpensWithWarmPictures)->Unit(benchmark::kMillisecond);

void BM_TransitionsBrowserOpensWithColdPictures(benchmark::State& state) { OpenTransitionsBrowser(state, true); }
BENCHMARK(BM_TransitionsBrowserOpensWithColdPictures)->Unit(benchmark::kMillisecond);

// ffmpeg's wall-clock time for the same cross fade of the same pictures: 30 frames a
// second for one second.
double FfmpegCrossFadeMs(const W& browser) {
  const std::string command = std::string("ffmpeg -v error -nostdin -threads 1 -framerate 30 -loop 1 -t 1 -i '") +
                              browser.GetPreviewPicturePath(1) + "' -framerate 30 -loop 1 -t 1 -i '" +
                              browser.GetPreviewPicturePath(0) +
                              "' -filter_complex xfade=transition=fade:duration=1:offset=0 -f null - >/dev/null 2>&1";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return Ms(start);
}

void BM_CrossFadePreviewMadeAndRendered(benchmark::State& state) {
  W browser(nullptr, W::kTransitions, 1);
  double longestFrame = 0, total = 0;
  long runs = 0, frames = 0;
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    const auto start = Clock::now();
    LVideoSource preview = browser.CreateTransitionPreviewSource(2);
    if (preview.Error()) return state.SkipWithError("no preview (the pictures are missing)");
    LVideoFrame frame;
    for (;;) {
      const auto frameStart = Clock::now();
      if (!preview.ReadFrame(process, frame, 5000)) break;
      longestFrame = std::max(longestFrame, Ms(frameStart));
      ++frames;
    }
    total += Ms(start);
    ++runs;
  }
  const double ffmpeg = FfmpegCrossFadeMs(browser);
  const double ours = runs > 0 ? total / double(runs) : 0;
  state.counters["frames_per_run"] = runs > 0 ? double(frames) / double(runs) : 0;
  state.counters["longest_frame_ms"] = longestFrame;
  state.counters["ms_per_run"] = ours;
  state.counters["ffmpeg_ms"] = ffmpeg;
  state.counters["times_ffmpeg"] = ffmpeg > 0 ? ours / ffmpeg : 0;
}
BENCHMARK(BM_CrossFadePreviewMadeAndRendered)->Unit(benchmark::kMillisecond);

}  // namespace

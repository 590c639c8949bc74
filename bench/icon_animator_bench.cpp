// The list icon animator playing a 1280 x 720 H.264 preview in an image-list item for 10 s on
// its own timer: the longest timer step (goal: under 2 ms) and the mean one, beside the mean
// time of one ReadFrame of the same source in the same run, which no step may contain. The
// 4 s preview goes round twice meanwhile. On a busy machine a step can be taken off the
// processor midway, which lengthens it without it waiting for anything: the longest step in
// the main thread's own processor time and the steps that gave up the processor themselves
// (waited on a lock or an event) tell the two apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_painter.h"
#include "llib/unix/process_interface_void.h"
#include "ui/list_view_icon_animator.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kList = 70;

// Counts the seeks that reach the preview: one at the end of every pass, on the worker.
class SeekCounter : public LVideoProcessSourceBase {
public:
  SeekCounter(const LVideoSource& input, std::atomic<int>& seeks) : LVideoProcessSourceBase(input), seeks_(seeks) {}
  bool Seek(int target) override {
    ++seeks_;
    return LVideoProcessSourceBase::Seek(target);
  }

private:
  std::atomic<int>& seeks_;
};

double ThreadProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long ThreadWaits() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

class TimedAnimator : public QMListViewIconAnimator {
public:
  void tmntfTimer() override {
    const long waits = ThreadWaits();
    const double processor = ThreadProcessorMs();
    const auto start = Clock::now();
    QMListViewIconAnimator::tmntfTimer();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    longestProcessorMs = std::max(longestProcessorMs, ThreadProcessorMs() - processor);
    if (ThreadWaits() != waits) ++stepsThatWaited;
    longestMs = std::max(longestMs, ms);
    totalMs += ms;
    ++steps;
  }
  std::atomic<int> seeks{0};
  double longestMs = 0, totalMs = 0, longestProcessorMs = 0;
  int steps = 0, stepsThatWaited = 0;
};

void BM_AnimatorStepsOver10sOf720p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  BenchUseTemporaryUserFolders("/tmp/icon_animator_bench_XXXXXX");
  platform::ui::test::EnsureGuiApplication();
  const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/";
  const std::string movie = folder + "preview.mp4";
  if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "testsrc2=size=1280x720:rate=25:duration=4", "-c:v", "libx264", "-preset",
                                    "veryfast", "-pix_fmt", "yuv420p", "-g", "25", movie},
                                   folder + "ffmpeg.txt") != 0) {
    state.SkipWithError("ffmpeg could not make the preview");
    return;
  }
  std::filesystem::create_directories(folder + "cache");
  QMCacheManager cache((folder + "cache").c_str(), (folder + "cache.cmdt").c_str());
  QMPlaybackSourceFile file(cache, movie.c_str(), QMPlaybackSourceFileFlags());
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 1280, 720), 25.0);

  // The same source read straight through, as the worker reads it.
  double readMs = 0;
  int reads = 0;
  {
    LVideoSource direct = file.OpenSource(format);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    if (!direct.ReadFrame(process, frame, kLWaitForever)) {  // the decoder opens here
      state.SkipWithError("the preview does not read");
      return;
    }
    const auto start = Clock::now();
    while (direct.ReadFrame(process, frame, kLWaitForever)) ++reads;
    readMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / std::max(1, reads);
  }

  BenchWindow window;
  if (!window.Open(400, 300)) {
    state.SkipWithError("no window");
    return;
  }
  window.AddImageSelectionList(kList, 10, 10, 380, 280);
  window.ISLInit(kList, nullptr, 0, 0);
  LGuiImage picture;
  { LImagePainter painter(picture, 112, 63); }
  for (int i = 0; i < 6; ++i) window.ISLAddWithBitmap(kList, "Effect", picture, uint32_t(i), 112, 63, -1);

  TimedAnimator animator;
  animator.ListViewIconAnimatorInit(window, kList);
  for (auto _ : state) {
    LVideoSource preview(new SeekCounter(file.OpenSource(format), animator.seeks));
    animator.ListViewIconAnimateStart(2, preview);
    preview.Close();
    const auto start = Clock::now();
    platform::ui::test::RunMainLoopUntil([&] { return Clock::now() - start >= std::chrono::seconds(10); }, 11000);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!animator.IsAnimating()) state.SkipWithError("the animation stopped");
    animator.ListViewIconAnimateStop();
  }
  animator.ListViewIconAnimatorDestroy(window);
  window.DestroyCommon();
  state.counters["longest_step_ms"] = animator.longestMs;
  state.counters["longest_step_processor_ms"] = animator.longestProcessorMs;
  state.counters["steps_that_waited"] = animator.stepsThatWaited;
  state.counters["passes"] = animator.seeks.load() + 1;
  state.counters["mean_step_ms"] = animator.totalMs / std::max(1, animator.steps);
  state.counters["steps"] = animator.steps;
  state.counters["mean_read_frame_ms"] = readMs;
}
BENCHMARK(BM_AnimatorStepsOver10sOf720p)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

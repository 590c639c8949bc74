// What a preview does before its first frame: build a clip source (which copies the whole
// project) and clone it for the playback thread, on a project of 2,000 clips (goal: each
// under 20 ms; ProjectCopy shows how much of that is the copy), and hand a request to the
// playback thread through its queue (goal: median push-to-pop under 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/holiday_project.h"
#include "engine/engine_source_services.h"
#include "engine/playback_source_clip.h"
#include "llib/unix/thread.h"
#include "ui/playback_video_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

const QMClip& MiddleClip(const QMProject& project) {
  const QMClip* clip = project.GetCurrentData()->clips.GetFirst();
  for (int i = 0; i < bench_project::kClips / 2 && clip->next; ++i) clip = static_cast<const QMClip*>(clip->next);
  return *clip;
}

void ProjectCopy(benchmark::State& state) {
  QMProject project;
  bench_project::FillProject(project);
  for (auto _ : state) {
    QMProject copy;
    copy.CopyFrom(project);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(ProjectCopy)->Unit(benchmark::kMillisecond);

void BuildClipSource(benchmark::State& state) {
  QMProject project;
  bench_project::FillProject(project);
  QMEngineSourceServices engine;  // no render cache: nothing to queue
  const QMClip& clip = MiddleClip(project);
  for (auto _ : state) {
    QMPlaybackSourceClip source(clip, project, engine, nullptr);
    benchmark::DoNotOptimize(source);
  }
}
BENCHMARK(BuildClipSource)->Unit(benchmark::kMillisecond);

void CloneClipSource(benchmark::State& state) {
  QMProject project;
  bench_project::FillProject(project);
  QMEngineSourceServices engine;
  QMPlaybackSourceClip source(MiddleClip(project), project, engine, nullptr);
  for (auto _ : state) {
    auto clone = source.Clone();
    benchmark::DoNotOptimize(clone);
  }
}
BENCHMARK(CloneClipSource)->Unit(benchmark::kMillisecond);

// The playback thread waits in Pop; each iteration pushes one seek and waits until the
// thread has it. The counters give the median and 99th percentile of push to pop.
class Popper : public LThread {
public:
  explicit Popper(QMPlaybackVideoQueue& queue) : queue_(queue) {}
  ~Popper() override { StopThreadNow(); }
  std::atomic<int64_t> poppedAt{0};
  std::atomic<int> popped{0};

private:
  void ThreadFunction() override {
    while (!IsToStop()) {
      if (auto request = queue_.Pop(*this)) {
        poppedAt = Clock::now().time_since_epoch().count();
        popped.fetch_add(1);
      }
    }
  }
  QMPlaybackVideoQueue& queue_;
};

void RequestPushToPop(benchmark::State& state) {
  QMPlaybackVideoQueue queue;
  Popper thread(queue);
  thread.Start(40);
  std::vector<double> micros;
  for (auto _ : state) {
    const int before = thread.popped.load();
    const int64_t pushed = Clock::now().time_since_epoch().count();
    queue.PushUnique(std::make_unique<QMPlaybackVideoRequestSeek>(int(micros.size())));
    while (thread.popped.load() == before) std::this_thread::yield();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::duration(thread.poppedAt.load() - pushed)).count());
  }
  thread.StopThreadSoon();
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  }
}
BENCHMARK(RequestPushToPop)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The read-ahead thread in front of a source: what its worker costs while its ring of 5
// frames is full and nobody reads (processor time of the whole process per second, as a
// percentage of one core; the goal is under 1 %), and a 1080p BGRA frame passed through
// it beside the same frame read from the source directly.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "llib/media/thread_video_source.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Endless 25 fps frames, each a fresh heap copy of one picture, as a decoder with a
// copying stage after it gives them.
class PictureSource : public LVideoSourceBase {
public:
  PictureSource(int width, int height, std::atomic<int>* reads) : reads_(reads) {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0);
    picture_.AllocateNewBuffer(format.imageFormat);
    std::memset(picture_.GetData(), 0x5A, picture_.GetFormat().CalculateBufferSize());
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.SetFrame(format.imageFormat, position);
    if (!frame.IsValid()) return false;
    LImageBufferCopy(frame.image, picture_);
    position += 40;
    if (reads_) ++*reads_;
    return true;
  }
  bool Seek(int target) override {
    position = target;
    return true;
  }
  bool IsEnd() override { return false; }

private:
  LImageBuffer picture_;
  std::atomic<int>* reads_;
};

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_ReadAheadIdleWithAFullRing(benchmark::State& state) {
  std::atomic<int> reads{0};
  LVideoSource ahead =
      LThreadVideoSource::OpenSource(LVideoSource(new PictureSource(64, 36, &reads)), 5);
  auto* base = static_cast<LThreadVideoSourceBase*>(ahead.Get());
  base->StartBuffering();
  while (reads.load() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  double busy = 0, wall = 0;
  for (auto _ : state) {
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    busy += ProcessSeconds() - cpu;
    wall += seconds;
    state.SetIterationTime(seconds);
  }
  if (reads.load() != 5) state.SkipWithError("the worker read past its full ring");
  state.counters["cpu_percent_of_one_core"] = 100 * busy / wall;
}
BENCHMARK(BM_ReadAheadIdleWithAFullRing)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_FrameThroughReadAhead(benchmark::State& state, bool ahead) {
  LVideoSource source(new PictureSource(1920, 1080, nullptr));
  if (ahead) source = LThreadVideoSource::OpenSource(source, 5);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    if (!source.ReadFrame(process, frame, kLWaitForever)) return state.SkipWithError("no frame");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
}
BENCHMARK_CAPTURE(BM_FrameThroughReadAhead, Direct, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameThroughReadAhead, ThroughTheWorker, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

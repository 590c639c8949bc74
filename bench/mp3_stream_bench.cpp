// Finding one's way in a long MP3 file: a 1-hour 44.1 kHz stereo file of about
// 192 kbit/s at a variable bit rate (made once by sox and lame in TMPDIR), opened and
// walked to its end (every frame's header read and its position recorded), and 100
// random repositions in it, each the file part of a seek: from the nearest known frame
// to 23 frames before the target, then over those 23 to the target. The median and worst
// reposition are reported (goal: under 20 ms each), the first ones landing on frames the
// table does not know yet.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "llib/media/mp3_stream.h"

namespace {

const std::string& LongFile() {
  static const std::string path = [] {
    std::string p = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qm_mp3_bench_1h.mp3";
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || st.st_size < 50'000'000) {
      std::string command = "sox -n -r 44100 -c 2 -b 16 -t wav - synth 3600 pinknoise tremolo 0.2 60 2>/dev/null"
                            " | lame --quiet --abr 192 - '" + p + "'";
      if (std::system(command.c_str()) != 0) abort();
    }
    return p;
  }();
  return path;
}

void BM_OpenAndWalk(benchmark::State& state) {
  const std::string& path = LongFile();
  int64_t frames = 0;
  for (auto _ : state) {
    LMP3Stream stream;
    if (stream.Open(path.c_str(), true, true) != 0) state.SkipWithError("open failed");
    frames = stream.GetFrameCount();
  }
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_OpenAndWalk)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RandomRepositions(benchmark::State& state) {
  const std::string& path = LongFile();
  std::vector<double> ms;
  for (auto _ : state) {
    LMP3Stream stream;
    if (stream.Open(path.c_str(), false, true) != 0) state.SkipWithError("open failed");
    std::mt19937 random(11);
    const int64_t count = stream.GetFrameCount();
    ms.clear();
    for (int i = 0; i < 100; ++i) {
      const int64_t target = int64_t(random() % uint64_t(count));
      auto start = std::chrono::steady_clock::now();
      stream.MoveToFrame(std::max<int64_t>(target - 23, 0));
      while (stream.GetFrameIndex() < target && stream.SkipFrame()) {
      }
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_RandomRepositions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Decoding a 10-minute 44.1 kHz stereo MP3 at 320 kbit/s (pink noise with a slow tremolo,
// made once by sox and lame in TMPDIR) through our MP3 source on one core, with the
// vector paths and with the scalar ones, beside `mpg123 -t` and `ffmpeg -threads 1 -i F
// -f null -` decoding the same file in the same run. The goal: within 1.5 times of
// mpg123. On a shared machine wall times swing with the load, so the ratios are of
// processor seconds ("vsMpg123", "vsFFmpeg": ours on the decoding thread against the
// programs' own), the wall times beside them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/gen/cpu_features.h"
#include "llib/media/mp3_source.h"

namespace {

std::string TempFolder() { return getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp"; }

const std::string& LongFile() {
  static const std::string path = [] {
    std::string mp3 = TempFolder() + "/qm_mp3_decode_bench_10min_320.mp3";
    struct stat st;
    if (stat(mp3.c_str(), &st) == 0 && st.st_size > 20'000'000) return mp3;
    std::string wav = TempFolder() + "/qm_mp3_decode_bench.wav", log = TempFolder() + "/qm_mp3_decode_bench.log";
    bool made = benchtools::RunWithErrorFile({"sox", "-R", "-n", "-r", "44100", "-b", "16", "-c", "2", wav, "synth",
                                              "600", "pinknoise", "tremolo", "0.3", "40", "gain", "-6"},
                                             log) == 0 &&
                benchtools::RunWithErrorFile({"lame", "--quiet", "-b", "320", wav, mp3}, log) == 0;
    std::remove(wav.c_str());
    return made ? mp3 : std::string();
  }();
  return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ThreadProcessorSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor seconds of the children that have ended.
double ChildrenProcessorSeconds() {
  rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Our whole decode of the file; false when it did not open.
bool DecodeOurs(const std::string& path, int64_t& frames) {
  LMP3Source source(path.c_str(), false, true);
  if (source.GetErrorCode() != 0) return false;
  std::vector<int> buffer(8192 * 2);
  frames = 0;
  for (int64_t left = source.GetEndSample(); left > 0; left -= 8192) {
    source.Read(buffer.data(), 8192);
    frames += 8192;
  }
  benchmark::DoNotOptimize(buffer.data());
  return true;
}

void Decode(benchmark::State& state, bool vectors) {
  const std::string& path = LongFile();
  if (path.empty()) return state.SkipWithError("the file could not be made");
  const bool sse = gbOptCPUSupportSSE, sse2 = gbOptCPUSupportSSE2;
  double ours = 0, mpg123 = 0, ffmpeg = 0, oursCpu = 0, mpg123Cpu = 0, ffmpegCpu = 0;
  int64_t frames = 0;
  const std::string log = TempFolder() + "/qm_mp3_decode_bench_peer.log";
  for (auto _ : state) {
    gbOptCPUSupportSSE = vectors && sse;
    gbOptCPUSupportSSE2 = vectors && sse2;
    auto start = std::chrono::steady_clock::now();
    double cpu = ThreadProcessorSeconds();
    bool opened = DecodeOurs(path, frames);
    const double seconds = Seconds(start);
    oursCpu += ThreadProcessorSeconds() - cpu;
    gbOptCPUSupportSSE = sse;
    gbOptCPUSupportSSE2 = sse2;
    if (!opened) return state.SkipWithError("our source did not open the file");
    state.SetIterationTime(seconds);
    ours += seconds;
    start = std::chrono::steady_clock::now();
    cpu = ChildrenProcessorSeconds();
    if (benchtools::RunWithErrorFile({"mpg123", "-q", "-t", path}, log) != 0) return state.SkipWithError("mpg123 failed");
    mpg123 += Seconds(start);
    mpg123Cpu += ChildrenProcessorSeconds() - cpu;
    cpu = ChildrenProcessorSeconds();
    const double peer = benchtools::FFmpegBenchmarkSeconds({"-threads", "1", "-i", path, "-f", "null", "-"}, log);
    if (peer <= 0) return state.SkipWithError("ffmpeg failed");
    ffmpeg += peer;
    ffmpegCpu += ChildrenProcessorSeconds() - cpu;
  }
  const double n = double(state.iterations());
  state.counters["realTimes"] = double(frames) / 44100 / (oursCpu / n);
  state.counters["cpuSeconds"] = oursCpu / n;
  state.counters["mpg123CpuSeconds"] = mpg123Cpu / n;
  state.counters["ffmpegCpuSeconds"] = ffmpegCpu / n;
  state.counters["mpg123Seconds"] = mpg123 / n;
  state.counters["ffmpegSeconds"] = ffmpeg / n;
  state.counters["vsMpg123"] = oursCpu / mpg123Cpu;
  state.counters["vsFFmpeg"] = oursCpu / ffmpegCpu;
}

void BM_DecodeTenMinutes320(benchmark::State& state) { Decode(state, true); }
void BM_DecodeTenMinutes320Scalar(benchmark::State& state) { Decode(state, false); }

BENCHMARK(BM_DecodeTenMinutes320)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DecodeTenMinutes320Scalar)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

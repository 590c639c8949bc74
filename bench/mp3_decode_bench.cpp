// Decoding a 10-minute 44.1 kHz stereo MP3 at 320 kbit/s (pink noise with a slow tremolo,
// made once by sox and lame in TMPDIR) through our MP3 source on one core, with the
// vector paths and with the scalar ones, beside `mpg123 -t` and `ffmpeg -i F -f null -`
// decoding the same file in the same run. The goal: within 1.5 times of mpg123 (the
// "vsMpg123" counter, of summed wall times over the iterations).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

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
  double ours = 0, mpg123 = 0, ffmpeg = 0;
  int64_t frames = 0;
  const std::string log = TempFolder() + "/qm_mp3_decode_bench_peer.log";
  for (auto _ : state) {
    gbOptCPUSupportSSE = vectors && sse;
    gbOptCPUSupportSSE2 = vectors && sse2;
    auto start = std::chrono::steady_clock::now();
    bool opened = DecodeOurs(path, frames);
    const double seconds = Seconds(start);
    gbOptCPUSupportSSE = sse;
    gbOptCPUSupportSSE2 = sse2;
    if (!opened) return state.SkipWithError("our source did not open the file");
    state.SetIterationTime(seconds);
    ours += seconds;
    start = std::chrono::steady_clock::now();
    if (benchtools::RunWithErrorFile({"mpg123", "-q", "-t", path}, log) != 0) return state.SkipWithError("mpg123 failed");
    mpg123 += Seconds(start);
    const double peer = benchtools::FFmpegBenchmarkSeconds({"-threads", "1", "-i", path, "-f", "null", "-"}, log);
    if (peer <= 0) return state.SkipWithError("ffmpeg failed");
    ffmpeg += peer;
  }
  const double n = double(state.iterations());
  state.counters["realTimes"] = double(frames) / 44100 / (ours / n);
  state.counters["mpg123Seconds"] = mpg123 / n;
  state.counters["ffmpegSeconds"] = ffmpeg / n;
  state.counters["vsMpg123"] = ours / mpg123;
  state.counters["vsFFmpeg"] = ours / ffmpeg;
}

void BM_DecodeTenMinutes320(benchmark::State& state) { Decode(state, true); }
void BM_DecodeTenMinutes320Scalar(benchmark::State& state) { Decode(state, false); }

BENCHMARK(BM_DecodeTenMinutes320)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DecodeTenMinutes320Scalar)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

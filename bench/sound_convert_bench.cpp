// Sample-rate conversion: stereo 44.1 to 48 kHz through the pulling converter on one
// core, from memory and from a five-minute WAVE file, beside the whole run of
// `ffmpeg -i F -af aresample=48000 -f null -` on the same file in the same run; and the
// time to design the filter table for 44,100 to 47,999 Hz (an exact ratio of 6,857
// phases, and the approximate one of at most 255). "xRealTime" is how many times faster
// than 48 kHz plays; the goals are at least 100 and at most three times ffmpeg's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "llib/media/convert_rate.h"
#include "llib/media/wave_file.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

constexpr int kFrames = 8192;
constexpr int kSeconds = 300;

// Plays one block of music-like stereo over and over, without end.
class LoopSource : public LSoundSourceBase {
public:
  LoopSource() : LSoundSourceBase(44100, 2, kLSoundMaxSample16), block(2 * kFrames) {
    for (int i = 0; i < 2 * kFrames; ++i) {
      double t = i / 2 / 44100.0;
      block[size_t(i)] = int(300000 * (0.6 * std::sin(2 * M_PI * 440 * t) +
                                       0.4 * std::sin(2 * M_PI * 1234.5 * t + i % 2)));
    }
  }
  void Read(int* buffer, int frames) override {
    for (int f = 0; f < frames; ++f, ++position) {
      size_t at = size_t(position % kFrames) * 2;
      buffer[2 * f] = block[at];
      buffer[2 * f + 1] = block[at + 1];
    }
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return INT64_MAX; }
  void Seek(int64_t frame) override { position = frame; }

private:
  std::vector<int> block;
  int64_t position = 0;
};

void Report(benchmark::State& state, int64_t outputFrames) {
  state.counters["frames/s"] =
      benchmark::Counter(double(outputFrames), benchmark::Counter::kIsRate);
  state.counters["xRealTime"] =
      benchmark::Counter(double(outputFrames) / 48000.0, benchmark::Counter::kIsRate);
}

void BM_ConvertRateFromMemory(benchmark::State& state) {
  LSoundSource input(new LoopSource);
  LSoundSource converted = LSPConvertRate(48000, false).OpenSource(input);
  std::vector<int> out(2 * kFrames);
  for (auto _ : state) {
    converted.Read(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, int64_t(state.iterations()) * kFrames);
}
BENCHMARK(BM_ConvertRateFromMemory);

// Five minutes of a 16-bit stereo tone at 44.1 kHz, made by ffmpeg in a private folder.
class ToneFile {
public:
  ToneFile() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    path_ = folder_ + "/tone44100.wav";
    std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(kSeconds);
    const char* argv[] = {"ffmpeg", "-nostdin", "-y",        "-v",          "error",
                          "-f",     "lavfi",    "-i",        tone.c_str(),  "-ac",
                          "2",      "-c:a",     "pcm_s16le", path_.c_str(), nullptr};
    ok_ = RunCommandLineProcess(argv);
  }
  ~ToneFile() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

private:
  std::string folder_, path_;
  bool ok_ = false;
};

const ToneFile& TheFile() {
  static ToneFile file;
  return file;
}

double gOurSeconds = 0;  // per run of the whole file, for the comparison with ffmpeg

void BM_ConvertRateWaveFile(benchmark::State& state) {
  if (!TheFile().ok()) return state.SkipWithError("ffmpeg could not make the file");
  std::vector<int> out(2 * kFrames);
  int64_t frames = 0;
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LSoundSource file = LWaveFile::OpenSource(TheFile().path().c_str());
    LSoundSource converted = LSPConvertRate(48000, false).OpenSource(file);
    int64_t end = converted.GetEndSample();
    for (int64_t done = 0; done < end; done += kFrames) {
      converted.Read(out.data(), int(std::min<int64_t>(kFrames, end - done)));
      benchmark::DoNotOptimize(out.data());
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    frames += end;
  }
  gOurSeconds = total / double(state.iterations());
  Report(state, frames);
}
BENCHMARK(BM_ConvertRateWaveFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The whole command, start-up included, as a user would time it.
void BM_FFmpegAresampleWaveFile(benchmark::State& state) {
  if (!TheFile().ok()) return state.SkipWithError("ffmpeg could not make the file");
  const char* argv[] = {"ffmpeg", "-nostdin",        "-v", "error", "-i", TheFile().path().c_str(),
                        "-af",    "aresample=48000", "-f", "null",  "-",  nullptr};
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!RunCommandLineProcess(argv)) return state.SkipWithError("ffmpeg failed");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  Report(state, int64_t(state.iterations()) * 48000 * kSeconds);
  if (gOurSeconds > 0)
    state.counters["oursOverFFmpeg"] = gOurSeconds / (total / double(state.iterations()));
}
BENCHMARK(BM_FFmpegAresampleWaveFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_DesignTable44100To47999(benchmark::State& state) {
  bool approximate = state.range(0) != 0;
  for (auto _ : state) {
    LConvertRateBase design(44100, 47999, 63, false, approximate);
    benchmark::DoNotOptimize(design.GetCoefficients());
    state.counters["phases"] = design.GetPhases();
  }
}
BENCHMARK(BM_DesignTable44100To47999)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

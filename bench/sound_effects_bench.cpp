// The sound effect stages on ten minutes of stereo 48 kHz sound read from a WAVE file in
// pieces of 8,192 frames on one thread: each as a multiple of real time ("xRealTime", the
// goal at least 200) and beside ffmpeg's aecho, highpass and acompressor on the same file
// to -f null in the same run ("vsFFmpeg", ours over theirs: the goal at most 2). The read
// of the file alone is "readSeconds".
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"

namespace {

constexpr int kSeconds = 600, kRate = 48000, kPiece = 8192;

class LongFile {
public:
  LongFile() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    // Speech-like loudness changes for the compressor: a tone whose level swings 30 dB.
    std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
        "aevalsrc=0.5*sin(2*PI*440*t)*pow(10\\,-1.5*(1+sin(2*PI*0.3*t)))|0.4*sin(2*PI*660*t):s=48000:d=" +
            std::to_string(kSeconds),
        "-c:a", "pcm_s16le", path()};
    ok_ = benchtools::RunWithErrorFile(args, folder_ + "/make.log") == 0;
  }
  ~LongFile() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  std::string path() const { return folder_ + "/long.wav"; }
  std::string log() const { return folder_ + "/peer.log"; }

private:
  std::string folder_;
  bool ok_ = false;
};

LongFile& TheFile() {
  static LongFile file;
  return file;
}

double ReadThrough(const std::function<LSoundSource(LSoundSource&)>& stage) {
  LSoundSource input = LWaveFile::OpenSource(TheFile().path().c_str());
  LSoundSource source = stage(input);
  std::vector<int> buffer(size_t(kPiece) * 2);
  auto start = std::chrono::steady_clock::now();
  for (int64_t left = int64_t(kSeconds) * kRate; left > 0; left -= kPiece) {
    source.Read(buffer.data(), kPiece);
    benchmark::DoNotOptimize(buffer.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, const std::function<LSoundSource(LSoundSource&)>& stage, const char* filter) {
  if (!TheFile().ok()) {
    state.SkipWithError("the file could not be made");
    return;
  }
  double ours = 0;
  for (auto _ : state) ours = ReadThrough(stage);
  state.counters["xRealTime"] = kSeconds / ours;
  state.counters["readSeconds"] = ReadThrough([](LSoundSource& in) { return in; });
  if (filter) {
    double ffmpeg = benchtools::FFmpegBenchmarkSeconds(
        {"-threads", "1", "-filter_threads", "1", "-i", TheFile().path(), "-af", filter, "-f", "null", "-"},
        TheFile().log());
    state.counters["ffmpegSeconds"] = ffmpeg;
    state.counters["vsFFmpeg"] = ffmpeg > 0 ? ours / ffmpeg : 0;
  }
}

void BM_Echo(benchmark::State& state) {
  Measure(state, [](LSoundSource& in) { return LSPEcho(50, LSoundTime(400)).OpenSource(in); },
          "aecho=1:1:400:0.5");
}
void BM_HighPass(benchmark::State& state) {
  Measure(state, [](LSoundSource& in) { return LSPHighPassIIR2(500).OpenSource(in); }, "highpass=f=500");
}
void BM_Compressor(benchmark::State& state) {
  Measure(state,
          [](LSoundSource& in) {
            return LSPDRCSimple(-20, LSPDRCSimple::GetRatioByIndex(2), LSoundTime(45), LSoundTime(500), 0)
                .OpenSource(in);
          },
          "acompressor=threshold=-20dB:ratio=2:attack=45:release=500");
}
void BM_Distortion(benchmark::State& state) {
  Measure(state, [](LSoundSource& in) { return LSPDistortion(0.6, -24, 100).OpenSource(in); }, nullptr);
}

BENCHMARK(BM_Echo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HighPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Compressor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Distortion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

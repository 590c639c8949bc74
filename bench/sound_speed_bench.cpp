// The speed change on a minute of stereo 48 kHz sound (chords of sines over quiet noise) read
// from a WAVE file in pieces of 8,192 frames on one thread, the whole output read: the phase
// vocoder at 0.5, 1 and 2 and the granular change at 10, each as a multiple of real time of
// the output it makes ("xRealTime", the goal for the vocoder at least 20) and beside ffmpeg's
// rubberband filter at the same tempo on the same file to -f null in the same run
// ("vsFFmpeg", our time over theirs: the goal at most 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/sound_phase_voc.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"

namespace {

constexpr int kSeconds = 60, kRate = 48000, kPiece = 8192;

class MusicFile {
public:
  MusicFile() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
        "aevalsrc=0.2*sin(2*PI*220*t)+0.15*sin(2*PI*277*t)+0.1*sin(2*PI*330*t*(1+0.01*sin(2*PI*0.5*t)))+0.02*(random(0)-0.5)"
        "|0.2*sin(2*PI*440*t)+0.1*sin(2*PI*554*t)+0.02*(random(1)-0.5):s=48000:d=" +
            std::to_string(kSeconds),
        "-c:a", "pcm_s16le", path()};
    ok_ = benchtools::RunWithErrorFile(args, folder_ + "/make.log") == 0;
  }
  ~MusicFile() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  std::string path() const { return folder_ + "/music.wav"; }
  std::string log() const { return folder_ + "/peer.log"; }

private:
  std::string folder_;
  bool ok_ = false;
};

MusicFile& TheFile() {
  static MusicFile file;
  return file;
}

// Seconds to read the whole output at the factor; outputSeconds gets its length.
double ReadThrough(double x, double& outputSeconds) {
  LSoundSource input = LWaveFile::OpenSource(TheFile().path().c_str());
  auto start = std::chrono::steady_clock::now();
  LSoundSource source = LSPPhaseVoc(x, true).OpenSource(input);
  const int64_t frames = source.GetEndSample();
  std::vector<int> buffer(size_t(kPiece) * 2);
  for (int64_t left = frames; left > 0; left -= kPiece) {
    source.Read(buffer.data(), int(left < kPiece ? left : kPiece));
    benchmark::DoNotOptimize(buffer.data());
  }
  outputSeconds = double(frames) / kRate;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Speed(benchmark::State& state) {
  if (!TheFile().ok()) {
    state.SkipWithError("the file could not be made");
    return;
  }
  const double x = double(state.range(0)) / 100;
  double ours = 0, output = 0;
  for (auto _ : state) ours = ReadThrough(x, output);
  state.counters["x"] = x;
  state.counters["xRealTime"] = output / ours;
  const double ffmpeg = benchtools::FFmpegBenchmarkSeconds(
      {"-threads", "1", "-filter_threads", "1", "-i", TheFile().path(), "-af", "rubberband=tempo=" + std::to_string(x),
       "-f", "null", "-"},
      TheFile().log());
  state.counters["ffmpegSeconds"] = ffmpeg;
  state.counters["vsFFmpeg"] = ffmpeg > 0 ? ours / ffmpeg : 0;
}

// Factors in hundredths: the vocoder at 0.5, 1 and 2, the granular change at 10.
BENCHMARK(BM_Speed)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

// The sound effect stages on ten minutes of stereo 48 kHz sound read from a WAVE file in
// pieces of 8,192 frames on one thread: each as a multiple of real time ("xRealTime", the
// goal at least 200; 100 for the reverb, chorus and flanger) and beside ffmpeg's aecho,
// highpass, acompressor, chorus and flanger on the same file to -f null in the same run
// ("vsFFmpeg", ours over theirs: the goal at most 2); the reverb beside sox's reverb to -n
// ("vsSox"). The read of the file alone is "readSeconds". The "Silence" runs feed one second
// of noise and then ten minutes of digital silence, where a decaying tail would turn into
// denormals ("vsMusic", the time over that on the file: the goal at most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_chorus.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"
#include "llib/media/sound_flanger.h"
#include "llib/media/sound_reverb.h"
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

// One second of loud noise, then silence.
class BurstThenSilence : public LSoundSourceBase {
public:
  BurstThenSilence() : LSoundSourceBase(kRate, 2, kLSoundMaxSample16) {}
  void Read(int* buffer, int frames) override {
    // Silence costs no more than reading the file does.
    if (position >= kRate) {
      std::fill(buffer, buffer + size_t(frames) * 2, 0);
      position += frames;
      return;
    }
    for (int f = 0; f < frames; ++f, ++position)
      for (int c = 0; c < 2; ++c) {
        seed = seed * 1103515245 + 12345;
        buffer[2 * f + c] = position < kRate ? int((seed >> 8) % 800000) - 400000 : 0;
      }
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return int64_t(kSeconds + 1) * kRate; }
  void Seek(int64_t frame) override { position = frame; }

private:
  int64_t position = 0;
  uint32_t seed = 1;
};

using Stage = std::function<LSoundSource(LSoundSource&)>;

double ReadThrough(const Stage& stage, bool silence = false) {
  LSoundSource input = silence ? LSoundSource(new BurstThenSilence)
                               : LWaveFile::OpenSource(TheFile().path().c_str());
  LSoundSource source = stage(input);
  if (silence) {
    std::vector<int> burst(size_t(kRate) * 2);
    source.Read(burst.data(), kRate);
  }
  std::vector<int> buffer(size_t(kPiece) * 2);
  auto start = std::chrono::steady_clock::now();
  for (int64_t left = int64_t(kSeconds) * kRate; left > 0; left -= kPiece) {
    source.Read(buffer.data(), kPiece);
    benchmark::DoNotOptimize(buffer.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, const Stage& stage, const char* filter) {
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

// sox's own reverb over the same file to nothing, timed from outside.
double SoxReverbSeconds() {
  auto start = std::chrono::steady_clock::now();
  const int status = benchtools::RunWithErrorFile(
      {"sox", TheFile().path(), "-n", "reverb", "50", "50", "100"}, TheFile().log());
  if (status != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Stage Reverb() {
  return [](LSoundSource& in) { return LSPReverb3(1000, 50, 0, 0).OpenSource(in); };
}
Stage Chorus() {
  return [](LSoundSource& in) { return LSPChorus(40, 0.5, 5, 80).OpenSource(in); };
}
Stage Flanger() {
  return [](LSoundSource& in) { return LSPFlanger(5, 5.0, 70, 100).OpenSource(in); };
}

void BM_Reverb(benchmark::State& state) {
  Measure(state, Reverb(), nullptr);
  if (!TheFile().ok()) return;
  const double sox = SoxReverbSeconds();
  state.counters["soxSeconds"] = sox;
  state.counters["vsSox"] = sox > 0 ? (kSeconds / state.counters["xRealTime"]) / sox : 0;
}
void BM_Chorus(benchmark::State& state) {
  // One voice of ffmpeg's chorus per copy: 38 to 42 ms at 0.375 and 0.625 Hz.
  Measure(state, Chorus(), "chorus=0.5:0.9:38|38:0.8|0.4:0.375|0.625:4|4");
}
void BM_Flanger(benchmark::State& state) {
  Measure(state, Flanger(), "flanger=delay=1.5:depth=7:regen=0:width=100:speed=5");
}

// The same stages after a burst, against their time on the file.
void Silence(benchmark::State& state, const Stage& stage) {
  if (!TheFile().ok()) {
    state.SkipWithError("the file could not be made");
    return;
  }
  double quiet = 0;
  for (auto _ : state) quiet = ReadThrough(stage, true);
  state.counters["xRealTime"] = kSeconds / quiet;
  state.counters["vsMusic"] = quiet / ReadThrough(stage);
}
void BM_ReverbSilence(benchmark::State& state) { Silence(state, Reverb()); }
void BM_ChorusSilence(benchmark::State& state) { Silence(state, Chorus()); }
void BM_FlangerSilence(benchmark::State& state) { Silence(state, Flanger()); }

BENCHMARK(BM_Echo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HighPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Compressor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Distortion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Reverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Chorus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Flanger)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReverbSilence)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ChorusSilence)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FlangerSilence)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

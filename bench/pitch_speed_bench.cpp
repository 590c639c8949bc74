// The pitch-following speed change at 1.5 over 10 minutes of stereo 48 kHz sound from a
// sox-made WAVE file, the whole output read in pieces of 8,192 frames on one thread, beside
// `sox in.wav out.wav speed 1.5` on the same file in the same run ("vsSox", our time over
// theirs: the goal at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/sound_pitch_speed.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"

namespace {

// At factor 1.5 the 600 s of input come out as about 400 s, 19,200,000 frames, so a run takes
// about 2,344 reads of kPiece frames.
constexpr int kSeconds = 600, kRate = 48000, kPiece = 8192;
constexpr double kFactor = 1.5;

class ToneFile {
public:
  // folder_ must be set before sox runs, since in() and the log path are built from it and the
  // destructor deletes by it, also after a failed sox. ok_ turns true only when sox exits with 0.
  ToneFile() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    ok_ = benchtools::RunWithErrorFile({"sox", "-D", "-r", std::to_string(kRate), "-c", "2", "-n", "-b", "16", in(),
                                        "synth", std::to_string(kSeconds), "sine", "220", "sine", "330", "vol", "0.5"},
                                       folder_ + "/make.log") == 0;
  }
  ~ToneFile() {
    // An empty folder_ means no temporary folder was got, so there is nothing to delete.
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  std::string in() const { return folder_ + "/in.wav"; }
  std::string out() const { return folder_ + "/out.wav"; }
  std::string log() const { return folder_ + "/sox.log"; }

private:
  std::string folder_;
  bool ok_ = false;
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PitchSpeed(benchmark::State& state) {
  ToneFile file;
  if (!file.ok()) {
    state.SkipWithError("sox could not make the file");
    return;
  }
  double ours = 0;
  int64_t frames = 0;
  // Two ints for each stereo frame: 16,384 for a full piece.
  std::vector<int> buffer(size_t(kPiece) * 2);
  for (auto _ : state) {
    LSoundSource input = LWaveFile::OpenSource(file.in().c_str());
    // The clock starts after the wave file is opened: building the speed source and reading it
    // through are timed, opening the input is not.
    const auto start = std::chrono::steady_clock::now();
    LSoundSource source = LSPPitchSpeed(kFactor, true).OpenSource(input);
    frames = source.GetEndSample();
    for (int64_t left = frames; left > 0; left -= kPiece) {
      // The last piece may be shorter than kPiece. Neither choice exceeds 8,192, so the cast to
      // int loses nothing.
      source.Read(buffer.data(), int(left < kPiece ? left : kPiece));
      benchmark::DoNotOptimize(buffer.data());
    }
    ours = Seconds(start);
  }
  // sox runs once, after the loop, so the benchmark's own time leaves it out. Its figure includes
  // starting the process and writing out.wav.
  const auto start = std::chrono::steady_clock::now();
  const bool soxOk = benchtools::RunWithErrorFile({"sox", file.in(), file.out(), "speed", "1.5"}, file.log()) == 0;
  // 0 marks a failed sox run, and vsSox then reports 0 instead of dividing by it.
  const double sox = soxOk ? Seconds(start) : 0;
  state.counters["outputSeconds"] = double(frames) / kRate;
  state.counters["oursSeconds"] = ours;
  state.counters["soxSeconds"] = sox;
  state.counters["vsSox"] = sox > 0 ? ours / sox : 0;
}
BENCHMARK(BM_PitchSpeed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

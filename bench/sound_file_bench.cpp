// Sound files of the decoded-sound cache: one hour of 16-bit stereo 48 kHz sound written
// through our WAVE sink and read through our WAVE source in 8192-frame requests from the
// page cache, beside `sox F -t s32 /dev/null` reading the same file in the same run, and
// a 1920-column wave profile of that hour from its peak file. "xRealTime" is how many
// times faster than the hour plays; the goals are 1000 for writing and reading (and a read
// no slower than sox's), and under 10 ms for the profile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "llib/media/sound_peaks_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_profile.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlock = 8192;
constexpr int64_t kFrames = int64_t(3600) * kRate;
constexpr double kSeconds = 3600.0;

// A block of music-like sound, written again and again.
const std::vector<int>& Block() {
  static std::vector<int> block = [] {
    std::vector<int> b(size_t(kBlock) * kChannels);
    for (int f = 0; f < kBlock; ++f) {
      double t = double(f) / kRate;
      b[size_t(f) * 2] =
          int(300000 * std::sin(2 * M_PI * 440 * t) * std::cos(2 * M_PI * 3 * t)) & ~15;
      b[size_t(f) * 2 + 1] = int(200000 * std::sin(2 * M_PI * 1234.5 * t + 1)) & ~15;
    }
    return b;
  }();
  return block;
}

void WriteHour(LSoundSinkBase& sink) {
  for (int64_t done = 0; done < kFrames; done += kBlock)
    sink.Write(Block().data(), int(std::min<int64_t>(kBlock, kFrames - done)));
}

// The hour and its peak file, made once in a private temporary folder.
class Files {
public:
  Files() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    wave_ = folder_ + "/hour.wav";
    peaks_ = folder_ + "/hour.grf";
    {
      LSoundSink sink = LWaveFile::OpenSinkPCM(wave_.c_str(), kRate, kChannels, 16);
      QMSoundPeaksSink peaks(kRate, kChannels, peaks_.c_str());
      for (int64_t done = 0; done < kFrames; done += kBlock) {
        int n = int(std::min<int64_t>(kBlock, kFrames - done));
        sink.Write(Block().data(), n);
        peaks.Write(Block().data(), n);
      }
      ok_ = !sink.IsFailed() && !peaks.IsFailed();
    }
  }
  ~Files() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& wave() const { return wave_; }
  const std::string& peaks() const { return peaks_; }
  const std::string& folder() const { return folder_; }

private:
  std::string folder_, wave_, peaks_;
  bool ok_ = false;
};

const Files& TheFiles() {
  static Files files;
  return files;
}

void ReportRealTime(benchmark::State& state) {
  state.counters["xRealTime"] =
      benchmark::Counter(kSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WaveSinkWriteHour(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no files");
  std::string path = files.folder() + "/written.wav";
  for (auto _ : state) {
    LSoundSink sink = LWaveFile::OpenSinkPCM(path.c_str(), kRate, kChannels, 16);
    WriteHour(*sink.Get());
    if (sink.IsFailed()) return state.SkipWithError("the sink failed");
  }
  ReportRealTime(state);
}
BENCHMARK(BM_WaveSinkWriteHour)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WaveSourceReadHour(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no files");
  std::vector<int> buffer(size_t(kBlock) * kChannels);
  for (auto _ : state) {
    LSoundSource source = LWaveFile::OpenSource(files.wave().c_str());
    if (source.GetEndSample() != kFrames) return state.SkipWithError("wrong length");
    for (int64_t done = 0; done < kFrames; done += kBlock) {
      source.Get()->Read(buffer.data(), kBlock);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  ReportRealTime(state);
}
BENCHMARK(BM_WaveSourceReadHour)->Unit(benchmark::kMillisecond)->Iterations(5);

// sox decoding the same file into 32-bit samples, its whole run timed from here.
void BM_SoxReadHour(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no files");
  const char* argv[] = {"sox", files.wave().c_str(), "-t", "s32", "/dev/null", nullptr};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!RunCommandLineProcess(argv)) return state.SkipWithError("sox failed");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportRealTime(state);
}
BENCHMARK(BM_SoxReadHour)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_ProfileOfHourFromPeakFile(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no files");
  LSoundSource source = LWaveFile::OpenSource(files.wave().c_str());
  std::vector<unsigned char> positive(1920), negative(1920);
  for (auto _ : state) {
    LWaveControl::GenerateWaveProfileGrf(source, positive.data(), negative.data(), 1920, 0, kFrames,
                                         files.peaks().c_str(), 0);
    benchmark::DoNotOptimize(positive.data());
  }
  if (positive[1000] == 0) state.SkipWithError("an empty profile");
}
BENCHMARK(BM_ProfileOfHourFromPeakFile)->Unit(benchmark::kMillisecond);

}  // namespace

// The opener of sound files on ten minutes of stereo sound: an ".ogg" decoded through
// oggdec and an ".avi" through the media libraries, each into the temporary WAVE file,
// beside `ffmpeg -i F -f wav out` on the same file in the same run (the goal: within
// 1.5 times of it, the "vsFFmpeg" counter), and the time to the first 8,192 frames of an
// ".m4a" opened on the opener's thread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/gen_source_open.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kSeconds = 600;

class Files {
public:
  Files() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    std::string tone = "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(kSeconds);
    std::string second = "sine=frequency=660:sample_rate=44100:duration=" + std::to_string(kSeconds);
    auto make = [&](const std::string& name, std::vector<std::string> codec) {
      std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", tone,
                                       "-f", "lavfi", "-i", second, "-filter_complex", "[0:a][1:a]amerge=inputs=2"};
      args.insert(args.end(), codec.begin(), codec.end());
      args.push_back(folder_ + "/" + name);
      return benchtools::RunWithErrorFile(args, folder_ + "/make.log") == 0;
    };
    ok_ = make("long.ogg", {"-c:a", "libvorbis"}) && make("long.avi", {"-c:a", "libmp3lame"}) &&
          make("long.m4a", {"-c:a", "aac"});
  }
  ~Files() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  std::string path(const char* name) const { return folder_ + "/" + name; }

private:
  std::string folder_;
  bool ok_ = false;
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Processor seconds of this process's threads and of its children that have ended.
double ProcessorSeconds(int who) {
  rusage usage;
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double AllProcessorSeconds() { return ProcessorSeconds(RUSAGE_SELF) + ProcessorSeconds(RUSAGE_CHILDREN); }

// Ours and the peer take turns in every iteration, so both see the same load; the ratio is
// of their summed times. The processor seconds count the decoder program's with ours.
void OpenIntoTemporaryWave(benchmark::State& state, const char* name) {
  Files& files = TheFiles();
  if (!files.ok()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  std::string path = files.path(name);
  double ours = 0, ffmpeg = 0, oursProcessor = 0, ffmpegProcessor = 0;
  for (auto _ : state) {
    double processor = AllProcessorSeconds();
    auto start = std::chrono::steady_clock::now();
    LProcessInterfaceVoid progress;
    LSoundSource source;
    LProcessResult result = LGenSourceOpenProcess(progress, source, path.c_str(), path.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    oursProcessor += AllProcessorSeconds() - processor;
    if (result != kLProcessCompleted) return state.SkipWithError("the opener failed");
    benchmark::DoNotOptimize(source.GetEndSample());
    source.Close();
    state.SetIterationTime(seconds);
    ours += seconds;
    processor = ProcessorSeconds(RUSAGE_CHILDREN);
    double peer = benchtools::FFmpegBenchmarkSeconds({"-y", "-i", path, "-f", "wav", files.path("peer.wav")},
                                                     files.path("peer.log"));
    ffmpegProcessor += ProcessorSeconds(RUSAGE_CHILDREN) - processor;
    if (peer <= 0) return state.SkipWithError("ffmpeg failed");
    ffmpeg += peer;
  }
  const double n = double(state.iterations());
  state.counters["ffmpegSeconds"] = ffmpeg / n;
  state.counters["vsFFmpeg"] = ours / ffmpeg;
  state.counters["cpuSeconds"] = oursProcessor / n;
  state.counters["ffmpegCpuSeconds"] = ffmpegProcessor / n;
}

void BM_OpenOggThroughOggdec(benchmark::State& state) { OpenIntoTemporaryWave(state, "long.ogg"); }
void BM_OpenAviThroughTheLibraries(benchmark::State& state) { OpenIntoTemporaryWave(state, "long.avi"); }

void BM_FirstFramesOfM4aOnTheOpeningThread(benchmark::State& state) {
  Files& files = TheFiles();
  if (!files.ok()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  std::string path = files.path("long.m4a");
  std::vector<int> buffer(8192 * 2);
  for (auto _ : state) {
    LProcessInterfaceVoid progress;
    LSoundSource source;
    if (LGenSourceOpenProcess(progress, source, path.c_str(), "") != kLProcessCompleted)
      state.SkipWithError("the opener failed");
    source.Read(buffer.data(), 8192);
    benchmark::DoNotOptimize(buffer.data());
  }
}

BENCHMARK(BM_OpenOggThroughOggdec)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_OpenAviThroughTheLibraries)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FirstFramesOfM4aOnTheOpeningThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Decoding media files through our video source: frames per second of a 1080p H.264
// file beside `ffmpeg -benchmark -threads N -i F -f null -` on the same file and
// thread count, and the latency of random seeks (seek, then read the landing
// frame) in a file with five-second key-frame intervals. The files are made with
// ffmpeg once, in a private temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kFrames = 250;  // 10 s at 25 fps
constexpr auto& Run = benchtools::RunWithErrorFile;

class Files {
public:
  Files() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    movie_ = folder_ + "/movie1080.mp4";
    longGop_ = folder_ + "/longgop1080.mp4";
    std::string log = folder_ + "/make.log";
    std::string source = "testsrc2=size=1920x1080:rate=25:duration=10";
    bool made = Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset",
                     "veryfast", "-bf", "3", "-g", "50", "-pix_fmt", "yuv420p", movie_},
                    log) == 0 &&
                Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset",
                     "veryfast", "-bf", "3", "-g", "125", "-keyint_min", "125", "-x264-params", "scenecut=0",
                     "-pix_fmt", "yuv420p", longGop_},
                    log) == 0;
    ok_ = made;
  }
  ~Files() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& movie() const { return movie_; }
  const std::string& longGop() const { return longGop_; }
  const std::string& folder() const { return folder_; }

private:
  std::string folder_, movie_, longGop_;
  bool ok_ = false;
};

const Files& TheFiles() {
  static Files files;
  return files;
}

int Threads(const benchmark::State& state) {
  return state.range(0) == 0 ? int(std::thread::hardware_concurrency()) : int(state.range(0));
}

void BM_DecodeOurSource(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no media");
  LFFMPEGManager::iThreadsCount = Threads(state);
  int frames = 0;
  for (auto _ : state) {
    LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
    auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
    manager.Open(files.movie().c_str());
    LVideoSource video = manager.GetVideoSource(handle);
    // Like ffmpeg's report, from the first decode on: opening and probing are left out.
    auto start = std::chrono::steady_clock::now();
    manager.Init();
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    frames = 0;
    while (video.ReadFrame(process, frame, kLWaitForever)) {
      benchmark::DoNotOptimize(frame.image.GetData());
      ++frames;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (frames != kFrames) state.SkipWithError("not every frame was read");
  state.counters["fps"] = benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_DecodeOurSource)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// ffmpeg's own wall time for decoding, from its -benchmark report.
void BM_DecodeFFmpegCli(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no media");
  std::string log = files.folder() + "/bench.log";
  for (auto _ : state) {
    double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-threads", std::to_string(Threads(state)), "-i", files.movie(), "-f", "null", "-"}, log);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_DecodeFFmpegCli)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RandomSeek(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no media");
  LFFMPEGManager::iThreadsCount = Threads(state);
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  manager.Open(files.longGop().c_str());
  LVideoSource video = manager.GetVideoSource(handle);
  manager.Init();
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::mt19937 random(7);
  for (auto _ : state) {
    int target = int(random() % 9900);
    if (!video.Seek(target) || !video.ReadFrame(process, frame, kLWaitForever))
      return state.SkipWithError("seek failed");
    benchmark::DoNotOptimize(frame.position);
  }
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_RandomSeek)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace

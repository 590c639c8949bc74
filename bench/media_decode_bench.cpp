// Decoding media files through our video source: frames per second of a 1080p H.264
// file and of a 4K HEVC file beside `ffmpeg -benchmark -threads N -i F -f null -` on
// the same file and thread count (goal for 4K HEVC: within 10 %), the latency of random
// seeks (seek, then read the landing frame) in a file with five-second key-frame
// intervals, and the time a sound read of 10 ms takes while the 4K file's pictures
// decode on one thread beside it (goal: 99 % under 1 ms). The files are made with
// ffmpeg once, in a private temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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

constexpr int kFrames = 250;    // 10 s at 25 fps
constexpr int kFrames4K = 100;  // 4 s at 25 fps
constexpr auto& Run = benchtools::RunWithErrorFile;

class Files {
public:
  Files() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    movie_ = folder_ + "/movie1080.mp4";
    longGop_ = folder_ + "/longgop1080.mp4";
    hevc4K_ = folder_ + "/movie4k.mp4";
    std::string log = folder_ + "/make.log";
    std::string source = "testsrc2=size=1920x1080:rate=25:duration=10";
    bool made = Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", source, "-c:v", "libx264",
                     "-preset", "veryfast", "-bf", "3", "-g", "50", "-pix_fmt", "yuv420p", movie_},
                    log) == 0 &&
                Run({"ffmpeg",       "-y",         "-v",       "error",   "-f",          "lavfi",
                     "-i",           source,       "-c:v",     "libx264", "-preset",     "veryfast",
                     "-bf",          "3",          "-g",       "125",     "-keyint_min", "125",
                     "-x264-params", "scenecut=0", "-pix_fmt", "yuv420p", longGop_},
                    log) == 0 &&
                Run({"ffmpeg",       "-y",
                     "-v",           "error",
                     "-f",           "lavfi",
                     "-i",           "testsrc2=size=3840x2160:rate=25:duration=4",
                     "-f",           "lavfi",
                     "-i",           "sine=frequency=440:sample_rate=44100:duration=4",
                     "-c:v",         "libx265",
                     "-preset",      "ultrafast",
                     "-x265-params", "log-level=error",
                     "-pix_fmt",     "yuv420p",
                     "-c:a",         "aac",
                     "-ac",          "2",
                     hevc4K_},
                    log) == 0;
    ok_ = made;
  }
  ~Files() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& movie() const { return movie_; }
  const std::string& longGop() const { return longGop_; }
  const std::string& hevc4K() const { return hevc4K_; }
  const std::string& folder() const { return folder_; }

private:
  std::string folder_, movie_, longGop_, hevc4K_;
  bool ok_ = false;
};

const Files& TheFiles() {
  static Files files;
  return files;
}

int Threads(const benchmark::State& state) {
  return state.range(0) == 0 ? int(std::thread::hardware_concurrency()) : int(state.range(0));
}

enum Movie { k1080pH264, k4KHEVC };

const std::string& PathOf(const Files& files, Movie movie) {
  return movie == k4KHEVC ? files.hevc4K() : files.movie();
}
int FramesOf(Movie movie) { return movie == k4KHEVC ? kFrames4K : kFrames; }

void BM_DecodeOurSource(benchmark::State& state, Movie movie) {
  const Files& files = TheFiles();
  if (!files.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no media");
  LFFMPEGManager::iThreadsCount = Threads(state);
  int frames = 0;
  for (auto _ : state) {
    LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
    auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
    manager.Open(PathOf(files, movie).c_str());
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
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (frames != FramesOf(movie)) state.SkipWithError("not every frame was read");
  state.counters["fps"] =
      benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
}
BENCHMARK_CAPTURE(BM_DecodeOurSource, 1080p_h264, k1080pH264)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_DecodeOurSource, 4k_hevc, k4KHEVC)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// ffmpeg's own wall time for decoding, from its -benchmark report.
void BM_DecodeFFmpegCli(benchmark::State& state, Movie movie) {
  const Files& files = TheFiles();
  if (!files.ok()) return state.SkipWithError("no media");
  std::string log = files.folder() + "/bench.log";
  for (auto _ : state) {
    double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-threads", std::to_string(Threads(state)), "-i", PathOf(files, movie), "-map", "0:v:0",
         "-f", "null", "-"},
        log);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] = benchmark::Counter(double(FramesOf(movie)) * double(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads(state);
}
BENCHMARK_CAPTURE(BM_DecodeFFmpegCli, 1080p_h264, k1080pH264)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_DecodeFFmpegCli, 4k_hevc, k4KHEVC)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The audio engine's pull beside a preview: every 10 ms it asks what sound there is and
// reads 10 ms of it, while the 4K pictures decode on one thread (round and round, from
// the start again at the end). Each read's time: the median, the 99th percentile and
// the longest, in milliseconds.
void BM_SoundReadBesideDecode(benchmark::State& state) {
  const Files& files = TheFiles();
  if (!files.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no media");
  LFFMPEGManager::iThreadsCount = 1;
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
  manager.Open(files.hevc4K().c_str());
  LVideoSource video = manager.GetVideoSource(handle);
  LSoundSource sound = manager.GetSoundSource(handle, -1, false);
  if (!manager.Init() || sound.GetChannels() <= 0) return state.SkipWithError("not opened");
  std::atomic<bool> stop{false};
  std::atomic<int> pictures{0};
  std::thread pictureThread([&] {
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    while (!stop) {
      if (video.ReadFrame(process, frame, kLWaitForever)) {
        ++pictures;
      } else if (video.IsEnd()) {
        video.Seek(0);
      }
    }
  });
  const int block = sound.GetSampleRate() / 100;
  std::vector<int> samples(size_t(block) * size_t(sound.GetChannels()));
  std::vector<double> reads;
  for (auto _ : state) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 400; ++i) {
      next += std::chrono::milliseconds(10);
      auto begin = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(sound.GetEndSample());
      sound.Get()->Read(samples.data(), block);
      reads.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
              .count());
      std::this_thread::sleep_until(next);
    }
  }
  stop = true;
  pictureThread.join();
  std::sort(reads.begin(), reads.end());
  state.counters["p50_ms"] = reads[reads.size() / 2];
  state.counters["p99_ms"] = reads[reads.size() * 99 / 100];
  state.counters["max_ms"] = reads.back();
  state.counters["pictures"] = pictures.load();
}
BENCHMARK(BM_SoundReadBesideDecode)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
BENCHMARK(BM_RandomSeek)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

}  // namespace

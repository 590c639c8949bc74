// Images to video: 500 1920 x 1080 PNGs (testsrc2 pictures made by ffmpeg) written as an AVI
// with MPEG-4 at 2048 kbit/s by the image-sequence conversion, beside
// ffmpeg -framerate 25 -i img%03d.png -c:v mpeg4 -b:v 2048k with the same encoder threads in
// the same run; and the preview's start after a list change (source, 1280 x 720 fit and
// first frame). Goals: at least 0.8x ffmpeg's frames per second; the preview under 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "export/image_sequence_conversion.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/image_sequence_source.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kImages = 500;

struct Setup {
  std::string folder;
  std::vector<std::string> images;
  bool ready = false;

  Setup() {
    if (!BenchUseTemporaryUserFolders("/tmp/qm_image_sequence_user_XXXXXX")) return;
    char pattern[] = "/tmp/qm_image_sequence_bench_XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    const std::string source = "testsrc2=size=1920x1080:rate=25";
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", source, "-frames:v",
                                      std::to_string(kImages), folder + "/img%03d.png"},
                                     folder + "/make.log") != 0)
      return;
    for (int i = 1; i <= kImages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/img%03d.png", i);
      images.push_back(folder + name);
    }
    LVideoOutputSettings settings(kLOutputTypeAVI, LImageSequenceSaveData::kSettingsSection);
    settings.AVI.Type = 0;
    settings.AVI.FFMPEG.Type = 0;
    settings.AVI.FFMPEG.CustomBitrate = true;
    settings.AVI.FFMPEG.AverageBitrate = 2048;
    settings.AVI.FFMPEG.MaximumBitrate = 2048;
    settings.Save();
    ready = true;
  }
  ~Setup() {
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
};

Setup* Get(benchmark::State& state) {
  static Setup setup;
  if (!setup.ready) {
    state.SkipWithError("the images could not be made");
    return nullptr;
  }
  return &setup;
}

void BM_ConvertToAvi(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  for (auto _ : state) {
    LImageSequenceSaveData data;
    data.images = s->images;
    std::snprintf(data.outputPath, sizeof data.outputPath, "%s/ours.avi", s->folder.c_str());
    LProcessInterfaceVoid process;
    if (Process(process, data) != kLProcessCompleted) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
  state.counters["fps"] = benchmark::Counter(double(kImages + 1) * double(state.iterations()),
                                             benchmark::Counter::kIsRate);
  // 0: the encoder chooses, as ffmpeg does with -threads 0.
  state.counters["threads"] = LFFMPEGManager::GetCodecThreadCount();
}
BENCHMARK(BM_ConvertToAvi)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

void BM_FFmpegPeer(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  const std::string threads = std::to_string(LFFMPEGManager::GetCodecThreadCount());
  double seconds = 0;
  for (auto _ : state) {
    const double run = benchtools::FFmpegBenchmarkSeconds(
        {"-y", "-framerate", "25", "-i", s->folder + "/img%03d.png", "-c:v", "mpeg4", "-b:v", "2048k",
         "-threads", threads, s->folder + "/peer.avi"},
        s->folder + "/peer.log");
    if (run <= 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    seconds += run;
    state.SetIterationTime(run);
  }
  state.counters["fps"] = double(kImages) * double(state.iterations()) / seconds;
}
BENCHMARK(BM_FFmpegPeer)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

// What a list change costs before the first picture shows: the source over the whole list,
// the fit into 1280 x 720 and the first frame.
void BM_PreviewStart(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    LVideoSource source(new LImageSequenceSource(s->images, 25));
    source = LQMLetterBox::OpenSource(source, 1280, 720, false);
    if (!source.Seek(0) || !source.ReadFrame(process, frame, 10000)) {
      state.SkipWithError("no first frame");
      return;
    }
  }
}
BENCHMARK(BM_PreviewStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

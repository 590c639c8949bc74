// Preview-cache renders of a 12 s 1280 x 720 H.264 clip at the preview size: the plain clip
// straight from its file (the native path, YUV 4:2:0), the same clip with Sepia 100 through
// the playback source (BGRA), two renders at once on the queue's two workers, and the JPEG
// coding alone on the same frames; beside ffmpeg scaling the clip and coding it as MJPEG
// (-q:v 3) in the same run. Goals: within 1.5x of ffmpeg's time, faster than real time
// (12 s) on two workers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/ffmpeg_command_line.h"
#include "engine/cache_video_sink.h"
#include "engine/engine.h"
#include "engine/preview_cache_test_support.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/media/preview_format.h"
#include "llib/media/video_file.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

// The clip made once, imported into a project with two placed copies (one with Sepia).
struct Setup {
  Setup() {
    LFilePathBuffer made;
    if (!LFile::GetTempSubFolder(made)) return;
    folder = made;
    clip = folder + "/clip.mp4";
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                      "testsrc2=size=1280x720:rate=25:duration=12", "-c:v", "libx264",
                                      "-pix_fmt", "yuv420p", "-g", "25", clip},
                                     folder + "/ffmpeg.err") != 0)
      return;
    std::filesystem::create_directories(folder + "/cache");
    engine = std::make_unique<QMEngine>(window, QMEngineQueueFactory{}, (folder + "/cache").c_str(),
                                        (folder + "/index").c_str());
    LProcessInterfaceVoid process;
    QMProcessAddMediaFile add(project, *engine, clip.c_str(), 0, 0, 0);
    if (Process(process, add) != kLProcessCompleted) return;
    const QMClip* video = project.GetProjectClip(add.lastAdded);
    if (video == nullptr) return;
    QMSequence& sequence = *project.GetSequence();
    plain = sequence.AddClipToTrack(*video, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
    sepia = sequence.AddClipToTrack(*video, sequence.GetTrackAtIndex(1, kQMTrackVideo, true), 0);
    sequence.GetTrackClip(sepia)->GetEffectChain().AddEffectItem(LEffectCreate(2));
    sequence.UpdateDuration(true);
    ready = plain != 0 && sepia != 0;
  }
  ~Setup() {
    engine.reset();
    if (!folder.empty()) LFile::DeleteFolderTree(folder.c_str());
  }

  // One render of the whole clip, its earlier renders cleared first (the media's index,
  // made by the import, stays); false when it did not finish.
  bool Render(uint32_t handle) { return qmtest::RenderPreviewCache(*engine, project, handle); }

  // Opening media waits on the main queue, as in the program.
  TestMainLoop loop;
  qmtest::DroppedEngineReports window;
  std::string folder, clip;
  std::unique_ptr<QMEngine> engine;
  QMProject project{true};
  uint32_t plain = 0, sepia = 0;
  bool ready = false;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void Render(benchmark::State& state, bool withSepia) {
  Setup& setup = TheSetup();
  if (!setup.ready) return state.SkipWithError("no clip");
  for (auto _ : state) {
    state.PauseTiming();
    setup.engine->GetCacheManager().ClearCache(kQMCacheTypeVideo);
    state.ResumeTiming();
    if (!setup.Render(withSepia ? setup.sepia : setup.plain)) return state.SkipWithError("render failed");
  }
  state.counters["x_real_time"] = benchmark::Counter(12.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_NativeClip(benchmark::State& state) { Render(state, false); }
void BM_SepiaClip(benchmark::State& state) { Render(state, true); }

// Both renders at once, as the queue's two workers run them.
void BM_TwoWorkers(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.ready) return state.SkipWithError("no clip");
  for (auto _ : state) {
    state.PauseTiming();
    setup.engine->GetCacheManager().ClearCache(kQMCacheTypeVideo);
    state.ResumeTiming();
    bool a = false, b = false;
    std::thread one([&] { a = setup.Render(setup.plain); });
    std::thread two([&] { b = setup.Render(setup.sepia); });
    one.join();
    two.join();
    if (!a || !b) return state.SkipWithError("render failed");
  }
  state.counters["x_real_time"] = benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The JPEG coding alone: 300 preview-size frames through the cache sink.
void BM_JpegCodingOnly(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.ready) return state.SkipWithError("no clip");
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_YUV420P);
  LVideoFrame frame;
  frame.image.AllocateNewBuffer(format.imageFormat);
  for (uint32_t i = 0; i < format.imageFormat.CalculateBufferSize(); ++i) frame.image.GetData()[i] = uint8_t(i * 7);
  QMCacheFile entry;
  entry.id.type = kQMCacheTypeVideo;
  entry.indexFilePath = (setup.folder + "/0jpeg.video.INDEX.cache").c_str();
  entry.dataFilePath = (setup.folder + "/0jpeg.video.cache").c_str();
  for (auto _ : state) {
    QMCacheVideoSink sink(entry, format, 0, 0);
    for (int i = 0; i < 300; ++i) {
      frame.position = i * 40;
      if (!sink.WriteFrame(frame)) return state.SkipWithError("write failed");
    }
    sink.Finish();
  }
}

void BM_FfmpegScaleMjpeg(benchmark::State& state) {
  Setup& setup = TheSetup();
  if (!setup.ready) return state.SkipWithError("no clip");
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_YUV420P);
  const std::string size = std::to_string(format.imageFormat.width) + ":" + std::to_string(format.imageFormat.height);
  for (auto _ : state) {
    if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-v", "error", "-i", setup.clip, "-vf", "scale=" + size,
                                      "-c:v", "mjpeg", "-q:v", "3", "-f", "null", "-"},
                                     setup.folder + "/ffmpeg.err") != 0)
      return state.SkipWithError("ffmpeg failed");
  }
}

BENCHMARK(BM_NativeClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SepiaClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_TwoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_JpegCodingOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_FfmpegScaleMjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

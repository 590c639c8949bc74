// A still-image clip of a 24-megapixel JPEG at 1920 x 1080: the picture prepared (decoded,
// fitted, written to the render cache) against ImageMagick's convert fitting the same file
// to raw BGRA in the same run (its start-up included), and a later open that only reads
// the prepared pixels back.
// Goals: a cached open under 10 ms; the preparation within 1.3x of convert.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/image_video_source_base.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// The list needs no terminator, as the nullptr that ends argv is added here. Starting exitCode at
// -1 means a code that was never filled in can't pass for success.
bool Run(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv(arguments);
  argv.push_back(nullptr);
  LProcessInterfaceVoid process;
  int exitCode = -1;
  return ProcessRunCommandLineProcessWithExitCode(process, argv.data(), kLWaitForever, exitCode) == 0 &&
         exitCode == 0;
}

struct Setup {
  LFilePathBuffer folder = {};
  std::string jpeg, cache;
  std::unique_ptr<QMCacheManager> manager;
  // Stays false when the folder or the picture can't be made. In the first case manager is also
  // null, so each benchmark tests this before it calls Open().
  bool ready = false;

  Setup() {
    if (!LFile::GetTempSubFolder(folder)) return;
    jpeg = std::string(folder) + "/photo.jpg";
    cache = std::string(folder) + "/cache";
    QMSetPreviewResolution(1920, 1080);
    // The && keeps ffmpeg from running without a folder. 6000 x 4000 gives the 24 million pixels.
    ready = LFile::CreateFolderTree(cache.c_str()) &&
            Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=6000x4000", "-vf", "noise=alls=12",
                 "-frames:v", "1", "-q:v", "3", "-y", jpeg.c_str()});
    manager = std::make_unique<QMCacheManager>(cache.c_str(), (cache + "/cache.cmdt").c_str());
  }
  // folder starts zeroed, so nothing is deleted when no path was written to it.
  ~Setup() {
    if (folder[0]) LFile::DeleteFolderTreeAlways(folder);
  }

  std::unique_ptr<QMImageVideoSourceBase> Open() {
    return std::make_unique<QMImageVideoSourceBase>(manager.get(), jpeg.c_str(),
                                                    LVideoFormat(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 25), 4000,
                                                    kStereoNone, 0, false, 0, LAspectRatio(), LAspectRatio(), false,
                                                    false);
  }
};

// Built on the first call and then shared, so ffmpeg makes the picture once per process and the
// folder lasts until exit.
Setup& Get() {
  static Setup setup;
  return setup;
}

void BM_PrepareStillFromJPEG24MP(benchmark::State& state) {
  Setup& s = Get();
  if (!s.ready) return state.SkipWithError("the picture could not be made");
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, the second of the six iterations could reuse the pixels the first one wrote.
    s.manager->ClearCache(kQMCacheTypeImage);
    state.ResumeTiming();
    // The source is a temporary, so its destruction is timed too.
    benchmark::DoNotOptimize(s.Open());
  }
}

void BM_ConvertFitJPEG24MP(benchmark::State& state) {
  Setup& s = Get();
  if (!s.ready) return state.SkipWithError("the picture could not be made");
  const std::string out = "bgra:" + std::string(s.folder) + "/fit.bgra";
  const char* convert = LFile::IsFile("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  for (auto _ : state) {
    // -resize keeps the 3:2 shape, giving 1620 x 1080; -extent then centres it and adds 150
    // transparent columns on each side to reach 1920.
    if (!Run({convert, s.jpeg.c_str(), "-resize", "1920x1080", "-background", "none", "-gravity", "center",
              "-extent", "1920x1080", out.c_str()}))
      state.SkipWithError("convert failed");
  }
}

void BM_OpenCachedStill(benchmark::State& state) {
  Setup& s = Get();
  if (!s.ready) return state.SkipWithError("the picture could not be made");
  // Untimed, so the loop finds the pixels prepared even when this benchmark runs alone.
  s.Open();  // prepared once
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    auto source = s.Open();
    LVideoFrame frame;
    if (!source->ReadFrame(process, frame, 0)) state.SkipWithError("no frame");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
}

BENCHMARK(BM_PrepareStillFromJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
// convert works in a child process, whose time this process's CPU clock would miss, so wall time
// is reported.
BENCHMARK(BM_ConvertFitJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
BENCHMARK(BM_OpenCachedStill)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace

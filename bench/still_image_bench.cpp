// Loading still images to BGRA as image clips and thumbnails do: a 24-megapixel JPEG and
// a 4K PNG through the codec registry, each beside ImageMagick's convert doing the same
// decode to RGBA (run through the argv process runner, its start-up included), and a 4K
// BMP through our own reader.
#include <benchmark/benchmark.h>

#include <string>

#include "llib/graphics/image.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

bool Run(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv(arguments);
  argv.push_back(nullptr);
  LProcessInterfaceVoid process;
  int exitCode = -1;
  return ProcessRunCommandLineProcessWithExitCode(process, argv.data(), kLWaitForever, exitCode) == 0 &&
         exitCode == 0;
}

const char* Convert() { return LFile::IsFile("/usr/bin/convert") ? "/usr/bin/convert" : "convert"; }

// The pictures, made once in a private folder that goes at the end.
struct Pictures {
  LFilePathBuffer folder = {};
  std::string jpeg, png, bmp;
  bool ready = false;

  Pictures() {
    if (!LFile::GetTempSubFolder(folder)) return;
    jpeg = std::string(folder) + "/photo.jpg";
    png = std::string(folder) + "/frame.png";
    bmp = std::string(folder) + "/frame.bmp";
    // Camera-like content: detail everywhere, so the entropy decoder has real work.
    ready = Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=6000x4000", "-vf", "noise=alls=12",
                 "-frames:v", "1", "-q:v", "3", "-y", jpeg.c_str()}) &&
            Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=3840x2160", "-vf", "noise=alls=6",
                 "-frames:v", "1", "-pix_fmt", "rgb24", "-y", png.c_str()}) &&
            Run({Convert(), png.c_str(), "-type", "truecolor", ("BMP3:" + bmp).c_str()});
  }
  ~Pictures() {
    if (folder[0]) LFile::DeleteFolderTreeAlways(folder);
  }
};

Pictures& Get() {
  static Pictures pictures;
  return pictures;
}

void Load(benchmark::State& state, const std::string& path) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  LImageBuffer image;
  for (auto _ : state) {
    if (LImage::Load(image, path.c_str(), 0) == 0) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(image.GetData());
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(image.GetWidth()) * image.GetHeight() * double(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
}

void ConvertToRGBA(benchmark::State& state, const std::string& path) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  for (auto _ : state) {
    if (!Run({Convert(), path.c_str(), "-depth", "8", "rgba:/dev/null"})) state.SkipWithError("convert failed");
  }
}

// What convert costs before it decodes anything: to subtract from the two above.
void BM_ConvertStartUp(benchmark::State& state) {
  for (auto _ : state) {
    if (!Run({Convert(), "-size", "1x1", "xc:black", "-depth", "8", "rgba:/dev/null"}))
      state.SkipWithError("convert failed");
  }
}

void BM_LoadJPEG24MP(benchmark::State& state) { Load(state, Get().jpeg); }
void BM_ConvertJPEG24MP(benchmark::State& state) { ConvertToRGBA(state, Get().jpeg); }
void BM_LoadPNG4K(benchmark::State& state) { Load(state, Get().png); }
void BM_ConvertPNG4K(benchmark::State& state) { ConvertToRGBA(state, Get().png); }
void BM_LoadBMP4K(benchmark::State& state) { Load(state, Get().bmp); }

BENCHMARK(BM_LoadJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadPNG4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertPNG4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertStartUp)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadBMP4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

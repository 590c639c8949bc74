// Our own still-image codecs on a 3840 x 2160 picture: loads through the codec registry,
// each beside FFmpeg decoding the same file to BGR in the same run (the time its
// -benchmark report gives, start-up excluded), and saves through the registry.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/ffmpeg_command_line.h"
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

// The files, made once in a private folder that goes at the end: P6 by FFmpeg, TGA RLE and
// PSD with PackBits by ImageMagick, Sun raster RLE by netpbm, PCX and PSD by our own writers.
struct Pictures {
  LFilePathBuffer folder = {};
  std::string ppm, tga, ras, pcx, psd, ourPsd, errors;
  bool ready = false;

  Pictures() {
    if (!LFile::GetTempSubFolder(folder)) return;
    const std::string at(folder);
    ppm = at + "/frame.ppm";
    tga = at + "/frame.tga";
    ras = at + "/frame.ras";
    pcx = at + "/frame.pcx";
    psd = at + "/frame.psd";
    ourPsd = at + "/ours.psd";
    errors = at + "/ffmpeg.txt";
    const std::string rle = "pnmtorast -rle " + ppm + " > " + ras + " 2>/dev/null";
    ready = Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=3840x2160", "-frames:v", "1", "-y",
                 ppm.c_str()}) &&
            Run({"convert", ppm.c_str(), "-compress", "RLE", tga.c_str()}) && Run({"/bin/sh", "-c", rle.c_str()}) &&
            Run({"convert", ppm.c_str(), "-compress", "RLE", psd.c_str()});
    LImageBuffer image;
    ready = ready && LImage::Load(image, ppm.c_str(), 0) != 0 && LImage::Save(image, pcx.c_str()) &&
            LImage::Save(image, ourPsd.c_str());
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
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (LImage::Load(image, path.c_str(), 0) == 0) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(image.GetData());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double ffmpeg = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double seconds = benchtools::FFmpegBenchmarkSeconds(
        // -v error would silence the -benchmark report as well.
        {"-v", "info", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgr24", "-y", "/dev/null"}, Get().errors);
    if (seconds > 0) ffmpeg = std::min(ffmpeg, seconds);
  }
  state.counters["best_ms"] = best * 1000;
  // FFmpeg 5.1 refuses some files (ImageMagick's PSD with PackBits): no ratio then.
  if (ffmpeg < 1e9) {
    state.counters["ffmpeg_ms"] = ffmpeg * 1000;
    state.counters["ratio"] = best / ffmpeg;  // the goal: 1.0 or less
  }
}

// The best wall time of ImageMagick writing the same picture in the same format, start-up
// and reading the source included (as a user would run it).
double MagickSaveSeconds(const std::string& path) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run({"convert", Get().ppm.c_str(), path.c_str()})) return 0;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Save(benchmark::State& state, const char* name, bool beside = false) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  LImageBuffer image;
  if (LImage::Load(image, Get().ppm.c_str(), 0) == 0) {
    state.SkipWithError("not loaded");
    return;
  }
  const std::string path = std::string(Get().folder) + "/" + name;
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!LImage::Save(image, path.c_str())) state.SkipWithError("not saved");
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["best_ms"] = best * 1000;
  if (!beside) return;
  const double magick = MagickSaveSeconds(std::string(Get().folder) + "/magick-" + name);
  if (magick > 0) {
    state.counters["convert_ms"] = magick * 1000;
    state.counters["ratio"] = best / magick;  // the goal: 1.5 or less
  }
}

void BM_LoadPPM4K(benchmark::State& state) { Load(state, Get().ppm); }
void BM_LoadTGARunLength4K(benchmark::State& state) { Load(state, Get().tga); }
void BM_LoadRASRunLength4K(benchmark::State& state) { Load(state, Get().ras); }
void BM_SavePPM4K(benchmark::State& state) { Save(state, "out.ppm"); }
void BM_SaveTGA4K(benchmark::State& state) { Save(state, "out.tga"); }
void BM_SaveRAS4K(benchmark::State& state) { Save(state, "out.ras"); }
void BM_LoadPCX4K(benchmark::State& state) { Load(state, Get().pcx); }
void BM_SavePCX4K(benchmark::State& state) { Save(state, "out.pcx"); }
void BM_LoadPSDPackBits4K(benchmark::State& state) { Load(state, Get().psd); }
void BM_LoadOurPSD4K(benchmark::State& state) { Load(state, Get().ourPsd); }
void BM_SavePSD4K(benchmark::State& state) { Save(state, "out.psd", true); }

BENCHMARK(BM_LoadPPM4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LoadTGARunLength4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LoadRASRunLength4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SavePPM4K)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SaveTGA4K)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SaveRAS4K)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoadPCX4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SavePCX4K)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoadPSDPackBits4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LoadOurPSD4K)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SavePSD4K)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

// Our own still-image codecs on a 3840 x 2160 picture: load and save through the codec
// registry (PSD written by ImageMagick with PackBits), each load beside FFmpeg's decoder of the same file (its own -benchmark time,
// without its start-up), so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The pictures, made once in a private folder that goes at the end.
struct Pictures {
  LFilePathBuffer folder = {};
  std::string png, pcx, psd, out;
  LImageBuffer image;
  bool ready = false;

  Pictures() {
    if (!LFile::GetTempSubFolder(folder)) return;
    png = std::string(folder) + "/frame.png";
    pcx = std::string(folder) + "/frame.pcx";
    psd = std::string(folder) + "/frame.psd";
    out = std::string(folder) + "/out";
    // A rendered frame: flat areas and detail, so runs are of every length.
    ready = Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=3840x2160", "-frames:v", "1",
                 "-pix_fmt", "rgb24", "-y", png.c_str()}) &&
            LImage::Load(image, png.c_str(), 0) != 0 && LImage::Save(image, pcx.c_str()) &&
            Run({LFile::IsFile("/usr/bin/convert") ? "/usr/bin/convert" : "convert", png.c_str(), "-compress", "RLE",
                 psd.c_str()});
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
}

void Save(benchmark::State& state, const char* extension) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  const std::string path = Get().out + extension;
  for (auto _ : state) {
    if (!LImage::Save(Get().image, path.c_str())) state.SkipWithError("not saved");
  }
}

// FFmpeg's decode of the file to BGR, timed by FFmpeg itself (real time of its -benchmark
// line), so its start-up does not count.
void FFmpegDecode(benchmark::State& state, const std::string& path) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  const std::string command =
      "ffmpeg -hide_banner -nostats -benchmark -i '" + path + "' -f rawvideo -pix_fmt bgr24 -y /dev/null 2>&1";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = -1;
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe)) {
      const char* at = strstr(line, "rtime=");
      if (at) seconds = atof(at + 6);
    }
    if (!pipe || pclose(pipe) != 0 || seconds < 0) {
      state.SkipWithError("ffmpeg failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_LoadPCX4K(benchmark::State& state) { Load(state, Get().pcx); }
void BM_FFmpegDecodePCX4K(benchmark::State& state) { FFmpegDecode(state, Get().pcx); }
void BM_SavePCX4K(benchmark::State& state) { Save(state, ".pcx"); }
void BM_LoadPSD4K(benchmark::State& state) { Load(state, Get().psd); }
void BM_FFmpegDecodePSD4K(benchmark::State& state) { FFmpegDecode(state, Get().psd); }

BENCHMARK(BM_LoadPCX4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_FFmpegDecodePCX4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK(BM_SavePCX4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadPSD4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_FFmpegDecodePSD4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

}  // namespace

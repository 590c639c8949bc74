// Loading still images to BGRA as image clips and thumbnails do: a 24-megapixel JPEG and
// a 4K PNG through the codec registry, each beside ImageMagick's convert doing the same
// decode to RGBA (run through the argv process runner, its start-up included), and 4K
// BMPs (24-bit rows, and run-length data with skips) through our own reader beside convert.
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

// 3840 x 2160 RLE8: each row runs, a delta and literal pixels in turn; every tenth row is
// an early end of line, and the padding after the end of bitmap that writers add.
const char* kRunLengthWithSkips = R"PY(
import struct, sys
W, H = 3840, 2160
out = bytearray()
for y in range(H):
    if y % 10 != 9:
        for g in range(W // 96):
            out += bytes((50, (g + y // 8) % 200 + 1, 0, 2, 16, 0, 0, 30))
            out += bytes(((x * 7 + y) % 250 + 1 for x in range(30)))
    out += bytes((0, 0))
out += bytes((0, 1, 0, 0))
table = b''.join(struct.pack('<4B', i, 255 - i, (i * 3) & 255, 0) for i in range(256))
info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 1, len(out), 0, 0, 256, 0)
off = 14 + len(info) + len(table)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', off + len(out), 0, 0, off) + info + table + out)
)PY";

// The pictures, made once in a private folder that goes at the end.
struct Pictures {
  LFilePathBuffer folder = {};
  std::string jpeg, png, bmp, rle;
  bool ready = false;

  Pictures() {
    if (!LFile::GetTempSubFolder(folder)) return;
    jpeg = std::string(folder) + "/photo.jpg";
    png = std::string(folder) + "/frame.png";
    bmp = std::string(folder) + "/frame.bmp";
    rle = std::string(folder) + "/skips.bmp";
    // Camera-like content: detail everywhere, so the entropy decoder has real work.
    ready = Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=6000x4000", "-vf", "noise=alls=12",
                 "-frames:v", "1", "-q:v", "3", "-y", jpeg.c_str()}) &&
            Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=3840x2160", "-vf", "noise=alls=6",
                 "-frames:v", "1", "-pix_fmt", "rgb24", "-y", png.c_str()}) &&
            Run({Convert(), png.c_str(), "-type", "truecolor", ("BMP3:" + bmp).c_str()}) &&
            Run({"python3", "-c", kRunLengthWithSkips, rle.c_str()});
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

void ConvertTo(benchmark::State& state, const std::string& path, const char* output) {
  if (!Get().ready) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  for (auto _ : state) {
    if (!Run({Convert(), path.c_str(), "-depth", "8", output})) state.SkipWithError("convert failed");
  }
}
void ConvertToRGBA(benchmark::State& state, const std::string& path) { ConvertTo(state, path, "rgba:/dev/null"); }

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
void BM_ConvertBMP4K(benchmark::State& state) { ConvertTo(state, Get().bmp, "rgb:/dev/null"); }
void BM_LoadBMPRunLength4K(benchmark::State& state) { Load(state, Get().rle); }
void BM_ConvertBMPRunLength4K(benchmark::State& state) { ConvertTo(state, Get().rle, "rgb:/dev/null"); }

BENCHMARK(BM_LoadJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertJPEG24MP)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadPNG4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertPNG4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertStartUp)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadBMP4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertBMP4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LoadBMPRunLength4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_ConvertBMPRunLength4K)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

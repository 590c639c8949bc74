// Colour quantisation of one testsrc2 frame at 640 x 360 and 1920 x 1080: the histogram
// median cut to 256 colours, the octree, Floyd–Steinberg with the nearest-colour cache
// against the median-cut palette, and the median cut and dithering together, beside
// FFmpeg's palettegen + paletteuse=dither=floyd_steinberg on the same raw frame in the
// same run (one filter thread, its start-up included), and FFmpeg copying the raw frame
// alone, the start-up and file part of that figure.
// Goal: the median cut plus Floyd–Steinberg within 1.5x of FFmpeg's pair at 640 x 360.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/graphics/colour_quantise.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// True when the process ran through and its exit code was 0. exitCode starts at -1 so that a code
// which was not filled in cannot pass for success. The argv pointers borrow from the strings in
// arguments, and the null pointer marks the end of the list.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  LProcessInterfaceVoid process;
  int exitCode = -1;
  return ProcessRunCommandLineProcessWithExitCode(process, argv.data(), kLWaitForever, exitCode) == 0 &&
         exitCode == 0;
}

// raw is the path of the frame's file, not its pixels; the FFmpeg benchmarks read that file while
// ours work on image. ready turns true as the last step, so a frame that failed part way stays
// unusable.
struct Frame {
  int width, height;
  std::string raw;
  LImageBuffer image;
  LPalette<LPFB8G8R8> palette;
  bool ready = false;
};

struct Setup {
  LFilePathBuffer folder = {};
  Frame frames[2] = {{640, 360, {}, {}, {}}, {1920, 1080, {}, {}, {}}};

  Setup() {
    // Returning here leaves both frames not ready, and each benchmark then reports the error
    // through Get.
    if (!LFile::GetTempSubFolder(folder)) return;
    for (Frame& f : frames) {
      const std::string size = std::to_string(f.width) + "x" + std::to_string(f.height);
      f.raw = std::string(folder) + "/frame" + size + ".bgra";
      // Moves on to the other size, so a failure at one does not stop the benchmarks of the other.
      if (!Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=1", "-frames:v", "1",
                "-pix_fmt", "bgra", "-f", "rawvideo", "-y", f.raw}))
        continue;
      f.image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, f.width, f.height));
      // Four bytes a pixel: 640 x 360 takes 921600 bytes, 1920 x 1080 takes 8294400.
      std::vector<unsigned char> bytes(size_t(f.width) * f.height * 4);
      if (!LFile::LoadFile(f.raw.c_str(), bytes.data(), bytes.size())) continue;
      // The file has its rows packed end to end, while the image gives the address of each row
      // itself, so the copy goes row by row. At 640 wide a row is 2560 bytes, and row 2 starts at
      // byte 5120 of the file.
      for (int y = 0; y < f.height; ++y)
        std::memcpy(f.image.GetPictureRow(y), bytes.data() + size_t(y) * f.width * 4, size_t(f.width) * 4);
      LProcessInterfaceVoid process;
      // This palette is made once, outside the timings, for the benchmark that measures dithering
      // alone.
      LProcessGeneratePaletteFromImage data{f.image, 256, kQuantizeMedianCut, false, f.palette};
      f.ready = Process(process, data) == kLProcessCompleted;
    }
  }
  ~Setup() {
    // folder starts out zeroed, so an empty first character means there is nothing to delete.
    // Setup is a static, so this runs when the program ends, after the last benchmark has used the
    // files.
    if (folder[0]) LFile::DeleteFolderTreeAlways(folder);
  }
};

// Takes the benchmark's argument as an index into frames, 0 or 1. The first call builds both
// frames, ahead of the caller's loop and so untimed. On null the error is already set, and the
// caller has to return without using the frame.
Frame* Get(benchmark::State& state) {
  static Setup setup;
  Frame& f = setup.frames[state.range(0)];
  if (!f.ready) {
    state.SkipWithError("the frame could not be made");
    return nullptr;
  }
  state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height));
  return &f;
}

// Like Dither, returns the process's result as it is; the callers take anything but 0 as a
// failure.
LProcessResult Palette(Frame& f, int algorithm, LPalette<LPFB8G8R8>& palette) {
  LProcessInterfaceVoid process;
  LProcessGeneratePaletteFromImage data{f.image, 256, algorithm, false, palette};
  return Process(process, data);
}

LProcessResult Dither(Frame& f, LPalette<LPFB8G8R8>& palette, LImageBuffer& out) {
  LProcessInterfaceVoid process;
  LProcessConvertImageToIndexed<LPFB8G8R8> data{f.image, palette, out, 1};
  return Process(process, data);
}

void BM_MedianCutHistogram(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  for (auto _ : state) {
    // A new palette for each pass, so that none starts from the colours of the one before.
    LPalette<LPFB8G8R8> palette;
    if (Palette(*f, kQuantizeMedianCut, palette)) state.SkipWithError("failed");
  }
}

void BM_Octree(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  for (auto _ : state) {
    LPalette<LPFB8G8R8> palette;
    if (Palette(*f, kQuantizeOctree, palette)) state.SkipWithError("failed");
  }
}

void BM_FloydSteinbergCached(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  // Kept outside the loop, so all passes write to the same image object.
  LImageBuffer out;
  for (auto _ : state)
    if (Dither(*f, f->palette, out)) state.SkipWithError("failed");
}

void BM_MedianCutPlusFloydSteinberg(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  LImageBuffer out;
  for (auto _ : state) {
    LPalette<LPFB8G8R8> palette;
    // Dithers with the palette just made and not with f->palette, so the time is that of both
    // steps. If the first fails, the || skips the second.
    if (Palette(*f, kQuantizeMedianCut, palette) || Dither(*f, palette, out)) state.SkipWithError("failed");
  }
}

// Raw video has no header, so the pixel format and size must be given, and before -i, where they
// apply to the input. An empty filter leaves out the pal8 conversion too, and the frame is written
// as it came. The output goes beside the input, as in frame640x360.bgra.out, and -y lets each pass
// overwrite it.
std::vector<std::string> FFmpegOnFrame(const Frame& f, const std::string& filter) {
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-filter_threads", "1", "-f", "rawvideo", "-pix_fmt",
                                   "bgra", "-s", std::to_string(f.width) + "x" + std::to_string(f.height), "-i", f.raw};
  if (!filter.empty()) argv.insert(argv.end(), {"-filter_complex", filter, "-pix_fmt", "pal8"});
  argv.insert(argv.end(), {"-f", "rawvideo", "-y", f.raw + ".out"});
  return argv;
}

void BM_FFmpegPaletteGenUse(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  // The frame is needed twice, so split makes two copies: palettegen turns a into the palette p,
  // and paletteuse then maps b with it.
  const auto argv = FFmpegOnFrame(*f, "split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=floyd_steinberg");
  for (auto _ : state)
    if (!Run(argv)) state.SkipWithError("ffmpeg failed");
}

void BM_FFmpegCopyOnly(benchmark::State& state) {
  Frame* f = Get(state);
  if (!f) return;
  const auto argv = FFmpegOnFrame(*f, "");
  for (auto _ : state)
    if (!Run(argv)) state.SkipWithError("ffmpeg failed");
}

// The argument picks the frame: 0 is 640 x 360 and 1 is 1920 x 1080. Real time is needed for the
// comparison, because FFmpeg works in a process of its own and this process's CPU time would miss
// it.
BENCHMARK(BM_MedianCutHistogram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Octree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloydSteinbergCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MedianCutPlusFloydSteinberg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FFmpegPaletteGenUse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_FFmpegCopyOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

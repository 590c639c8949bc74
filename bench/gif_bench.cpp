// GIF frames of one 640 x 360 testsrc2 picture: the LZW coding of its indexed pixels
// alone, and the whole AddFrame (median cut, Floyd–Steinberg with the nearest-colour cache,
// LZW, the blocks into memory), beside ImageMagick's
// convert SRC -dither FloydSteinberg -colors 256 OUT.gif on the same picture in the same
// run (its start-up and file reading included, as a user running it would see).
// Goal: AddFrame under 20 ms and within 1.0x of ImageMagick's convert.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/graphics/gif_encoder.h"
#include "llib/graphics/lzw_codec.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Times three ways of turning one generated picture into GIF data. Get builds a single Setup on
// first use, before the timed loops start, and each benchmark reads the form of the picture it
// needs from it: palette indices, image or PNG file. Setup sets its ready flag last, so after a
// failed step the benchmarks skip themselves instead of timing a partial picture.
constexpr int kWidth = 640, kHeight = 360;

// True only when the process could be run and exited with 0. The argv pointers refer to the
// strings in arguments, so those must outlive the call.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  LProcessInterfaceVoid process;
  int exitCode = -1;
  return ProcessRunCommandLineProcessWithExitCode(process, argv.data(), kLWaitForever, exitCode) == 0 &&
         exitCode == 0;
}

struct Setup {
  LFilePathBuffer folder = {};
  std::string png;
  LImageBuffer image;
  std::vector<unsigned char> indices;
  bool ready = false;

  Setup() {
    if (!LFile::GetTempSubFolder(folder)) return;
    const std::string raw = std::string(folder) + "/frame.bgra";
    png = std::string(folder) + "/frame.png";
    const std::string source = "testsrc2=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ":rate=1";
    if (!Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", source, "-frames:v", "1", "-pix_fmt", "bgra", "-f",
              "rawvideo", "-y", raw}) ||
        !Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", source, "-frames:v", "1", "-y", png}))
      return;
    image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
    std::vector<unsigned char> bytes(size_t(kWidth) * kHeight * 4);
    if (!LFile::LoadFile(raw.c_str(), bytes.data(), bytes.size())) return;
    // Goes row by row because the image's rows may lie further apart than the file's 640 * 4 =
    // 2560 bytes.
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(image.GetPictureRow(y), bytes.data() + size_t(y) * kWidth * 4, size_t(kWidth) * 4);
    LProcessInterfaceVoid process;
    LPalette<LPFB8G8R8> palette;
    LProcessGeneratePaletteFromImage generate{image, 256, kQuantizeMedianCut, false, palette};
    LImageBuffer indexed;
    LProcessConvertImageToIndexed<LPFB8G8R8> convert{image, palette, indexed, 1};
    // Process gives a non-zero result on failure. The order matters: convert reads the palette
    // that generate fills.
    if (Process(process, generate) || Process(process, convert)) return;
    // Packs the rows without any padding, giving 640 * 360 = 230400 one-byte indices.
    for (int y = 0; y < kHeight; ++y)
      indices.insert(indices.end(), indexed.GetPictureRow(y), indexed.GetPictureRow(y) + kWidth);
    ready = true;
  }
  ~Setup() {
    // The buffer starts zeroed, so this test keeps the delete from running on an empty path.
    if (folder[0]) LFile::DeleteFolderTreeAlways(folder);
  }
};

Setup* Get(benchmark::State& state) {
  // Built once per run: a failed set-up is not tried again, and the temporary folder stays until
  // the program exits.
  static Setup setup;
  if (!setup.ready) {
    state.SkipWithError("the frame could not be made");
    return nullptr;
  }
  return &setup;
}

void BM_LZWOnly(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    LSizedArray<unsigned char> coded;
    if (LLZWCodec(8).Encode(process, coded, s->indices.data(), s->indices.size(), true))
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(coded.GetData());
  }
}

void BM_AddFrame(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray stream(bytes);
    LGIFEncoder<LOutputStreamByteArray> encoder(stream, kWidth, kHeight, -1);
    // The two calls report in opposite senses: AddFrame returns true on failure, Finalise true on
    // success.
    if (encoder.AddFrame(process, s->image, 0, 0, 100, false, 256) || !encoder.Finalise())
      state.SkipWithError("failed");
  }
}

void BM_ImageMagickConvert(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  const std::string out = std::string(s->folder) + "/magick.gif";
  const std::string convert = LFile::IsFile("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  for (auto _ : state)
    if (!Run({convert, s->png, "-dither", "FloydSteinberg", "-colors", "256", out}))
      state.SkipWithError("convert failed");
}

BENCHMARK(BM_LZWOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
// The work happens in a child process, so wall time is what counts; the fixed count keeps the
// number of process starts small.
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

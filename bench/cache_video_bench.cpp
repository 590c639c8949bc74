// The preview cache at the preview size 1024 x 576 with varying alpha (the worst case: a
// colour and an alpha JPEG per frame): frames per second written through the sink and
// read back through the reader and decoder, bytes per frame, and the colour encode
// against ffmpeg's own MJPEG encoder (-q:v 2) on the same frames in the same run.
// Goals: writing at least 30 and reading at least 120 frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/cache_video_decoder.h"
#include "engine/cache_video_reader.h"
#include "engine/cache_video_sink.h"
#include "engine/cache_video_test_support.h"
#include "engine/jpeg_coder.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/file.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kFrames = 50;

// The test pictures, made once and shared by the three benchmarks: as frames with alpha for the
// cache, as full-range YUV for our encoder, and as a raw file of that same YUV for ffmpeg, so both
// encoders get identical input.
struct Frames {
  Frames() {
    LFilePathBuffer made;
    // The folder name stays empty on failure; each benchmark checks for that and skips, and the
    // destructor then deletes nothing.
    if (!LFile::GetTempSubFolder(made)) return;
    folder = made;
    std::ofstream raw(folder + "/frames.yuv", std::ios::binary);
    for (int i = 0; i < kFrames; ++i) {
      cachetest::MakeFrame(frames[i], kWidth, kHeight, i);
      yuv[i].AllocateNewBuffer(LImageFormat(LPF_YUVJ420P, kWidth, kHeight));
      LConvertPixelFormat(yuv[i], frames[i].image);
      // The buffer is written in one piece. ffmpeg reads the file without any header, so this fits
      // only while the planes have no padding between rows.
      raw.write(reinterpret_cast<const char*>(yuv[i].GetData()), yuv[i].GetFormat().CalculateBufferSize());
    }
  }
  ~Frames() {
    if (!folder.empty()) LFile::DeleteFolderTree(folder.c_str());
  }
  std::string folder;
  LVideoFrame frames[kFrames];
  LImageBuffer yuv[kFrames];
};

// Built at the first call, so a run that filters these benchmarks out does not pay for it. The
// folder is deleted when the program ends.
Frames& TheFrames() {
  static Frames frames;
  return frames;
}

// The write and read benchmarks use the same two paths, so each replaces the other's files.
QMCacheFile Entry(const std::string& folder) {
  QMCacheFile entry;
  entry.id.type = kQMCacheTypeVideo;
  entry.indexFilePath = (folder + "/0bench.video.INDEX.cache").c_str();
  entry.dataFilePath = (folder + "/0bench.video.cache").c_str();
  return entry;
}

LVideoFormat Format() { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 30); }

void BM_CacheWrite(benchmark::State& state) {
  Frames& frames = TheFrames();
  if (frames.folder.empty()) return state.SkipWithError("no folder");
  const QMCacheFile entry = Entry(frames.folder);
  for (auto _ : state) {
    // A new sink per pass, so creating it and finishing the files are part of the measured time.
    QMCacheVideoSink sink(entry, Format(), 0, 0);
    for (const LVideoFrame& frame : frames.frames) {
      if (!sink.WriteFrame(frame)) return state.SkipWithError("write failed");
    }
    if (!sink.Finish()) return state.SkipWithError("finish failed");
  }
  // A rate counter is divided by the elapsed time: 3 passes give 150 frames over the total.
  // UseRealTime below makes that wall time instead of the main thread's CPU time.
  state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  // Size of the data file left by the last pass; the index file is not included.
  state.counters["bytes_per_frame"] =
      double(LFile::GetFileSizeBytes64(entry.dataFilePath.GetString())) / kFrames;
}
BENCHMARK(BM_CacheWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CacheRead(benchmark::State& state) {
  Frames& frames = TheFrames();
  if (frames.folder.empty()) return state.SkipWithError("no folder");
  const QMCacheFile entry = Entry(frames.folder);
  {
    // Writes its own entry, so the benchmark also works when it is run alone. The block ends the
    // sink's life before a reader opens the files.
    QMCacheVideoSink sink(entry, Format(), 0, 0);
    for (const LVideoFrame& frame : frames.frames) sink.WriteFrame(frame);
    if (!sink.Finish()) return state.SkipWithError("write failed");
  }
  // One decoder serves all passes, so its set-up is not timed. The reader is made anew in each
  // pass, to start again at the first frame.
  QMCacheVideoDecoder decoder;
  if (!decoder.Init(kWidth, kHeight)) return state.SkipWithError("no decoder");
  LSizedArray<unsigned char> bytes;
  LVideoFrame frame;
  for (auto _ : state) {
    QMCacheVideoReader reader;
    int width, height, horizontal, vertical, position;
    unsigned alpha;
    if (!reader.Init(entry, width, height, horizontal, vertical)) return state.SkipWithError("no reader");
    int read = 0;
    while (reader.ReadNextData(bytes, position, alpha)) {
      if (!decoder.DecodeFrame(frame, bytes.GetData(), unsigned(bytes.GetSize()), alpha, horizontal, vertical))
        return state.SkipWithError("decode failed");
      ++read;
    }
    // The loop above ends whenever ReadNextData returns false, whatever the reason. The count
    // shows whether all 50 frames came back, and also catches a frame the unchecked writes above
    // did not store.
    if (read != kFrames) return state.SkipWithError("frames missing");
  }
  state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Colour alone, ours and ffmpeg's, on the same full-range YUV frames; ratio above 1 means
// ours is slower.
void BM_ColourEncodeAgainstFFmpeg(benchmark::State& state) {
  Frames& frames = TheFrames();
  if (frames.folder.empty()) return state.SkipWithError("no folder");
  QMJpegEncoder encoder(kWidth, kHeight);
  // Four bytes per pixel, 2,359,296 in all, against 884,736 for the uncompressed 4:2:0 picture.
  // One buffer is reused, as only the encoded size is kept.
  std::vector<unsigned char> output(size_t(kWidth) * kHeight * 4);
  double ours = 0, theirs = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Reset in each pass, so that at the end it holds the bytes of one pass and can be divided by
    // kFrames below.
    bytes = 0;
    for (const LImageBuffer& image : frames.yuv) {
      const int n = encoder.Encode(image, output.data(), unsigned(output.size()));
      if (n <= 0) return state.SkipWithError("encode failed");
      bytes += unsigned(n);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The raw file does not describe itself: size and pixel format given here must be changed
    // together with kWidth, kHeight and the format in Frames.
    const double ffmpeg = benchtools::FFmpegBenchmarkSeconds(
        {"-f", "rawvideo", "-pix_fmt", "yuvj420p", "-s", "1024x576", "-r", "25", "-i", frames.folder + "/frames.yuv",
         "-c:v", "mjpeg", "-q:v", "2", "-f", "null", "-"},
        frames.folder + "/ffmpeg.log");
    if (ffmpeg < 0) return state.SkipWithError("ffmpeg failed");
    ours += seconds;
    theirs += ffmpeg;
    // Only our encode counts as the benchmark's time, and the fps rate is taken over it.
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  // Worked out by hand, because a rate counter would divide by our time instead of ffmpeg's.
  state.counters["ffmpeg_fps"] = double(kFrames) * double(state.iterations()) / theirs;
  state.counters["time_ratio"] = ours / theirs;
  state.counters["bytes_per_frame"] = double(bytes) / kFrames;
}
BENCHMARK(BM_ColourEncodeAgainstFFmpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// The layer compositor at 1080p: 1, 2 and 4 layers whose pixels are opaque, half
// transparent or a mix of opaque, half and fully transparent, blended on the calling
// thread (the processor count faked to 1) and on the two workers (faked to 4), from sources
// that write every frame or hand over ready pictures (the compositor's own work). Goal: 4
// mixed layers under 16 ms a frame. BM_FfmpegOverlay lays the same four mixed BGRA
// layers over each other with ffmpeg's overlay filter in this run (-benchmark wall time
// per frame, one thread), for the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench/ffmpeg_command_line.h"
#include "engine/combined_video_source.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kW = 1920, kH = 1080;
enum Alpha { kOpaque, kHalf, kMixed };

void Fill(LImageBuffer& image, Alpha kind, int layer) {
  for (int y = 0; y < kH; ++y) {
    unsigned char* row = image.GetPictureRow(y);
    for (int x = 0; x < kW; ++x) {
      const int a = kind == kOpaque ? 255 : kind == kHalf ? 128 : ((x + y + layer) % 3 == 0 ? 255 : (x + y + layer) % 3 == 1 ? 128 : 0);
      row[x * 4] = (unsigned char)(x + layer * 40);
      row[x * 4 + 1] = (unsigned char)(y + layer * 20);
      row[x * 4 + 2] = (unsigned char)(x ^ y);
      row[x * 4 + 3] = (unsigned char)a;
    }
  }
}

// One prepared picture, endlessly, a frame period apart: written into the frame each read
// (as a decoding and converting layer fills its frames), or handed over ready without a copy
// and taken back when the compositor lets go of it, so that the time is the compositor's alone.
class PictureSource : public LVideoSourceBase {
public:
  PictureSource(Alpha kind, int layer, bool handOver)
      : picture_(LImageFormat(LPF_B8G8R8A8, kW, kH)), handOver_(handOver) {
    Fill(picture_, kind, layer);
    format = LVideoFormat(picture_.GetFormat(), 25.0);
    length = 1 << 30;
    // The compositor holds two pictures of a layer; a third is ready for the next read.
    if (handOver_) {
      for (LImageBuffer& ready : ready_) {
        ready.AllocateNewBuffer(picture_.GetFormat());
        LImageBufferCopy(ready, picture_);
      }
    }
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (handOver_) {
      LImageBuffer& ready = ready_[next_];
      if (!ready.IsValid()) {
        ready.AllocateNewBuffer(picture_.GetFormat());
        LImageBufferCopy(ready, picture_);
      }
      frame.image.Swap(ready);
      next_ = (next_ + 1) % 3;
      frame.position = position;
    } else {
      frame.SetFrame(picture_.GetFormat(), position);
      LImageBufferCopy(frame.image, picture_);
    }
    position += 40;
    return true;
  }
  bool Seek(int target) override {
    position = target;
    return true;
  }
  bool IsEnd() override { return false; }

private:
  LImageBuffer picture_;
  LImageBuffer ready_[3];
  bool handOver_;
  int next_ = 0;
};

void BM_Compose(benchmark::State& state) {
  const int layers = int(state.range(0));
  const Alpha kind = Alpha(state.range(1));
  QMCombinedVideoSourceBase::SetConfiguredProcessors(state.range(2) ? 4 : 1);
  auto* combined = new QMCombinedVideoSourceBase(LVideoFormat(LImageFormat(LPF_B8G8R8A8, kW, kH), 25.0));
  LVideoSource source(combined);
  for (int i = 0; i < layers; ++i) combined->AddSource(LVideoSource(new PictureSource(kind, i, state.range(3) != 0)));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    if (!source.ReadFrame(process, frame, kLWaitForever)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
  state.counters["workers"] = combined->BlendedOnWorkers();
  QMCombinedVideoSourceBase::SetConfiguredProcessors(0);
}
// Arguments: layers, alpha (0 opaque, 1 half, 2 mixed), workers, sources (0 write every
// frame, 1 hand over ready pictures).
BENCHMARK(BM_Compose)
    ->ArgsProduct({{1, 2, 4}, {kOpaque, kHalf, kMixed}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_FfmpegOverlay(benchmark::State& state) {
  char folder[] = "/tmp/qm_compositor_bench_XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no folder");
  constexpr int kFrames = 25;
  std::vector<std::string> args = {"-threads", "1", "-filter_threads", "1"};
  for (int layer = 0; layer < 4; ++layer) {
    const std::string path = std::string(folder) + "/layer" + std::to_string(layer) + ".bgra";
    LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kW, kH));
    Fill(image, kMixed, layer);
    FILE* out = fopen(path.c_str(), "wb");
    for (int i = 0; i < kFrames; ++i)
      for (int y = 0; y < kH; ++y) fwrite(image.GetPictureRow(y), 4, kW, out);
    fclose(out);
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1920x1080", "-i", path});
  }
  args.insert(args.end(), {"-filter_complex", "[0][1]overlay=format=rgb[a];[a][2]overlay=format=rgb[b];[b][3]overlay=format=rgb,format=bgra",
                           "-f", "null", "-"});
  double seconds = -1;
  for (auto _ : state) seconds = benchtools::FFmpegBenchmarkSeconds(args, std::string(folder) + "/ffmpeg.log");
  for (int layer = 0; layer < 4; ++layer) unlink((std::string(folder) + "/layer" + std::to_string(layer) + ".bgra").c_str());
  unlink((std::string(folder) + "/ffmpeg.log").c_str());
  rmdir(folder);
  if (seconds < 0) return state.SkipWithError("ffmpeg failed");
  state.counters["ms_per_frame"] = seconds * 1000 / kFrames;
}
BENCHMARK(BM_FfmpegOverlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The stylise effect sources at 1080p on one core, per frame through a clip's chain over
// a source that hands out copies of one testsrc2 frame; BM_Input is that input through
// an empty chain, to be taken off with the filter's own time (stylise_filter_bench) to
// give what a source adds (goal: under 1 ms). Glow, Shadow and Diffuse whole, beside
// ffmpeg's gblur=sigma=12 under an overlay of the frame with -filter_threads 1 over the
// same frame in the same run (per frame, ffmpeg's null-filter time taken off). Goals:
// Diffuse under 6 ms, Glow and Shadow within 1.5 times the ffmpeg figure.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "bench/testsrc2_frame.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_video_source.h"
#include "llib/effects/stylise_effect_sources.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kW = benchtools::kTestsrc2Width, kH = benchtools::kTestsrc2Height;
constexpr int kLoops = 50;

// Copies of one frame, opaque but for a band of half-transparent rows, 40 ms apart.
class RepeatedFrame : public LVideoSourceBase {
public:
  RepeatedFrame() {
    picture_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, kW, kH));
    benchtools::ReadTestsrc2Frame(picture_);
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = picture_.GetPictureRow(y);
      for (int x = 0; x < kW; ++x) row[4 * x + 3] = y > 400 && y < 600 ? 128 : 255;
    }
    format = LVideoFormat(picture_.GetFormat(), 25);
    length = 1 << 30;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.SetFrame(picture_.GetFormat(), next_);
    if (!frame.IsValid()) return false;
    LImageBufferCopy(frame.image, picture_);
    position = next_;
    next_ += 40;
    return true;
  }
  bool Seek(int target) override {
    next_ = target;
    return true;
  }
  bool IsEnd() override { return false; }

private:
  LImageBuffer picture_;
  int next_ = 0;
};

void Run(benchmark::State& state, LPtr<LEffectItem> item) {
  LEffectChain chain;
  if (item) chain.AddEffectItem(std::move(item));
  const LVideoSource input(new RepeatedFrame());
  LEffectVideoSourceBase pipeline(input, chain, input.GetFormat(), false);
  if (!pipeline.GetSkippedTypes().empty()) return state.SkipWithError("no source");
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    if (!pipeline.ReadFrame(process, frame, kLWaitForever)) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
}

void BM_Input(benchmark::State& s) { Run(s, LPtr<LEffectItem>()); }
// The type's record at its defaults.
void BM_Source(benchmark::State& s) { Run(s, LEffectCreate(int(s.range(0)))); }

template <class Record>
void BM_Valued(benchmark::State& s) {
  auto item = LPtr<LEffectItem>(new Record());
  static_cast<Record&>(*item).SetConstant(double(s.range(0)));
  Run(s, std::move(item));
}

void BM_Shadow(benchmark::State& s) {
  auto item = LPtr<LEffectItem>(new LEffectShadow());
  auto& shadow = static_cast<LEffectShadow&>(*item);
  shadow.distance.SetConstant(0.02);
  shadow.blurriness.SetConstant(double(s.range(0)));
  Run(s, std::move(item));
}

BENCHMARK(BM_Input)->Unit(benchmark::kMillisecond);
// Two-Tone, Old Film, Waves, Ripple, Oil Painting, Cartoon, Pixelate, Fisheye, Edge
// Detection, Vignette, Blur / Sharpen, Border, Noise, Tiles, Green Screen.
BENCHMARK(BM_Source)
    ->ArgName("type")
    ->Args({37})->Args({4})->Args({10})->Args({11})->Args({9})->Args({41})->Args({15})->Args({47})->Args({7})
    ->Args({39})->Args({16})->Args({38})->Args({5})->Args({40})->Args({31})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Valued<LEffectGlow>)->ArgName("glow")->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Valued<LEffectDiffuse>)->ArgName("diffuse")->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shadow)->ArgName("blurriness")->Arg(10)->Arg(36)->Unit(benchmark::kMillisecond);

double FfmpegSeconds(const std::string& filter) {
  const std::string& frame = benchtools::Testsrc2RawFrame();
  return benchtools::FFmpegBenchmarkSeconds(
      {"-threads", "1", "-filter_threads", "1", "-stream_loop", std::to_string(kLoops - 1), "-f", "rawvideo",
       "-pix_fmt", "bgra", "-s", "1920x1080", "-i", frame, "-vf", filter, "-f", "null", "-"},
      frame + ".log");
}

void BM_Ffmpeg(benchmark::State& state, std::string filter) {
  if (benchtools::Testsrc2RawFrame().empty()) return state.SkipWithError("no frame");
  for (auto _ : state) {
    const double with = FfmpegSeconds(filter), without = FfmpegSeconds("null");
    if (with < 0 || without < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(std::max(1e-6, with - without) / kLoops);
  }
}
BENCHMARK_CAPTURE(BM_Ffmpeg, gblur_overlay, "split[a][b];[b]gblur=sigma=12[g];[g][a]overlay")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

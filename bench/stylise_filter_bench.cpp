// The stylise image filters on a 1080p BGRA testsrc2 frame on one core, each against the
// nearest ffmpeg filter run with -filter_threads 1 over the same raw frame in the same
// run (sobel, chromakey, vignette, noise, pixelize, lenscorrection); the ffmpeg figures
// are per frame with ffmpeg's time for the same frames through the null filter taken
// off. Goal: within 1.5 times the peer; the filters without one (oil painting, cartoon,
// tiles, waves, ripple, two tone, border, old film) under 20 ms a frame, oil painting at
// radius 21 under 150 ms. Oil painting, cartoon, waves, vignette, tiles and old film's
// shifted grey run on the caller alone (pool:0) and in bands on the shared pool of up to
// four threads (pool:1), as the effect sources run them; ffmpeg's peers run on one thread
// either way.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "bench/testsrc2_frame.h"
#include "llib/effects/key_tone_filters.h"
#include "llib/effects/stylise_filters.h"
#include "llib/effects/tiles_filter.h"
#include "llib/effects/warp_filters.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/work_pool.h"

namespace {

constexpr int kW = benchtools::kTestsrc2Width, kH = benchtools::kTestsrc2Height;
constexpr int kLoops = 50;

LImageBuffer Frame() {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kW, kH));
  benchtools::ReadTestsrc2Frame(image);
  for (int y = 0; y < kH; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < kW; ++x) row[4 * x + 3] = uint8_t(x + 3 * y);
  }
  return image;
}

LProcessInterfaceVoid gVoid;

// From a kept source into a destination.
void Into(benchmark::State& state, const std::function<void(LImageBuffer&, const LImageBuffer&)>& run) {
  const LImageBuffer source = Frame();
  LImageBuffer out(source.GetFormat());
  for (auto _ : state) {
    run(out, source);
    benchmark::DoNotOptimize(out.GetData());
  }
}

// In place on a fresh copy each time; the copy is not timed.
void InPlace(benchmark::State& state, const std::function<void(LImageBuffer&)>& run) {
  const LImageBuffer source = Frame();
  LImageBuffer image(source.GetFormat());
  for (auto _ : state) {
    state.PauseTiming();
    LImageBufferCopy(image, source);
    state.ResumeTiming();
    run(image);
    benchmark::DoNotOptimize(image.GetData());
  }
}

void BM_Sobel(benchmark::State& s) {
  Into(s, [](LImageBuffer& d, const LImageBuffer& i) { LImgProSobelEdgeDetector<LPFB8G8R8A8>().ProcessImage(gVoid, d, i); });
}
// The shared pool when the last argument is 1, the caller alone when 0.
LWorkPool* PoolOf(benchmark::State& s, int argument) { return s.range(argument) ? &LWorkPool::Shared() : nullptr; }

void BM_OilPainting(benchmark::State& s) {
  LImgProOilPainting oil;
  oil.SetRadius(int(s.range(0)));
  oil.SetPool(PoolOf(s, 1));
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { oil.ProcessImage(gVoid, d, i); });
}
void BM_Pixelate(benchmark::State& s) {
  LImgProPixelate p;
  p.SetBlockSize(16);
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { p.ProcessImage(gVoid, d, i); });
}
void BM_Cartoon(benchmark::State& s) {
  LImageProcessCartoon c;
  c.SetColourCount(16);
  c.SetEdgeThreshold(40);
  c.SetSmoothingRadius(3);
  c.SetPool(PoolOf(s, 0));
  InPlace(s, [&](LImageBuffer& i) { c.ProcessImage(gVoid, i); });
}
void BM_Fisheye(benchmark::State& s) {
  LImgProFisheye f;
  f.SetCurvature(2);
  f.SetZoom(1);
  f.SetBilinear(true);
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { f.ProcessImage(gVoid, d, i); });
}
void BM_Waves(benchmark::State& s) {
  LImgProWarpWaves w;
  w.SetAmplitude(5, 15);
  w.SetPool(PoolOf(s, 0));
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { w.ProcessImage(gVoid, d, i); });
}
void BM_Ripple(benchmark::State& s) {
  LImgProRipple r;
  r.SetAmplitude(0.01, 0.01);
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { r.ProcessImage(gVoid, d, i); });
}
void BM_ChromaKey(benchmark::State& s) {
  const LImgProChromaKey key(0, 200, 0, 20, 80, 1);
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { key.ProcessImage(gVoid, d, i); });
}
void BM_TwoTone(benchmark::State& s) {
  const LImgProTwoTone tone(128, LGuiColorRef(20, 20, 80), LGuiColorRef(250, 240, 200));
  InPlace(s, [&](LImageBuffer& i) { tone.ProcessImage(gVoid, i); });
}
void BM_Vignette(benchmark::State& s) {
  LImgProVignette v;
  v.SetSize(0.3);
  v.SetStrength(1);
  v.SetPool(PoolOf(s, 0));
  InPlace(s, [&](LImageBuffer& i) { v.ProcessImage(gVoid, i); });
}
void BM_Border(benchmark::State& s) {
  LImgProBorder b;
  b.SetSize(0.05);
  InPlace(s, [&](LImageBuffer& i) { b.ProcessImage(gVoid, i); });
}
void BM_OldFilm(benchmark::State& s) {
  LImgProOldFilm film;
  InPlace(s, [&](LImageBuffer& i) { film.ProcessImage(gVoid, i); });
}
// The grey and the shake in one pass, as the effect source draws a frame.
void BM_OldFilmShifted(benchmark::State& s) {
  LImgProOldFilm film;
  LWorkPool* pool = PoolOf(s, 0);
  Into(s, [&](LImageBuffer& d, const LImageBuffer& i) { film.ProcessShifted(gVoid, d, i, 3, -2, pool); });
}
void BM_Noise(benchmark::State& s) {
  LImgProNoise noise;
  InPlace(s, [&](LImageBuffer& i) { LApplyImageProcess(i, noise, gVoid); });
}
void BM_Tiles(benchmark::State& s) {
  LImgProTiles tiles;
  tiles.SetTileCount(10);
  tiles.SetEdgeSize(0.1f);
  tiles.SetShape(int(s.range(0)));
  tiles.SetPool(PoolOf(s, 1));
  InPlace(s, [&](LImageBuffer& i) { tiles.DrawTiles(gVoid, i); });
}

BENCHMARK(BM_Sobel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OilPainting)
    ->ArgNames({"radius", "pool"})
    ->ArgsProduct({{3, 5, 9, 21}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixelate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cartoon)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fisheye)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Waves)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ripple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChromaKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoTone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vignette)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Border)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldFilm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldFilmShifted)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiles)->ArgNames({"shape", "pool"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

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
#define QM_FFMPEG(name, filter) \
  BENCHMARK_CAPTURE(BM_Ffmpeg, name, filter)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
QM_FFMPEG(sobel, "sobel");
QM_FFMPEG(chromakey, "chromakey=color=0x00c800:similarity=0.1:blend=0.2");
QM_FFMPEG(vignette, "vignette");
QM_FFMPEG(noise, "noise=alls=13");
QM_FFMPEG(pixelize, "pixelize=w=16:h=16");
QM_FFMPEG(lenscorrection, "lenscorrection=k1=-0.2:k2=0.05:i=bilinear");

}  // namespace

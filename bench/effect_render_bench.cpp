// The rendering effects at 1080p on one core: every colour processor, the mask source
// (polygon painting plus blending, plain and feathered; it alone shares a frame's work with
// up to three threads of a pool, so its CPU column is the whole process's), the box-cascade
// blur at radii 1, 3, 12.5 and 50, the geometric, levels and curves sources and the
// gradient. Goal: at most 4 ms a frame, or at most 1.5 times the matching ffmpeg filter run
// with -filter_threads 1 over the same raw frames in the same run (negate,
// colorchannelmixer, lutrgb, gblur, crop and pad, scale, rotate, hflip, normalize,
// gradients); the ffmpeg figures are per frame with ffmpeg's time for the same frames
// through the null filter taken off. The sources' figures include their input's copy of the
// frame (BM_Source/input); BM_DrawQuad is the Motion source's drawing alone, on the caller
// (its processor time on one thread) and on the shared pool.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/colour_processors.h"
#include "llib/effects/geometry_effect_sources.h"
#include "llib/effects/gradient_source.h"
#include "llib/effects/levels_curves.h"
#include "llib/effects/mask_source.h"
#include "llib/effects/smooth_sharpen.h"
#include "llib/graphics/image_bcg.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/graphics/image_draw_quad.h"
#include "llib/graphics/image_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/work_pool.h"

namespace {

constexpr int kW = 1920, kH = 1080;

LImageBuffer Frame() {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kW, kH));
  qmtest::FillPattern(image, 7);
  return image;
}

void Run(benchmark::State& state, const std::function<void(LImageBuffer&)>& process) {
  LImageBuffer image = Frame();
  for (auto _ : state) {
    process(image);
    benchmark::DoNotOptimize(image.GetData());
  }
}

template <class P>
std::function<void(LImageBuffer&)> With(P processor) {
  return [processor](LImageBuffer& image) { LApplyImageProcess(image, processor); };
}

void BM_Colour(benchmark::State& state, std::string name) {
  LImgProSaturation saturation;
  saturation.SetSaturation(25);
  LImgProHue hue;
  hue.SetHue(90);
  LImgProTemperature temperature;
  temperature.SetTemperature(64);
  LImgProExposure exposure;
  exposure.SetExposure(std::pow(10.0, 0.4));
  const LTintTables tint(50, 100, 255, 50);
  std::function<void(LImageBuffer&)> process;
  if (name == "negative") process = With(LImgProNegative());
  if (name == "black_and_white") process = With(LImageProcessBlackAndWhite());
  if (name == "sepia") process = With(LImageProcessSepia(1));
  if (name == "saturation") process = With(saturation);
  if (name == "hue") process = With(hue);
  if (name == "temperature") process = With(temperature);
  if (name == "exposure") process = With(exposure);
  if (name == "opacity") process = With(LImgProOpacity(50));
  if (name == "posterize") process = With(LImgProPosterize());
  if (name == "tint") process = [&](LImageBuffer& image) { tint.Apply(image); };
  if (name == "bcg")
    process = [](LImageBuffer& image) {
      LImgProBCG bcg(20, 30, 1.4);
      LProcessInterfaceVoid quiet;
      bcg.ProcessImage(quiet, image);
    };
  Run(state, process);
}
BENCHMARK_CAPTURE(BM_Colour, negative, "negative")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, black_and_white, "black_and_white")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, sepia, "sepia")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, bcg, "bcg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, saturation, "saturation")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, hue, "hue")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, temperature, "temperature")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, exposure, "exposure")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, tint, "tint")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, opacity, "opacity")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Colour, posterize, "posterize")->Unit(benchmark::kMillisecond);

double FfmpegSeconds(const std::string& filter);

// The blur beside ffmpeg's gblur of sigma radius / 3 on all four planes with one thread, in
// the same run: gblur_ms per frame and ratio, ours over gblur's.
void BM_SmoothSharpen(benchmark::State& state) {
  const double radius = state.range(0) / 10.0;
  LImgProSS ss;
  ss.SetRadius(-radius, true);
  LImageBuffer source = Frame(), out(source.GetFormat());
  LProcessInterfaceVoid process;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) ss.ProcessImage(process, out, source);
  const double ours =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      double(state.iterations());
  state.counters["boxes"] = ss.GetBoxCount();
  // Once a radius: the benchmark itself runs more than once to settle its iterations.
  static std::map<int64_t, double> peers;
  if (!peers.count(state.range(0))) {
    char sigma[32];
    std::snprintf(sigma, sizeof sigma, "%.4f", radius / 3);
    const double with = FfmpegSeconds(std::string("gblur=sigma=") + sigma + ":planes=15");
    const double without = FfmpegSeconds("null");
    if (with < 0 || without < 0) return;
    peers[state.range(0)] = std::max(1e-6, with - without) / 50 * 1000;
  }
  const double peer = peers[state.range(0)];
  state.counters["gblur_ms"] = peer;
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_SmoothSharpen)->Arg(10)->Arg(30)->Arg(125)->Arg(500)->Unit(benchmark::kMillisecond);

// One frame over and over, as a decoder's frames come.
class Repeat : public LVideoSourceBase {
public:
  Repeat() : picture_(Frame()) {
    format = LVideoFormat(picture_.GetFormat(), 25);
    length = 1000000;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.SetFrame(picture_.GetFormat(), position += 40);
    LImageBufferCopy(frame.image, picture_);
    return true;
  }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }

private:
  LImageBuffer picture_;
};

// The mask around an effect that leaves the frame as it is: reading and copying the
// frame, painting the polygon and blending; the input's own copy is measured alone.
// Arguments: feathering in per cent, masked or not, a polygon that moves each frame (made
// again every frame) or stays (kept), and a large triangle or one a fifth of the frame wide.
void BM_Mask(benchmark::State& state) {
  LEffectMask mask;
  mask.pointsX.Clear();
  mask.pointsY.Clear();
  const double size = state.range(3) ? 0.25 : 1;
  mask.AddPoint(0.1 * size, 0.1 * size);
  mask.AddPoint(0.9 * size, 0.2 * size);
  mask.AddPoint(0.6 * size, 0.9 * size);
  if (state.range(2)) {
    mask.pointsX.begin()->AddKeyUnique(0, 0.1 * size);
    mask.pointsX.begin()->AddKeyUnique(1, 0.3 * size);
  }
  mask.feathering.SetConstant(state.range(0) / 100.0);
  LVideoSource input(new Repeat());
  LVideoSource masked;
  if (state.range(1)) {
    auto* source = new LMaskSource(input, mask, kLMaskBlendOver);
    masked = LVideoSource(source);
    source->SetEffectSource(source->GetEffectProxySource());
  } else {
    masked = input;
  }
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) masked.ReadFrame(process, frame, kLWaitForever);
}
BENCHMARK(BM_Mask)
    ->Args({0, 0, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({50, 1, 0, 0})
    ->Args({100, 1, 0, 0})
    ->Args({0, 1, 1, 0})
    ->Args({50, 1, 1, 0})
    ->Args({100, 1, 1, 0})
    ->Args({100, 1, 1, 1})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The geometric, levels and curves sources over a repeated frame, and the gradient.
void BM_Source(benchmark::State& state, std::string name) {
  LVideoSource input(new Repeat());
  const LVideoFormat format = input.GetFormat();
  LEffectCrop crop;
  crop.x1.SetConstant(10), crop.y1.SetConstant(20), crop.x2.SetConstant(60),
      crop.y2.SetConstant(70);
  LEffectZoom zoom;
  zoom.x1.SetConstant(25), zoom.y1.SetConstant(25), zoom.x2.SetConstant(75),
      zoom.y2.SetConstant(75);
  LEffectRotate rotate;
  rotate.z.SetConstant(30);
  LEffectScale scale;
  scale.x.SetConstant(0.8), scale.y.SetConstant(0.8);
  LEffectMotion motion;
  motion.rotation.SetConstant(10), motion.scale.SetConstant(0.7), motion.positionX.SetConstant(10);
  LEffectPosition position;
  position.x.SetConstant(10), position.y.SetConstant(5);
  LEffectMirror mirror;
  LEffectCurves curves;
  curves.master.SetPoints({{0, 20}, {128, 200}, {255, 240}});
  curves.master.UpdateCurveValues();
  curves.red.SetPoints({{0, 255}, {255, 0}});
  curves.red.UpdateCurveValues();
  const LGuiColorRef colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const float stops[3] = {0, 0.3f, 1};
  LVideoSource source;
  if (name == "crop") source = LVideoSource(new LCropZoomSource(input, crop));
  if (name == "zoom") source = LVideoSource(new LCropZoomSource(input, zoom));
  if (name == "rotate_30") source = LVideoSource(new LRotateSource(input, rotate, format));
  if (name == "scale") source = LVideoSource(new LScaleSource(input, scale, format));
  if (name == "motion") source = LVideoSource(new LMotionSource(input, motion, format));
  if (name == "position") source = LVideoSource(new LPositionSource(input, position, format));
  if (name == "mirror") source = LVideoSource(new LMirrorSource(input, mirror));
  if (name == "auto_levels")
    source = LVideoSource(new LAutoLevelsSource(input, LEffectAutoLevels()));
  if (name == "curves_1") source = LVideoSource(new LCurvesSource(input, curves, 1));
  if (name == "curves_all") source = LVideoSource(new LCurvesSource(input, curves));
  if (name == "gradient")
    source = LOpenGradientSource(format, colours, stops, 3, {0, 0}, {1, 1}, 1000000, false);
  if (name == "input") source = input;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) source.ReadFrame(process, frame, kLWaitForever);
}
// The quad the Motion source draws (turned 10 degrees, at 0.7 of the frame, moved a tenth
// across) without the source around it: on the caller alone (pool 0), which is the
// processor time the drawing takes, and in bands on the shared pool (1).
void BM_DrawQuad(benchmark::State& state) {
  const LImageBuffer texture = Frame();
  LImageBuffer target(texture.GetFormat());
  const double aspect = double(kW) / kH;
  LMatrix<double> projection, model;
  LMatrixOrtho(projection, -aspect / 2, aspect / 2, -0.5, 0.5, -1.0, 1.0);
  model.PreRotateAboutZ(-10 * 0.01745329251);
  model.Translate(0.1 * aspect, 0, 1, true);
  model.PreScale(0.7, 0.7, 1);
  const LMatrix<double> transform = LMatrix<double>::Product(model, projection);
  LWorkPool* pool = state.range(0) ? &LWorkPool::Shared() : nullptr;
  for (auto _ : state) {
    LImageDrawQuad(target, texture, transform, {0, 0, 1, 1}, {-aspect / 2, -0.5, aspect / 2, 0.5}, pool);
    benchmark::DoNotOptimize(target.GetData());
  }
}
BENCHMARK(BM_DrawQuad)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Source, input, "input")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, crop, "crop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, zoom, "zoom")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, rotate_30, "rotate_30")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, scale, "scale")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, motion, "motion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, position, "position")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, mirror, "mirror")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, auto_levels, "auto_levels")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, curves_1, "curves_1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, curves_all, "curves_all")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Source, gradient, "gradient")->Unit(benchmark::kMillisecond);

// Curves alone, in place, on 1, 2, 4 and 8 band workers and on one per configured
// processor (0): how the bands scale, in wall time since the workers do the work.
void BM_CurvesWorkers(benchmark::State& state) {
  LCurveSettings master, red, identity;
  master.SetPoints({{0, 20}, {128, 200}, {255, 240}});
  master.UpdateCurveValues();
  red.SetPoints({{0, 255}, {255, 0}});
  red.UpdateCurveValues();
  const int workers = state.range(0) ? int(state.range(0)) : LImgProCurves::ConfiguredProcessors();
  LImgProCurves curves(master, red, identity, identity, workers);
  LImageBuffer image = Frame();
  LProcessInterfaceVoid process;
  for (auto _ : state) curves.ProcessImage(process, image);
  state.counters["workers"] = workers;
}
BENCHMARK(BM_CurvesWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The raw frames ffmpeg filters: ten 1080p BGRA frames, looped to 50; gone at exit.
char gFolder[] = "/tmp/qm_effect_bench_XXXXXX";

void RemoveRawFrames() {
  const std::string folder = gFolder;
  std::remove((folder + "/frames.bgra").c_str());
  std::remove((folder + "/frames.bgra.log").c_str());
  rmdir(folder.c_str());
}

const std::string& RawFrames() {
  static std::string path = [] {
    if (!mkdtemp(gFolder)) return std::string();
    std::atexit(RemoveRawFrames);
    std::string file = std::string(gFolder) + "/frames.bgra";
    FILE* out = fopen(file.c_str(), "wb");
    if (!out) return std::string();
    for (int i = 0; i < 10; ++i) {
      LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kW, kH));
      qmtest::FillPattern(image, uint32_t(i + 1));
      for (int y = 0; y < kH; ++y) fwrite(image.GetPictureRow(y), 4, kW, out);
    }
    fclose(out);
    return file;
  }();
  return path;
}

double FfmpegSeconds(const std::string& filter) {
  const std::string& frames = RawFrames();
  return benchtools::FFmpegBenchmarkSeconds(
      {"-threads", "1", "-filter_threads", "1", "-stream_loop", "4", "-f", "rawvideo", "-pix_fmt",
       "bgra", "-s", "1920x1080", "-i", frames, "-vf", filter, "-f", "null", "-"},
      frames + ".log");
}

void BM_Ffmpeg(benchmark::State& state, std::string filter) {
  if (RawFrames().empty()) return state.SkipWithError("no frames");
  for (auto _ : state) {
    const double with = FfmpegSeconds(filter), without = FfmpegSeconds("null");
    if (with < 0 || without < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(std::max(1e-6, with - without) / 50);
  }
}
BENCHMARK_CAPTURE(BM_Ffmpeg, negate, "negate")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, colorchannelmixer_sepia,
                  "colorchannelmixer=.311:.623:.156:0:.24:.56:.16:0:.237:.394:.079")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, lutrgb_posterize,
                  "lutrgb=r='if(lt(val,64),0,if(gte(val,192),255,if(lt(val,128),96,160)))'"
                  ":g='if(lt(val,64),0,if(gte(val,192),255,if(lt(val,128),96,160)))'"
                  ":b='if(lt(val,64),0,if(gte(val,192),255,if(lt(val,128),96,160)))'")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// sigma = radius / 3, as the cascade approximates it.
BENCHMARK_CAPTURE(BM_Ffmpeg, gblur_1, "gblur=sigma=0.3333:planes=15")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, gblur_3, "gblur=sigma=1:planes=15")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, gblur_12_5, "gblur=sigma=4.1667:planes=15")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, gblur_50, "gblur=sigma=16.667:planes=15")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Ffmpeg, crop_pad, "crop=960:540:192:216,pad=1920:1080:192:216:color=black@0")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, scale_bilinear, "crop=960:540:480:270,scale=1920:1080:flags=bilinear")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, rotate_30, "rotate=30*PI/180:c=black@0:bilinear=1")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, hflip, "hflip")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, lutrgb_curves, "lutrgb=r='255-val':g='val':b='val'")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// Scale 0.8 fitted into the frame; Position's 10 % and 5 % shift; Auto Levels' stretch
// of each channel (to its ends rather than a percentile).
BENCHMARK_CAPTURE(BM_Ffmpeg, scale_pad,
                  "scale=1536:864:flags=bilinear,pad=1920:1080:192:108:color=black@0")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, shift_crop_pad,
                  "crop=1728:1026:0:0,pad=1920:1080:192:54:color=black@0")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ffmpeg, normalize, "normalize=smoothing=0:independence=1")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The 3-stop diagonal gradient as ffmpeg's own source makes it, 50 frames.
void BM_FfmpegGradient(benchmark::State& state) {
  if (RawFrames().empty()) return state.SkipWithError("no frames");
  for (auto _ : state) {
    const double seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-threads", "1", "-filter_threads", "1", "-f", "lavfi", "-i",
         "gradients=s=1920x1080:r=25:n=3:c0=red:c1=lime:c2=blue:x0=0:y0=0:x1=1919:y1=1079:speed=0."
         "00001",
         "-frames:v", "50", "-f", "null", "-"},
        RawFrames() + ".log");
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(std::max(1e-6, seconds) / 50);
  }
}
BENCHMARK(BM_FfmpegGradient)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The media stages at 1080p, in ms per frame: fitting an I420 frame to BGRA 720p
// beside one sws_scale call doing the same conversion and size, letterboxing BGRA
// to 720 x 576, the fixed-rate stage's copy of every frame, and the fast bilinear
// scaler beside libyuv's ARGBScale (bilinear), each pair measured in this process.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

extern "C" {
#include <libswscale/swscale.h>
}

#include "llib/graphics/image_scale_fast.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/yuv_library.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

LImageBuffer Picture(int32_t pf, int w, int h) {
  // The same pattern argument is used for each picture, so two scalers compared at one size read
  // equal pixels.
  LImageBuffer image(LImageFormat(pf, w, h));
  qmtest::FillPattern(image, 1);
  return image;
}

// One iteration reads one frame, so the reported time is per frame. The caller has built the chain
// of sources before the loop starts, which leaves its construction out. ClobberMemory makes the
// compiler treat the written pixels as used.
void Pull(benchmark::State& state, const LVideoSource& source) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    if (!source.ReadFrame(process, frame, kLWaitForever)) state.SkipWithError("no frame");
    benchmark::ClobberMemory();
  }
}

// An endless 25 fps stream of one picture, handed out without copying.
LVideoSource Lent(int32_t pf, int w, int h) {
  return LVideoSource(new stagetest::LendingSource(Picture(pf, w, h)));
}

void FitI420ToBGRA720p(benchmark::State& state) {
  const LVideoFormat target(LImageFormat(LPF_B8G8R8A8, 1280, 720), 25.0);
  Pull(state, LConvertVideoFormat(Lent(LPF_YUV420P, 1920, 1080), target, false));
}

void SwscaleI420ToBGRA720p(benchmark::State& state) {
  LImageBuffer source = Picture(LPF_YUV420P, 1920, 1080);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, 1280, 720));
  // The context is created once, outside the loop, because setting up the scaling filters costs
  // far more than reusing them; the loop times the conversion alone.
  SwsContext* context = sws_getContext(1920, 1080, AV_PIX_FMT_YUV420P, 1280, 720, AV_PIX_FMT_BGRA,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
  // sws_scale takes one pointer and one stride per plane. I420 fills three of the four entries and
  // packed BGRA one; the rest are zero-initialised.
  const uint8_t* in[4] = {source.GetData(), source.GetFirstScanLineU(), source.GetFirstScanLineV()};
  const int inStride[4] = {int(source.GetRowStride()), int(source.GetStrideU()),
                           int(source.GetStrideV())};
  uint8_t* out[4] = {destination.GetData()};
  const int outStride[4] = {int(destination.GetRowStride())};
  for (auto _ : state) {
    // Rows 0 to 1080 go in as a single slice, so each call produces a whole picture.
    sws_scale(context, in, inStride, 0, 1080, out, outStride);
    benchmark::ClobberMemory();
  }
  sws_freeContext(context);
}

void LetterboxBGRA(benchmark::State& state) {
  Pull(state, LQMLetterBox::OpenSource(Lent(LPF_B8G8R8A8, 1920, 1080), 720, 576, false));
}

void FixedRate(benchmark::State& state, int32_t pf) {
  // The target rate equals the 25 fps of the lent stream, so the stage has no rate to change and
  // its time is that of passing frames through.
  Pull(state, LVideoSource(new LFixedFramerateSource(Lent(pf, 1920, 1080), 25.0)));
}

void ScaleFast(benchmark::State& state, int sw, int sh, int dw, int dh) {
  LImageBuffer source = Picture(LPF_B8G8R8A8, sw, sh);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
  // The scaler lives across the iterations, so constructing it is not timed. Its call takes the
  // destination first, whereas LARGBScale below takes the source first.
  LImgProScaleBiFast scaler;
  for (auto _ : state) {
    scaler.ScaleBiB8G8R8A8(destination, source);
    benchmark::ClobberMemory();
  }
}

void ScaleLibyuv(benchmark::State& state, int sw, int sh, int dw, int dh) {
  LImageBuffer source = Picture(LPF_B8G8R8A8, sw, sh);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
  for (auto _ : state) {
    LARGBScale(source.GetData(), int(source.GetRowStride()), sw, sh, destination.GetData(),
               int(destination.GetRowStride()), dw, dh, true);
    benchmark::ClobberMemory();
  }
}

// Taking a std::function lets plain functions and lambdas with captures be registered alike, under
// names put together at run time.
void Add(const std::string& name, std::function<void(benchmark::State&)> run) {
  benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond);
}

int Register() {
  Add("Fit_I420_1080p_to_BGRA_720p/ours", FitI420ToBGRA720p);
  Add("Fit_I420_1080p_to_BGRA_720p/sws_scale", SwscaleI420ToBGRA720p);
  Add("Letterbox_BGRA_1080p_to_720x576", LetterboxBGRA);
  Add("FixedFramerate_copy/BGRA_1080p", [](auto& st) { FixedRate(st, LPF_B8G8R8A8); });
  Add("FixedFramerate_copy/I420_1080p", [](auto& st) { FixedRate(st, LPF_YUV420P); });
  struct {
    const char* name;
    int sw, sh, dw, dh;
  } scalings[] = {{"1080p_to_720p", 1920, 1080, 1280, 720},
                  {"720p_to_1080p", 1280, 720, 1920, 1080}};
  // Each size pair is registered for both scalers under one suffix, so their results can be
  // matched. The lambdas capture s by value because they run after Register has returned, when the
  // scalings array is gone.
  for (auto s : scalings) {
    Add(std::string("BGRA_scale/ScaleBiFast/") + s.name,
        [s](auto& st) { ScaleFast(st, s.sw, s.sh, s.dw, s.dh); });
    Add(std::string("BGRA_scale/libyuv_ARGBScale/") + s.name,
        [s](auto& st) { ScaleLibyuv(st, s.sw, s.sh, s.dw, s.dh); });
  }
  return 0;
}

// Initialising this constant is what calls Register, before main starts, so the benchmarks are
// known when the library comes to run them. The value 0 has no other use.
const int registered = Register();

}  // namespace

// Frame-sized image work at 1080p and 4K: I420 <-> BGRA conversion, BGRA
// scaling, quarter turns, flips and frame copies. Conversions and scaling
// are measured beside FFmpeg's sws_scale doing the same job in this process,
// copies beside memcpy.
#include <benchmark/benchmark.h>

#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

#include "llib/graphics/image_flip.h"
#include "llib/graphics/image_rotate.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/graphics/yuv_library.h"

namespace {

LImageBuffer Frame(int32_t pf, int w, int h) {
  LImageBuffer image(LImageFormat(pf, w, h));
  qmtest::FillPattern(image, 1);
  return image;
}

AVPixelFormat AvFormat(int32_t pf) { return pf == LPF_B8G8R8A8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P; }

// The plane pointers and strides swscale takes.
struct AvPlanes {
  uint8_t* data[4] = {};
  int stride[4] = {};
  explicit AvPlanes(LImageBuffer& image) {
    data[0] = image.GetData();
    stride[0] = int(image.GetRowStride());
    if (LPixelFormatIsPlanar420(image.GetPixelFormat())) {
      data[1] = image.GetFirstScanLineU();
      data[2] = image.GetFirstScanLineV();
      stride[1] = int(image.GetStrideU());
      stride[2] = int(image.GetStrideV());
    }
  }
};

void Swscale(benchmark::State& state, int32_t from, int sw, int sh, int32_t to, int dw, int dh) {
  LImageBuffer source = Frame(from, sw, sh);
  LImageBuffer destination(LImageFormat(to, dw, dh));
  SwsContext* context =
      sws_getContext(sw, sh, AvFormat(from), dw, dh, AvFormat(to), SWS_BILINEAR, nullptr, nullptr, nullptr);
  AvPlanes in(source), out(destination);
  for (auto _ : state) {
    sws_scale(context, in.data, in.stride, 0, sh, out.data, out.stride);
    benchmark::ClobberMemory();
  }
  sws_freeContext(context);
  state.counters["Mpixel/s"] = benchmark::Counter(double(dw) * dh, benchmark::Counter::kIsIterationInvariantRate);
}

void Convert(benchmark::State& state, int32_t from, int32_t to, int w, int h) {
  LImageBuffer source = Frame(from, w, h);
  LImageBuffer destination(LImageFormat(to, w, h));
  for (auto _ : state) {
    LConvertPixelFormat(destination, source);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate);
}

void ScaleBi(benchmark::State& state, int sw, int sh, int dw, int dh) {
  LImageBuffer source = Frame(LPF_B8G8R8A8, sw, sh);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
  LImgProScaleBi scaler;
  for (auto _ : state) {
    scaler.ProcessImage(destination, source);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(dw) * dh, benchmark::Counter::kIsIterationInvariantRate);
}

void LibraryScale(benchmark::State& state, int sw, int sh, int dw, int dh) {
  LImageBuffer source = Frame(LPF_B8G8R8A8, sw, sh);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
  for (auto _ : state) {
    LARGBScale(source.GetData(), int(source.GetRowStride()), sw, sh, destination.GetData(),
               int(destination.GetRowStride()), dw, dh, true);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(dw) * dh, benchmark::Counter::kIsIterationInvariantRate);
}

void Rotate90(benchmark::State& state, int32_t pf, int w, int h) {
  LImageBuffer source = Frame(pf, w, h);
  LImageBuffer destination(LImageFormat(pf, h, w));
  LImgProRotoClip roto(90, LRectangle(0, 0, h, w));
  for (auto _ : state) {
    roto.ProcessImage(destination, source);
    benchmark::ClobberMemory();
  }
}

void Flip(benchmark::State& state, int32_t pf, int mode, int w, int h) {
  LImageBuffer image = Frame(pf, w, h);
  LProcessInterfaceVoid process;
  LImgProFlip flip(mode);
  for (auto _ : state) {
    flip.ProcessImage(process, image);
    benchmark::ClobberMemory();
  }
}

void FrameCopy(benchmark::State& state, int32_t pf, int w, int h) {
  LImageBuffer source = Frame(pf, w, h);
  LImageBuffer destination(LImageFormat(pf, w, h));
  for (auto _ : state) {
    LImageBufferCopy(destination, source);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * source.GetFormat().CalculateBufferSize());
}

void Memcpy(benchmark::State& state, int32_t pf, int w, int h) {
  LImageBuffer source = Frame(pf, w, h);
  LImageBuffer destination(LImageFormat(pf, w, h));
  const size_t n = source.GetFormat().CalculateBufferSize();
  for (auto _ : state) {
    std::memcpy(destination.GetData(), source.GetData(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

constexpr int k1080[] = {1920, 1080}, k4K[] = {3840, 2160};

}  // namespace

#define QM_SIZES(name, fn, ...)                                                   \
  BENCHMARK_CAPTURE(fn, name##_1080p, __VA_ARGS__, k1080[0], k1080[1])->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, name##_4K, __VA_ARGS__, k4K[0], k4K[1])->Unit(benchmark::kMillisecond)

QM_SIZES(I420_to_BGRA, Convert, LPF_YUV420P, LPF_B8G8R8A8);
BENCHMARK_CAPTURE(Swscale, I420_to_BGRA_1080p, LPF_YUV420P, 1920, 1080, LPF_B8G8R8A8, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, I420_to_BGRA_4K, LPF_YUV420P, 3840, 2160, LPF_B8G8R8A8, 3840, 2160)->Unit(benchmark::kMillisecond);
QM_SIZES(BGRA_to_I420, Convert, LPF_B8G8R8A8, LPF_YUV420P);
BENCHMARK_CAPTURE(Swscale, BGRA_to_I420_1080p, LPF_B8G8R8A8, 1920, 1080, LPF_YUV420P, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, BGRA_to_I420_4K, LPF_B8G8R8A8, 3840, 2160, LPF_YUV420P, 3840, 2160)->Unit(benchmark::kMillisecond);
QM_SIZES(J420_to_BGRA, Convert, LPF_YUVJ420P, LPF_B8G8R8A8);

BENCHMARK_CAPTURE(ScaleBi, BGRA_1080p_to_720p, 1920, 1080, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryScale, BGRA_1080p_to_720p, 1920, 1080, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, BGRA_1080p_to_720p, LPF_B8G8R8A8, 1920, 1080, LPF_B8G8R8A8, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleBi, BGRA_720p_to_1080p, 1280, 720, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryScale, BGRA_720p_to_1080p, 1280, 720, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, BGRA_720p_to_1080p, LPF_B8G8R8A8, 1280, 720, LPF_B8G8R8A8, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleBi, BGRA_4K_to_1080p, 3840, 2160, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryScale, BGRA_4K_to_1080p, 3840, 2160, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, BGRA_4K_to_1080p, LPF_B8G8R8A8, 3840, 2160, LPF_B8G8R8A8, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleBi, BGRA_1080p_to_4K, 1920, 1080, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryScale, BGRA_1080p_to_4K, 1920, 1080, 3840, 2160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Swscale, BGRA_1080p_to_4K, LPF_B8G8R8A8, 1920, 1080, LPF_B8G8R8A8, 3840, 2160)->Unit(benchmark::kMillisecond);

QM_SIZES(BGRA, Rotate90, LPF_B8G8R8A8);
QM_SIZES(BGR, Rotate90, LPF_B8G8R8);
QM_SIZES(BGRA_horizontal, Flip, LPF_B8G8R8A8, LImgProFlip::kHorizontal);
QM_SIZES(BGRA_vertical, Flip, LPF_B8G8R8A8, LImgProFlip::kVertical);
QM_SIZES(BGRA_both, Flip, LPF_B8G8R8A8, LImgProFlip::kBoth);
QM_SIZES(I420_horizontal, Flip, LPF_YUV420P, LImgProFlip::kHorizontal);

QM_SIZES(BGRA, FrameCopy, LPF_B8G8R8A8);
QM_SIZES(BGRA, Memcpy, LPF_B8G8R8A8);
QM_SIZES(I420, FrameCopy, LPF_YUV420P);
QM_SIZES(I420, Memcpy, LPF_YUV420P);

// Frame-sized image work at 1080p and 4K: I420 <-> BGRA conversion, BGRA
// scaling, alpha blending, quarter turns, flips and frame copies. Conversions and
// scaling are measured beside FFmpeg's sws_scale and libyuv doing the same job in
// this process, blending beside libyuv's ARGBBlend (goals: at most 1.5 times its
// time; scaling at most 2 times libyuv's ARGBScale), copies beside memcpy (at most
// 1.2 times). Run with --benchmark_enable_random_interleaving and repetitions on a
// shared machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

extern "C" {
#include <libswscale/swscale.h>
}

#include <libyuv/planar_functions.h>

#include "llib/graphics/image.h"
#include "llib/graphics/image_flip.h"
#include "llib/graphics/image_rotate.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/graphics/yuv_library.h"

namespace {

// Every benchmark here allocates and fills its pictures before the loop, so only the operation
// itself is timed, over the same memory on each pass. The measuring functions take formats and
// sizes as plain arguments; Register binds them to concrete cases under names that put ours and
// its peers side by side, and runs while the program's statics are initialised. ClobberMemory
// after each pass makes the compiler treat the written pixels as read, so it cannot drop the work.
// Results are rated in destination pixels or in bytes copied, except for turns and flips, which
// report time alone.
LImageBuffer Frame(int32_t pf, int w, int h) {
  LImageBuffer image(LImageFormat(pf, w, h));
  qmtest::FillPattern(image, 1);
  return image;
}

// Knows two formats only: whatever is not BGRA is taken for YUV420P, so callers must pass no other
// kind.
AVPixelFormat AvFormat(int32_t pf) { return pf == LPF_B8G8R8A8 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P; }

// The plane pointers and strides swscale takes.
struct AvPlanes {
  // swscale takes arrays of four planes; those a format lacks stay null with stride 0, as the last
  // three do for BGRA.
  uint8_t* data[4] = {};
  int stride[4] = {};
  // Keeps pointers into the image without owning it, so the image must outlive this object and
  // keep its buffer.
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

void Swscale(benchmark::State& state, int32_t from, int sw, int sh, int32_t to, int dw, int dh,
             int flags = SWS_BILINEAR) {
  LImageBuffer source = Frame(from, sw, sh);
  LImageBuffer destination(LImageFormat(to, dw, dh));
  // Made once outside the loop, so the building of swscale's filter tables is not part of the
  // measured time.
  SwsContext* context = sws_getContext(sw, sh, AvFormat(from), dw, dh, AvFormat(to), flags, nullptr, nullptr, nullptr);
  AvPlanes in(source), out(destination);
  for (auto _ : state) {
    // The slice starts at row 0 and has all sh source rows, so one call handles the whole picture.
    sws_scale(context, in.data, in.stride, 0, sh, out.data, out.stride);
    benchmark::ClobberMemory();
  }
  sws_freeContext(context);
  // The library multiplies the value by the iterations and divides by the time. A 1920 x 1080
  // destination adds 2,073,600 pixels a pass, so 2 ms a pass reads as about 1.04G. When scaling,
  // the source size does not enter into it.
  state.counters["Mpixel/s"] = benchmark::Counter(double(dw) * dh, benchmark::Counter::kIsIterationInvariantRate);
}

void Convert(benchmark::State& state, int32_t from, int32_t to, int w, int h) {
  LImageBuffer source = Frame(from, w, h);
  LImageBuffer destination(LImageFormat(to, w, h));
  for (auto _ : state) {
    // The destination comes first, here and in the other image calls of this kind; swapping the
    // two would overwrite the source.
    LConvertPixelFormat(destination, source);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate);
}

// libyuv's own 4:2:0 conversions: a block's sample repeated going up, its plain average
// going down.
void LibraryConvert(benchmark::State& state, bool toBGRA, int w, int h) {
  // Both pictures are filled because either may be the source; the other one is overwritten on
  // every pass.
  LImageBuffer planar = Frame(LPF_YUV420P, w, h), bgra = Frame(LPF_B8G8R8A8, w, h);
  for (auto _ : state) {
    if (toBGRA)
      LConvertYUV420PToARGB(planar.GetData(), int(planar.GetRowStride()), planar.GetFirstScanLineU(),
                            int(planar.GetStrideU()), planar.GetFirstScanLineV(), int(planar.GetStrideV()),
                            bgra.GetData(), int(bgra.GetRowStride()), w, h);
    else
      LConvertARGBToYUV420P(bgra.GetData(), int(bgra.GetRowStride()), planar.GetData(), int(planar.GetRowStride()),
                            planar.GetFirstScanLineU(), int(planar.GetStrideU()), planar.GetFirstScanLineV(),
                            int(planar.GetStrideV()), w, h);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate);
}

void ScaleBi(benchmark::State& state, int sw, int sh, int dw, int dh) {
  LImageBuffer source = Frame(LPF_B8G8R8A8, sw, sh);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
  // One scaler serves all passes, so its construction is not timed.
  LImgProScaleBi scaler;
  for (auto _ : state) {
    scaler.ProcessImage(destination, source);
    benchmark::ClobberMemory();
  }
  // Counted on the destination, as in Swscale and LibraryScale, so that the three figures can be
  // compared.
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

// A layer with every alpha from clear to opaque, laid over a frame.
LImageBuffer Layer(int w, int h) {
  LImageBuffer layer = Frame(LPF_B8G8R8A8, w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = layer.GetPictureRow(y);
    // Byte 3 of a BGRA pixel is its alpha. Row 0 runs 0 to 255 and starts again, and each row
    // below is shifted by 3: x = 10, y = 100 gives 310 % 256 = 54. Neighbouring pixels thus differ
    // in alpha, and a blend meets clear, partial and opaque ones in every row of 256 pixels or
    // more.
    for (int x = 0; x < w; ++x) row[4 * x + 3] = uint8_t((x + 3 * y) % 256);
  }
  return layer;
}

// The frame is blended in place, so each pass starts from the result of the last. The layer is
// const, so the alphas are the same on every pass.
void Blend(benchmark::State& state, int w, int h) {
  const LImageBuffer layer = Layer(w, h);
  LImageBuffer frame = Frame(LPF_B8G8R8A8, w, h);
  for (auto _ : state) {
    LImage::CopyAlphaBlend(layer, frame, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate);
}

// libyuv's blend of a premultiplied layer, into the frame in place.
void LibraryBlend(benchmark::State& state, int w, int h) {
  const LImageBuffer layer = Layer(w, h);
  LImageBuffer frame = Frame(LPF_B8G8R8A8, w, h);
  // The frame is both the background and the destination, so one stride serves for both.
  const int stride = int(frame.GetRowStride());
  for (auto _ : state) {
    libyuv::ARGBBlend(layer.GetData(), int(layer.GetRowStride()), frame.GetData(), stride,
                      frame.GetData(), stride, w, h);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate);
}

void Rotate90(benchmark::State& state, int32_t pf, int w, int h) {
  LImageBuffer source = Frame(pf, w, h);
  // A quarter turn swaps the sides: a 1920 x 1080 source needs a 1080 x 1920 destination, and the
  // rectangle given to the turn covers that whole picture.
  LImageBuffer destination(LImageFormat(pf, h, w));
  LImgProRotoClip roto(90, LRectangle(0, 0, h, w));
  for (auto _ : state) {
    roto.ProcessImage(destination, source);
    benchmark::ClobberMemory();
  }
}

// Works in place, so successive passes turn the picture over and back again; the amount of data
// stays the same.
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
  // Both pictures have the same format, so one size fits both. The single memcpy treats the
  // picture as one block from GetData() on, which for I420 has to take in the chroma planes too.
  const size_t n = source.GetFormat().CalculateBufferSize();
  for (auto _ : state) {
    std::memcpy(destination.GetData(), source.GetData(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

// The name becomes the last part of a benchmark's name, or one side of a scaling's; the sizes are
// in pixels.
struct Size {
  const char* name;
  int w, h;
};
constexpr Size k720p{"720p", 1280, 720}, k1080p{"1080p", 1920, 1080}, k4K{"4K", 3840, 2160};

// Registers at run time, since the names are put together in loops, which the BENCHMARK macro
// cannot do. std::function lets the callers pass lambdas that carry their sizes.
void Add(const std::string& name, std::function<void(benchmark::State&)> run) {
  benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond);
}

// Ours and FFmpeg's side by side, for each size.
int Register() {
  for (Size s : {k1080p, k4K}) {
    // Gives names such as I420_to_BGRA/ours/1080p, so that a benchmark filter can pick out one
    // operation with all its peers.
    const std::string at = std::string("/") + s.name;
    // Ours filters the chroma as swscale's bicubic does given whole chroma planes
    // (swscale_bicubic); swscale's default and libyuv repeat and average 2 x 2 blocks.
    constexpr int kUp = SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
    // The BGRA side is the input here, so full horizontal chroma is asked for with the INP flag,
    // where kUp asks for it on the output with INT.
    constexpr int kDown = SWS_BICUBIC | SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND;
    // The size is captured by value because the lambda runs long after Register has returned; a
    // reference to s would dangle.
    Add("I420_to_BGRA/ours" + at, [s](auto& st) { Convert(st, LPF_YUV420P, LPF_B8G8R8A8, s.w, s.h); });
    Add("I420_to_BGRA/swscale_bicubic" + at,
        [s](auto& st) { Swscale(st, LPF_YUV420P, s.w, s.h, LPF_B8G8R8A8, s.w, s.h, kUp); });
    Add("I420_to_BGRA/swscale" + at, [s](auto& st) { Swscale(st, LPF_YUV420P, s.w, s.h, LPF_B8G8R8A8, s.w, s.h); });
    Add("I420_to_BGRA/libyuv" + at, [s](auto& st) { LibraryConvert(st, true, s.w, s.h); });
    Add("BGRA_to_I420/ours" + at, [s](auto& st) { Convert(st, LPF_B8G8R8A8, LPF_YUV420P, s.w, s.h); });
    Add("BGRA_to_I420/swscale_bicubic" + at,
        [s](auto& st) { Swscale(st, LPF_B8G8R8A8, s.w, s.h, LPF_YUV420P, s.w, s.h, kDown); });
    Add("BGRA_to_I420/swscale" + at, [s](auto& st) { Swscale(st, LPF_B8G8R8A8, s.w, s.h, LPF_YUV420P, s.w, s.h); });
    Add("BGRA_to_I420/libyuv" + at, [s](auto& st) { LibraryConvert(st, false, s.w, s.h); });
    // Has no swscale peer: AvFormat would pass this format on as plain YUV420P, which swscale
    // reads with a different sample range.
    Add("J420_to_BGRA/ours" + at, [s](auto& st) { Convert(st, LPF_YUVJ420P, LPF_B8G8R8A8, s.w, s.h); });
  }
  for (Size s : {k1080p, k4K}) {
    const std::string at = std::string("/") + s.name;
    Add("Blend/ours" + at, [s](auto& st) { Blend(st, s.w, s.h); });
    Add("Blend/libyuv" + at, [s](auto& st) { LibraryBlend(st, s.w, s.h); });
  }
  // Two reductions and two enlargements, by 1.5 and by 2 along each side.
  const std::pair<Size, Size> scalings[] = {{k1080p, k720p}, {k720p, k1080p}, {k4K, k1080p}, {k1080p, k4K}};
  // The lambdas below capture from and to, which are structured bindings; standard C++ allows that
  // from C++20 on.
  for (auto [from, to] : scalings) {
    const std::string at = std::string("/") + from.name + "_to_" + to.name;
    Add("BGRA_scale/ScaleBi" + at, [=](auto& st) { ScaleBi(st, from.w, from.h, to.w, to.h); });
    Add("BGRA_scale/libyuv" + at, [=](auto& st) { LibraryScale(st, from.w, from.h, to.w, to.h); });
    // Leaves the flags at their default, so swscale filters bilinearly here.
    Add("BGRA_scale/swscale" + at,
        [=](auto& st) { Swscale(st, LPF_B8G8R8A8, from.w, from.h, LPF_B8G8R8A8, to.w, to.h); });
  }
  for (Size s : {k1080p, k4K}) {
    const std::string at = std::string("/") + s.name;
    Add("Rotate90/BGRA" + at, [s](auto& st) { Rotate90(st, LPF_B8G8R8A8, s.w, s.h); });
    // BGR pixels take three bytes, so a turn cannot move each as one 32-bit word as it can with
    // BGRA.
    Add("Rotate90/BGR" + at, [s](auto& st) { Rotate90(st, LPF_B8G8R8, s.w, s.h); });
    Add("Flip/BGRA_horizontal" + at, [s](auto& st) { Flip(st, LPF_B8G8R8A8, LImgProFlip::kHorizontal, s.w, s.h); });
    Add("Flip/BGRA_vertical" + at, [s](auto& st) { Flip(st, LPF_B8G8R8A8, LImgProFlip::kVertical, s.w, s.h); });
    Add("Flip/BGRA_both" + at, [s](auto& st) { Flip(st, LPF_B8G8R8A8, LImgProFlip::kBoth, s.w, s.h); });
    Add("Flip/I420_horizontal" + at, [s](auto& st) { Flip(st, LPF_YUV420P, LImgProFlip::kHorizontal, s.w, s.h); });
    Add("Copy/BGRA/ours" + at, [s](auto& st) { FrameCopy(st, LPF_B8G8R8A8, s.w, s.h); });
    Add("Copy/BGRA/memcpy" + at, [s](auto& st) { Memcpy(st, LPF_B8G8R8A8, s.w, s.h); });
    Add("Copy/I420/ours" + at, [s](auto& st) { FrameCopy(st, LPF_YUV420P, s.w, s.h); });
    Add("Copy/I420/memcpy" + at, [s](auto& st) { Memcpy(st, LPF_YUV420P, s.w, s.h); });
  }
  return 0;
}

// Exists for its initialiser, which registers everything before main runs the benchmarks. The
// sizes Register reads are constexpr, so they are ready by then.
const int registered = Register();

}  // namespace

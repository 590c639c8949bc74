// The screen capture on the X display that DISPLAY names (run it under
// xvfb-run -a -s "-screen 0 1280x720x24"): frames per second of 1280 x 720 reads with the
// pointer stamped in and no pacing, beside ffmpeg's x11grab drawing its pointer on the same
// display in the same run (600 frames, the wall time its -benchmark reports); and the
// stamp of a 32 x 32 pointer on its own. Goals: at least 60 fps, within 1.2x of x11grab,
// and the pointer under 0.05 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/graphics/image_overlay.h"
#include "llib/graphics/image_test_support.h"
#include "llib/media/screen_capture.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kPeerFrames = 600;

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0;
}

void BM_ScreenCaptureRead(benchmark::State& state, bool pointer) {
  if (!HasDisplay()) return state.SkipWithError("no X display: run under xvfb-run");
  LVideoFormat format;
  format.frameRate = 1e9;  // a frame period of 0: no pacing
  LVideoSource source = LScreenCapture::OpenSource(
      LRectangle(0, 0, kWidth, kHeight), nullptr, format, LScreenCapture::kEngineDisplay,
      LScreenCapture::enOptimizations(LScreenCapture::kOptionDevice | (pointer ? unsigned(LScreenCapture::kOptionDrawPointer) : 0u)));
  LSyncClockBase clock;
  if (source.Error() || !source.StartCapture(clock)) return state.SkipWithError("the capture did not open");
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (auto _ : state) {
    if (!source.ReadFrame(process, frame, 0)) return state.SkipWithError("a read failed");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
  source.StopCapture();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ScreenCaptureRead, WithPointer, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
// What the pointer costs: the same reads without it.
BENCHMARK_CAPTURE(BM_ScreenCaptureRead, NoPointer, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_FFmpegX11Grab(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no X display: run under xvfb-run");
  const std::string errorFile = std::string(std::getenv("HOME") ? std::getenv("HOME") : ".") +
                                "/.screen_capture_bench_ffmpeg.txt";
  double seconds = 0;
  for (auto _ : state) {
    seconds = benchtools::FFmpegBenchmarkSeconds(
        {"-f", "x11grab", "-draw_mouse", "1", "-framerate", "1000", "-video_size",
         std::to_string(kWidth) + "x" + std::to_string(kHeight), "-i", std::getenv("DISPLAY"), "-frames:v",
         std::to_string(kPeerFrames), "-f", "null", "-"},
        errorFile);
    if (seconds <= 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds / kPeerFrames);
  }
  std::remove(errorFile.c_str());
  state.counters["fps"] = kPeerFrames / seconds;
}
BENCHMARK(BM_FFmpegX11Grab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PointerOverlay(benchmark::State& state) {
  LImageBuffer pointer = qmtest::OriginPattern(32, 32);
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  qmtest::FillPattern(image, 3);
  LImgProOverlay overlay(pointer);
  overlay.overrideAlign = true;
  overlay.alpha = 255;
  overlay.useFixedX = overlay.useFixedY = true;
  overlay.fixedX = 600, overlay.fixedY = 300;
  for (auto _ : state) {
    LApplyImageProcess(image, overlay);
    benchmark::DoNotOptimize(image.GetData());
  }
}
BENCHMARK(BM_PointerOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace

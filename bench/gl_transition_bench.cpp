// The OpenGL transitions (Slide, Bounce, Zoom, Flip, Blinds, Doors, Roll, Cube Spin, Page
// Curl, Shatter, Tile Flip) in ms per frame at 720p and 1080p on whatever OpenGL the
// machine has (llvmpipe here): each frame uploads both pictures, draws and reads back; and
// the same painted on the processor, as without OpenGL (QUMARA_OPENGL=0), on the shared
// work pool. Beside them, for information, ffmpeg's xfade (slideleft, fade; one thread) on
// the same raw frames in the same run, as its processor time per frame. Goals at 720p:
// Slide and Flip under 15 ms a frame, Page Curl under 20, Shatter and Tile Flip under 25;
// on the processor at 1080p, every type under 40 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/raw_frame_files.h"
#include "llib/effects/video_transition.h"
#include "llib/graphics/image_test_support.h"
#include "llib/unix/command_line_process.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"

namespace {

constexpr int kFfmpegFrames = 50;

LImageBuffer Picture(int width, int height, uint32_t seed) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  qmtest::FillPattern(image, seed);
  return image;
}

void OpenGL(bool on) {
  if (on)
    unsetenv("QUMARA_OPENGL");
  else
    setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
}

void Measure(benchmark::State& state, int type, const char* settings) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const LImageBuffer a = Picture(w, h, 1), b = Picture(w, h, 2);
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, w, h));
  LVideoTransition transition(type, settings);
  int frame = 0;
  for (auto _ : state) {
    if (!transition.Process(out, a, b, (frame++ % 50) / 49.0)) return state.SkipWithError("the renderer declined");
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_Transition(benchmark::State& state, int type, const char* settings) {
  OpenGL(true);
  if (platform::gl::OffscreenContext::Create() == nullptr) return state.SkipWithError("no offscreen OpenGL");
  Measure(state, type, settings);
}

void BM_TransitionOnProcessor(benchmark::State& state, int type, const char* settings) {
  OpenGL(false);
  Measure(state, type, settings);
  OpenGL(true);
}

#define QM_GL_TRANSITION(name, type, settings)                                                              \
  BENCHMARK_CAPTURE(BM_Transition, name, type, settings)->Args({1280, 720})->Args({1920, 1080})->Unit(       \
      benchmark::kMillisecond);                                                                             \
  BENCHMARK_CAPTURE(BM_TransitionOnProcessor, name, type, settings)->Args({1280, 720})->Args({1920, 1080})->Unit( \
      benchmark::kMillisecond)

QM_GL_TRANSITION(Slide, 35, "0 50 100 50 0 0");
QM_GL_TRANSITION(Bounce, 41, "50 100 50 0 0 3 3");
QM_GL_TRANSITION(Zoom, 34, "0.0 0.0 0.0 0.0");
QM_GL_TRANSITION(Flip, 31, "");
QM_GL_TRANSITION(Blinds, 43, "0 5");
QM_GL_TRANSITION(Doors, 42, "1 1 0");
QM_GL_TRANSITION(Roll, 33, "");
QM_GL_TRANSITION(CubeSpin, 40, "5 1 1");
QM_GL_TRANSITION(PageCurl, 32, "");
QM_GL_TRANSITION(Shatter, 29, "");
QM_GL_TRANSITION(TileFlip, 44, "5 5 0 1 1");

// ffmpeg's processor time per frame over a 50-frame xfade, as its -benchmark counts it.
void BM_FfmpegXfade(benchmark::State& state, const char* transition) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const benchtools::RawFrames frames(Picture(w, h, 1), Picture(w, h, 2));
  if (!frames.ok()) return state.SkipWithError("no raw frames");
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  const std::string loops = std::to_string(kFfmpegFrames - 1);
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-v", "error", "-benchmark", "-threads", "1",
                                   "-filter_threads", "1", "-filter_complex_threads", "1"};
  for (const std::string* input : {&frames.a(), &frames.b()}) {
    for (const char* a : {"-f", "rawvideo", "-pix_fmt", "bgra", "-s", size.c_str(), "-framerate", "25",
                          "-stream_loop", loops.c_str(), "-i", input->c_str()})
      args.push_back(a);
  }
  args.insert(args.end(), {"-filter_complex", std::string("[0:v][1:v]xfade=transition=") + transition +
                                                  ":duration=2:offset=0",
                           "-f", "null", "-"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const double before = benchtools::ChildrenSeconds();
    if (!RunCommandLineProcess(argv.data())) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime((benchtools::ChildrenSeconds() - before) / kFfmpegFrames);
  }
}
BENCHMARK_CAPTURE(BM_FfmpegXfade, slideleft, "slideleft")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_FfmpegXfade, fade, "fade")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

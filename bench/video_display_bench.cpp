// The video display: the frame store's copy of 1080p and 2160p BGRA frames beside memcpy of
// the same bytes (goal: within 1.1 times); a 1080p frame written and repainted into a
// 1920 x 1080 OpenGL control and into the plain control in the same run (goal: the OpenGL
// path under 25 ms on llvmpipe; the ratio to the plain path is the counter "ms"); and how
// many frames of a 60 frames/s writer the plain control shows with repaints at 60 Hz
// (goal: at least 95 %). The display parts need an X display: run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/video_render_controls.h"
#include "llib/gui/video_render_frame.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPane = 10;

LVideoFormat Format(int width, int height) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 60.0); }

void Pattern(LVideoFrame& frame, int width, int height, int seed) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, width, height), seed);
  for (int y = 0; y < height; ++y) {
    auto* row = frame.image.GetPictureRowAs<uint32_t>(y);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | uint32_t((x + seed) * 2654435761u >> 8 ^ y);
  }
}

void CopyFromStore(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  LVideoRenderFrame store;
  store.InitFrame(Format(w, h));
  LVideoFrame frame;
  Pattern(frame, w, h, 1);
  for (auto _ : state) {
    store.CopyFrom(frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(CopyFromStore)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

void MemcpySameBytes(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * size_t(state.range(1)) * 4;
  std::vector<unsigned char> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(MemcpySameBytes)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The window on the X display, made once; null without one.
BenchWindow* Window() {
  static BenchWindow* window = [] {
    if (std::getenv("DISPLAY") == nullptr) return static_cast<BenchWindow*>(nullptr);
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    platform::ui::test::EnsureGuiApplication();
    auto* made = new BenchWindow;
    if (!made->Open(1960, 1120)) return static_cast<BenchWindow*>(nullptr);
    made->AddPaintControl(kPane, 10, 10, 1920, 1080);
    platform::ui::test::RunPendingEvents();
    return made;
  }();
  return window;
}

QWidget* Pane() { return platform::ui::NativeWidget(Window()->FindControlHandle(kPane)); }

void WriteAndRepaint(benchmark::State& state, bool openGL) {
  if (Window() == nullptr) {
    state.SkipWithError("needs an X display (xvfb-run -a)");
    return;
  }
  LVideoSinkBase* control = nullptr;
  if (openGL)
    control = new LVideoRenderGLControl(*Window(), kPane, LVideoDisplaySinkCallbackInterWins(), Format(1920, 1080));
  else
    control = new LVideoRenderPaintControl(*Window(), kPane, LVideoDisplaySinkCallbackInterWins(), Format(1920, 1080));
  LVideoSink sink(control);
  if (sink.Error()) {
    state.SkipWithError("no OpenGL for windows here");
    return;
  }
  platform::ui::test::RunPendingEvents();
  LVideoFrame frame;
  Pattern(frame, 1920, 1080, 3);
  auto* gl = dynamic_cast<LVideoRenderGLControl*>(control);
  for (auto _ : state) {
    ++frame.position;
    sink.WriteFrame(frame);
    Pane()->repaint();
    // The drawing done, not only queued.
    if (gl != nullptr && gl->GetGLContext().SetEnabled(true)) glFinish();
  }
  sink.Close();
  platform::ui::test::RunPendingEvents();
}
BENCHMARK_CAPTURE(WriteAndRepaint, opengl, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WriteAndRepaint, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers the positions it painted.
class CountingPaintControl : public LVideoRenderPaintControl {
public:
  using LVideoRenderPaintControl::LVideoRenderPaintControl;
  void Paint(LPaintContext& ctx) override {
    if (LVideoRenderFrame* frame = GetPaintFrame()) shown.insert(frame->GetPosition());
    LVideoRenderPaintControl::Paint(ctx);
  }
  std::set<int> shown;
};

void FramesShownAt60(benchmark::State& state) {
  if (Window() == nullptr) {
    state.SkipWithError("needs an X display (xvfb-run -a)");
    return;
  }
  Window()->SetControlSize(kPane, 960, 540);
  double shownShare = 0;
  for (auto _ : state) {
    auto* control = new CountingPaintControl(*Window(), kPane, LVideoDisplaySinkCallbackInterWins(), Format(1920, 1080));
    LVideoSink sink(control);
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
      LVideoFrame frame;
      Pattern(frame, 1920, 1080, 5);
      auto next = Clock::now();
      for (int n = 0; !stop.load(); ++n) {
        frame.position = n;
        sink.WriteFrame(frame);
        written.store(n + 1);
        next += std::chrono::microseconds(1000000 / 60);
        std::this_thread::sleep_until(next);
      }
    });
    // The screen's refresh: a repaint of what is there every 1/60 s.
    auto tick = Clock::now();
    const auto end = tick + std::chrono::seconds(3);
    while (Clock::now() < end) {
      tick += std::chrono::microseconds(1000000 / 60);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      Pane()->repaint();
      std::this_thread::sleep_until(tick);
    }
    stop.store(true);
    writer.join();
    shownShare = written.load() > 0 ? double(control->shown.size()) / written.load() : 0;
    sink.Close();
    platform::ui::test::RunPendingEvents();
  }
  state.counters["shown_percent"] = 100.0 * shownShare;
  Window()->SetControlSize(kPane, 1920, 1080);
}
BENCHMARK(FramesShownAt60)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

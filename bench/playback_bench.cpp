// The preview's playback: a 60 s play of 1280 x 720 frames at 30 fps from a source that
// answers at once, on the real clock (goals: at least 99 % of the due frames shown, and
// the 99th percentile of a frame's write time after its due time under 10 ms); and the
// preview display's write and repaint of a 1080p frame beside QImage::scaled with smooth
// filtering into the same size (goals: under 8 ms, within 2 times of QImage).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "llib/gui/video_display_sink_callback.h"
#include "ui/playback_video.h"
#include "ui/playback_video_test_support.h"
#include "ui/video_render_sink_paint_control.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>
#include <QImage>

#include "bench/bench_window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

// When each position first reached the sink.
class TimingSink : public LVideoSinkBase {
public:
  explicit TimingSink(const LVideoFormat& sinkFormat) { format = sinkFormat; }
  bool WriteFrame(const LVideoFrame& frame) override {
    std::lock_guard hold(lock);
    first.emplace(frame.position, Clock::now());
    return true;
  }
  std::mutex lock;
  std::map<int, Clock::time_point> first;
};

class EndListener : public QMPlaybackVideoNotify {
public:
  void qmntfEndOfStream() override { ended = true; }
  bool ended = false;
};

void BM_PlaySixtySecondsAt30Fps(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::ui::test::EnsureGuiApplication();
  auto script = std::make_shared<playtest::Script>();
  script->format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, 1280, 720), 30.0);
  script->length = 60000;
  for (auto _ : state) {
    auto* timing = new TimingSink(script->format);
    LVideoSink sink(timing);
    EndListener listener;
    QMPlaybackVideo engine;
    engine.Init(sink, false, true);
    engine.SetNotify(listener);
    engine.SetSource(playtest::TimedPlayback(script, 1), script->format, 0);
    engine.StartPlayback(0, -1);
    while (!listener.ended) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.Destroy();

    std::lock_guard hold(timing->lock);
    const int period = 1000 / 30;
    const int due = (script->length + period - 1) / period;
    // The play's clock starts with its first frame.
    Clock::time_point start = timing->first.count(0) ? timing->first[0] : Clock::now();
    std::vector<double> late;
    int shown = 0;
    for (auto& [position, at] : timing->first) {
      if (position < 0 || position >= script->length) continue;
      ++shown;
      double after = std::chrono::duration<double, std::milli>(at - start).count() - position;
      late.push_back(after);
    }
    std::sort(late.begin(), late.end());
    state.counters["frames_due"] = due;
    state.counters["frames_shown"] = shown;
    state.counters["shown_percent"] = 100.0 * shown / due;
    // Negative: written before its time, as a frame counts as due 40 ms ahead.
    state.counters["p99_write_after_due_ms"] = late.empty() ? 0 : late[late.size() * 99 / 100];
    state.counters["latest_write_after_due_ms"] = late.empty() ? 0 : late.back();
  }
}
BENCHMARK(BM_PlaySixtySecondsAt30Fps)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kPane = 10;
constexpr int kPaneWidth = 640, kPaneHeight = 360;

void Pattern(LVideoFrame& frame) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, 1920, 1080), 0);
  for (int y = 0; y < 1080; ++y) {
    auto* row = frame.image.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < 1920; ++x) {
      row[4 * x] = uint8_t(x);
      row[4 * x + 1] = uint8_t(y);
      row[4 * x + 2] = uint8_t(x + y);
      row[4 * x + 3] = 255;
    }
  }
}

void BM_DisplayWriteAndRepaint1080p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open(kPaneWidth + 20, kPaneHeight + 20) ||
      window.AddPaintControl(kPane, 10, 10, kPaneWidth, kPaneHeight) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  auto* display = new QMVideoRenderSinkPaintControl(
      window, kPane, LVideoDisplaySinkCallbackInterWins(), LGuiColorRef(0x20, 0x20, 0x20));
  LVideoSink sink(display);
  platform::ui::test::RunPendingEvents();
  LVideoFrame frame;
  Pattern(frame);
  auto ours = Clock::now();
  for (auto _ : state) {
    sink.WriteFrame(frame);
    display->UpdateNow();
  }
  const double oursMs = std::chrono::duration<double, std::milli>(Clock::now() - ours).count() /
                        double(std::max<int64_t>(state.iterations(), 1));

  QImage image(frame.image.GetData(), 1920, 1080, int(frame.image.GetRowStride()),
               QImage::Format_ARGB32);
  auto begin = Clock::now();
  const int rounds = 30;
  for (int i = 0; i < rounds; ++i) {
    QImage scaled =
        image.scaled(kPaneWidth, kPaneHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  const double qimageMs =
      std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / rounds;
  state.counters["write_and_repaint_ms"] = oursMs;
  state.counters["qimage_scaled_ms"] = qimageMs;
  state.counters["ratio_to_qimage"] = qimageMs > 0 ? oursMs / qimageMs : 0;
  sink.Close();
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
}
BENCHMARK(BM_DisplayWriteAndRepaint1080p)->Unit(benchmark::kMillisecond);

}  // namespace

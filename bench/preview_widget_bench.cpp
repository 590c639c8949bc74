// The on-preview widgets over a 1080p preview: the Motion and Border widgets painting their
// dotted handles over a 1920 x 1080 picture (the goal: under 1 ms), a 100-step Motion drag
// of the picture's frame with a listener that writes the effect as the panel does, the same
// drag with each step's frame rendered through the Motion source (goal: 15 frames a second
// or more), and one Motion frame against ffmpeg's scale and rotate filters on the same size
// in the same run (goal: within 2x).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "bench/ffmpeg_command_line.h"
#include "llib/effects/geometry_effect_sources.h"
#include "llib/gui/paint_test_support.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "ui/effect_item_widget_border.h"
#include "ui/effect_item_widget_motion.h"

namespace {

class Writer : public QMWidgetNotifyee {
public:
  explicit Writer(LEffectMotion& motion) : motion_(motion) {}
  void EvWidgetChanged(QMWidgetBase& widget) override {
    auto& w = static_cast<QMEffectItemWidgetMotion&>(widget);
    motion_.positionX.SetConstant(w.GetHorizontal());
    motion_.positionY.SetConstant(w.GetVertical());
  }
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}

private:
  LEffectMotion& motion_;
};

class Silent : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase&) override {}
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}
};

void BM_MotionWidgetPaint1080p(benchmark::State& state) {
  LEffectMotion motion;
  motion.rotation.SetConstant(30);
  Silent silent;
  QMEffectItemWidgetMotion widget(silent, motion);
  painttest::BufferCanvas canvas(1920, 1080);
  for (auto _ : state) {
    LRectangle picture(0, 0, 1920, 1080);
    widget.EvPaint(canvas.ctx(), picture);
  }
}
BENCHMARK(BM_MotionWidgetPaint1080p)->Unit(benchmark::kMicrosecond);

void BM_BorderWidgetPaint1080p(benchmark::State& state) {
  LEffectBorder border;
  Silent silent;
  QMEffectItemWidgetBorder widget(silent, border);
  painttest::BufferCanvas canvas(1920, 1080);
  for (auto _ : state) {
    LRectangle picture(0, 0, 1920, 1080);
    widget.EvPaint(canvas.ctx(), picture);
  }
}
BENCHMARK(BM_BorderWidgetPaint1080p)->Unit(benchmark::kMicrosecond);

// Each step: the move, the listener's write and the repaint of the handles.
void BM_MotionDrag100Steps1080p(benchmark::State& state) {
  LEffectMotion motion;
  Writer writer(motion);
  QMEffectItemWidgetMotion widget(writer, motion);
  painttest::BufferCanvas canvas(1920, 1080);
  LRectangle picture(0, 0, 1920, 1080);
  widget.EvPaint(canvas.ctx(), picture);
  for (auto _ : state) {
    widget.EvLButtonDown(200, 200);
    for (int step = 1; step <= 100; ++step) {
      widget.EvMouseMove(200 + 4 * step, 200 + 2 * step);
      widget.EvPaint(canvas.ctx(), picture);
    }
    widget.EvLButtonUp(600, 400);
    widget.EvMouseOut();
  }
  state.counters["steps/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionDrag100Steps1080p)->Unit(benchmark::kMillisecond);

LImageBuffer Picture1080p() {
  LImageBuffer picture;
  picture.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 1920, 1080));
  for (int y = 0; y < 1080; ++y) {
    uint8_t* row = picture.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < 1920; ++x) {
      row[4 * x] = uint8_t(x);
      row[4 * x + 1] = uint8_t(y);
      row[4 * x + 2] = uint8_t(x ^ y);
      row[4 * x + 3] = 255;
    }
  }
  return picture;
}

// The frame the preview shows for the effect as it stands.
bool RenderMotion(const LImageBuffer& picture, const LEffectMotion& motion, LVideoFrame& frame) {
  auto* frames = new stagetest::ScriptedSource(picture, 25, {0});
  frames->SetLength(40);
  LVideoSource shown(new LMotionSource(LVideoSource(frames), motion, LVideoFormat(picture.GetFormat(), 25)));
  LProcessInterfaceVoid process;
  return shown.ReadFrame(process, frame, kLWaitForever);
}

// Each step: the move, the listener's write, the frame rendered again and the handles
// painted over it.
void BM_MotionDragRendered1080p(benchmark::State& state) {
  const LImageBuffer picture = Picture1080p();
  LEffectMotion motion;
  motion.rotation.SetConstant(30);
  motion.scale.SetConstant(0.5);
  Writer writer(motion);
  QMEffectItemWidgetMotion widget(writer, motion);
  painttest::BufferCanvas canvas(1920, 1080);
  LRectangle picturePlace(0, 0, 1920, 1080);
  widget.EvPaint(canvas.ctx(), picturePlace);
  LVideoFrame frame;
  for (auto _ : state) {
    widget.EvLButtonDown(960, 540);
    for (int step = 1; step <= 100; ++step) {
      widget.EvMouseMove(960 + 2 * step, 540 + step);
      if (!RenderMotion(picture, motion, frame)) state.SkipWithError("the Motion source gave no frame");
      widget.EvPaint(canvas.ctx(), picturePlace);
    }
    widget.EvLButtonUp(1160, 640);
    widget.EvMouseOut();
  }
  state.counters["frames/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionDragRendered1080p)->Unit(benchmark::kMillisecond);

// ffmpeg's milliseconds for one 1080p frame of half size and a quarter turn: 50 frames with
// the filters less 50 without, so the source's own cost is left out.
double FFmpegScaleRotateMs() {
  char folder[] = "/tmp/qm_widget_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return -1;
  const std::string log = std::string(folder) + "/ffmpeg.log";
  auto run = [&](const char* filters) {
    return benchtools::FFmpegBenchmarkSeconds({"-v", "info", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25",
                                               "-frames:v", "50", "-vf", filters, "-pix_fmt", "bgra", "-f", "null",
                                               "-"},
                                              log);
  };
  const double with = run("format=bgra,scale=iw/2:ih/2,rotate=PI/2:ow=1920:oh=1080"), without = run("format=bgra");
  unlink(log.c_str());
  rmdir(folder);
  return with < 0 || without < 0 ? -1 : std::max(0.0, with - without) * 1000 / 50;
}

void BM_MotionRenderOneFrame1080p(benchmark::State& state) {
  const LImageBuffer picture = Picture1080p();
  LEffectMotion motion;
  motion.rotation.SetConstant(90);
  motion.scale.SetConstant(0.5);
  LVideoFrame frame;
  for (auto _ : state)
    if (!RenderMotion(picture, motion, frame)) state.SkipWithError("the Motion source gave no frame");
  const double ffmpeg = FFmpegScaleRotateMs();
  // Ours is the Time column.
  state.counters["ffmpeg_ms"] = ffmpeg;
}
BENCHMARK(BM_MotionRenderOneFrame1080p)->Unit(benchmark::kMillisecond);

}  // namespace

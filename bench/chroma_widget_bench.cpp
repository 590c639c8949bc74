// The green screen's preview over a 1024 x 576 picture: one paint of its widget (the frame
// resized to the picture, keyed with the effect's colour and drawn by its alpha over the
// checkerboard; goal: under 8 ms), reported beside ffmpeg's own chromakey filter per frame
// on the same size in the same run (ratio above 1 means ours is slower); and one paint of the
// mask widget with a polygon of 64 points (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "bench/bench_window.h"
#include "bench/ffmpeg_command_line.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_item_widget_mask.h"
#include "ui/effect_item_window_chroma_key.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1024, kHeight = 576, kFFmpegFrames = 200;

// A folder of the run's files, gone with its logs when the program ends.
struct TempFolder {
  TempFolder() {
    char name[] = "/tmp/chroma_widget_bench_XXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
  }
  ~TempFolder() {
    if (path.empty()) return;
    for (const char* file : {"/frame.bgra", "/frame.log", "/ffmpeg.log"}) std::remove((path + file).c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

const std::string& Folder() {
  static TempFolder folder;
  return folder.path;
}

// A testsrc2 frame at the picture's size, BGRA; empty when ffmpeg fails.
std::string TestFrame() {
  const std::string file = Folder() + "/frame.bgra";
  if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                    "testsrc2=s=1024x576", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra",
                                    file},
                                   Folder() + "/frame.log") != 0)
    return "";
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ffmpeg's seconds per frame for the same key on the same size.
double FFmpegSecondsPerFrame() {
  const double seconds = benchtools::FFmpegBenchmarkSeconds(
      {"-f", "lavfi", "-i", "testsrc2=s=1024x576", "-vf", "chromakey=0x00FF00:0.1", "-frames:v",
       std::to_string(kFFmpegFrames), "-f", "null", "-"},
      Folder() + "/ffmpeg.log");
  return seconds < 0 ? -1 : seconds / kFFmpegFrames;
}

class Dialog : public BenchWindow {};

void BM_ChromaWidgetPaint1024x576(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  const std::string bytes = TestFrame();
  if (bytes.size() != size_t(kWidth) * kHeight * 4) return state.SkipWithError("no ffmpeg frame");
  Dialog dialog;
  if (!dialog.Open(400, 300)) return state.SkipWithError("no window");
  LVideoTimeLineControl ruler;
  LEffectChromaKey key;
  key.background.SetConstant(10);
  key.foreground.SetConstant(30);
  QMEffectItemWindowChromaKey panel(dialog, 700, key, ruler);
  QMEffectItemWidgetChromaKey& widget = panel.GetKeyWidget();
  LImageBuffer& source = widget.GetSourceImage();
  source.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(source.GetPictureRow(y), bytes.data() + size_t(y) * kWidth * 4, size_t(kWidth) * 4);
  painttest::BufferCanvas canvas(kWidth, kHeight);
  double ours = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LRectangle picture(0, 0, kWidth, kHeight);
    // A new frame each time: the paint scales, keys and draws.
    widget.SourceImageChanged();
    widget.EvPaint(canvas.ctx(), picture);
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ours += seconds;
    state.SetIterationTime(seconds);
  }
  if (!widget.GetKeyedImage().IsValid()) return state.SkipWithError("nothing keyed");
  const double theirs = FFmpegSecondsPerFrame();
  if (theirs <= 0) return state.SkipWithError("ffmpeg failed");
  state.counters["ffmpeg_ms_per_frame"] = theirs * 1000;
  state.counters["time_ratio"] = ours / double(state.iterations()) / theirs;
}
BENCHMARK(BM_ChromaWidgetPaint1024x576)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

class Silent : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase&) override {}
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}
};

void BM_MaskWidgetPaint64Points(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  Dialog dialog;
  if (!dialog.Open(400, 300)) return state.SkipWithError("no window");
  LEffectMask mask;
  mask.pointsX.Clear();
  mask.pointsY.Clear();
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * M_PI * i / 64;
    mask.AddPoint(0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a));
  }
  Silent silent;
  QMEffectItemWidgetMask widget(silent, dialog, mask);
  painttest::BufferCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    LRectangle picture(0, 0, kWidth, kHeight);
    widget.EvPaint(canvas.ctx(), picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MaskWidgetPaint64Points)->Unit(benchmark::kMicrosecond);

}  // namespace

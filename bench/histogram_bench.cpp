// The colour-curves histograms: the walk over one 512 x 288 testsrc2 frame (goal: under 1 ms,
// and within 2x of numpy's four bincounts over the same frame, timed in the same run), and
// the time from the cursor coming to rest to the histogram drawn in the graph, the 100 ms
// delay included (goal: under 150 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_item_window_curves.h"
#include "ui/histogram_test_source.h"
#include "ui/rgb_histogram.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kW = 512, kH = 288;

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The frame ffmpeg scales to 512 x 288, as BGRA; empty without ffmpeg.
const std::string& FrameBytes() {
  static const std::string bytes =
      Output("ffmpeg -v error -nostdin -f lavfi -i testsrc2=size=1280x720:rate=25 -vf scale=512:288 "
             "-frames:v 1 -f rawvideo -pix_fmt bgra - 2>/dev/null");
  return bytes;
}

LImageBuffer FrameImage() {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kW, kH));
  const std::string& bytes = FrameBytes();
  if (bytes.size() != size_t(kW) * kH * 4) return LImageBuffer();
  for (int y = 0; y < kH; ++y)
    std::copy_n(bytes.data() + size_t(y) * kW * 4, kW * 4, reinterpret_cast<char*>(image.GetPictureRow(y)));
  return image;
}

void BM_HistogramWalk512x288(benchmark::State& state) {
  const LImageBuffer image = FrameImage();
  if (!image.IsValid()) return state.SkipWithError("no ffmpeg frame");
  QMRGBHistograms histograms;
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    histograms.Count(image, process);
    benchmark::DoNotOptimize(histograms);
  }
}
BENCHMARK(BM_HistogramWalk512x288)->Unit(benchmark::kMicrosecond);

// numpy's four tables over the same bytes, timed by Python itself (the best of 20 runs of
// 50), reported as the time of one walk.
void BM_NumpyBincountSameFrame(benchmark::State& state) {
  if (FrameBytes().size() != size_t(kW) * kH * 4) return state.SkipWithError("no ffmpeg frame");
  char path[] = "/tmp/qm_histogram_benchXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return state.SkipWithError("no temporary file");
  const std::string& bytes = FrameBytes();
  const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  const std::string seconds =
      written ? Output(std::string("/usr/bin/python3 -c \"") +
                       "import numpy as np, timeit\n"
                       "px = np.fromfile('" + path + "', dtype=np.uint8).reshape(-1, 4)\n"
                       "def walk():\n"
                       "    b = px[:, 0].astype(np.int32); g = px[:, 1].astype(np.int32); r = px[:, 2].astype(np.int32)\n"
                       "    return [np.bincount(t, minlength=256) for t in ((r + g + b) // 3, r, g, b)]\n"
                       "print(min(timeit.repeat(walk, number=50, repeat=20)) / 50)\n\" 2>/dev/null")
              : "";
  unlink(path);
  const double each = std::atof(seconds.c_str());
  if (each <= 0) return state.SkipWithError("no numpy");
  for (auto _ : state) state.SetIterationTime(each);
}
BENCHMARK(BM_NumpyBincountSameFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

// The effects dialog as the panel sees it: message 16 goes back to the panel.
class Dialog : public BenchWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t, intptr_t value) override {
    if (id != QMRGBHistogramThread::kMessageDone || panel == nullptr) return;
    panel->EvThreadDone((value & 1) != 0);
    done = true;
  }
  QMEffectItemWindowCurves* panel = nullptr;
  bool done = false;
};

void BM_CursorRestToHistogramShown(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  Dialog dialog;
  if (!dialog.Open(800, 500)) return state.SkipWithError("no window");
  dialog.HandleInterWinMessage(dialog, QMRGBHistogramThread::kMessageDone);
  LVideoTimeLineControl ruler;
  ruler.surfaceWidth = 1001;
  ruler.surfaceHeight = 20;
  ruler.EvSize();
  ruler.SetEnd(4000);
  ruler.SetViewRegion(0, 4000);
  qmtest::ScriptedClip clip;
  clip.script.width = kW, clip.script.height = kH;
  clip.script.bytes = FrameBytes();
  if (clip.script.bytes.size() != size_t(kW) * kH * 4) clip.script.Fill(10, 120, 200, kW, kH);
  LEffectCurves item;
  auto panel = std::make_unique<QMEffectItemWindowCurves>(dialog, 700, item, ruler);
  panel->collapsed = false;
  panel->panelHeight = panel->GetTotalHeight();
  panel->Init(dialog);
  panel->MovePixels(0, 0, 420, panel->GetTotalHeightPixels());
  panel->SetPlaybackSource(*clip.source);
  dialog.panel = panel.get();
  int at = 0;
  for (auto _ : state) {
    dialog.done = false;
    ruler.SetPositionNoNotify(at = (at + 40) % 4000, false);
    panel->UiPositionChange();
    if (!platform::ui::test::RunMainLoopUntil([&] { return dialog.done; }, 5000))
      return state.SkipWithError("no histogram");
  }
  dialog.panel = nullptr;
  panel->Destroy();
  panel.reset();
  dialog.DestroyCommon();
}
BENCHMARK(BM_CursorRestToHistogramShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

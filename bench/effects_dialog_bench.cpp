// The effects dialog's reload: from a parameter change (message 10 after a slider move) to
// the preview's first frame shown with the changed chain, over a 1080p H.264 clip with five
// effects (Sepia, Blur / Sharpen, Saturation, Hue, Temperature). Goal: median under 100 ms,
// and within 2x of `ffmpeg -ss T -i F -frames:v 1 -vf <five comparable filters> -f null -`
// at the same position in the same run, timed from its start to its exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "bench/indexed_movie.h"
#include "bench/ffmpeg_command_line.h"
#include "engine/gui_cache_manager.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/clip_preview_cached.h"
#include "ui/effect_item_window_base.h"
#include "ui/effects_dialog.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPosition = 5000;

class TimedPane : public QMClipPreviewCached {
public:
  using QMClipPreviewCached::QMClipPreviewCached;
  void qmntfTime(int position) override {
    QMClipPreviewCached::qmntfTime(position);
    if (armed && std::abs(position - kPosition) <= 34) shown = true;
  }
  bool armed = false, shown = false;
};

class TimedDialog : public QMEffectsDialog {
public:
  using QMEffectsDialog::QMEffectsDialog;
  TimedPane* pane = nullptr;

protected:
  std::unique_ptr<QMClipPreviewCached> MakePreview(QMProject& previewProject) override {
    auto made = std::make_unique<TimedPane>(previewProject, *services, 4, nullptr);
    pane = made.get();
    return made;
  }

public:
  QMEngineSourceServices* services = nullptr;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Pump(int ms) {
  for (Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void BM_ParameterChangeToFrameShown1080p(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchUseTemporaryUserFolders("/tmp/effects_dialog_bench_XXXXXX");
  platform::ui::test::EnsureGuiApplication();
  BenchIndexedMovie movie(10);
  if (!movie.Error().empty()) {
    state.SkipWithError(movie.Error().c_str());
    return;
  }
  QMClipVideo* clip = movie.clip;
  for (int type : {2, 16, 24, 25, 26}) clip->GetEffectChain().AddEffectItem(LEffectCreate(type));
  movie.ReadIntoPageCache();

  BenchWindow host;
  if (!host.Open(400, 300)) {
    state.SkipWithError("no window");
    return;
  }
  TimedDialog dialog(clip->handle, movie.project, movie.services, nullptr, nullptr, true);
  dialog.services = &movie.services;
  std::vector<double> ours;
  bool ran = false;
  QTimer::singleShot(1500, [&] {
    TimedPane& pane = *dialog.pane;
    dialog.GetRuler().SetPositionNoNotify(kPosition, false);
    dialog.tlnPositionChanged(QMEffectsDialog::kRuler);
    Pump(1500);
    // The top panel (the last effect) is active: the whole chain plays.
    auto& sepia = static_cast<LEffectItemT<double>&>(dialog.GetPanelAtIndex(4)->GetEffectItem());
    int step = 0;
    for (auto _ : state) {
      sepia.SetConstant(step++ % 2 == 0 ? 60 : 80);
      pane.shown = false;
      pane.armed = true;
      const Clock::time_point start = Clock::now();
      dialog.EvInterWinMessage(kQMEffectMessageChanged, 0, 0);
      for (Clock::time_point give = start + std::chrono::seconds(5); !pane.shown && Clock::now() < give;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      pane.armed = false;
      state.SetIterationTime(ms / 1000);
      ours.push_back(ms);
      if (!pane.shown) state.counters["timeouts"] += 1;
    }
    ran = true;
    dialog.CmOk();
    dialog.Close(kLCommandOk);
  });
  dialog.Open(host.GetWindowRef());
  host.DestroyCommon();
  if (!ran) {
    state.SkipWithError("the dialog did not run");
    return;
  }

  std::vector<double> theirs;
  const std::string filters =
      "colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131,boxblur=12,eq=saturation=1.25,"
      "hue=h=90,colorbalance=rs=0.25:bs=-0.25";
  for (int i = 0; i < 7; ++i) {
    const Clock::time_point start = Clock::now();
    benchtools::RunWithErrorFile(
        {"ffmpeg", "-nostdin", "-ss", "5", "-i", movie.MoviePath(), "-frames:v", "1", "-vf", filters, "-f", "null", "-"}, movie.ErrorsPath());
    theirs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["median_ms"] = Median(ours);
  state.counters["ffmpeg_median_ms"] = Median(theirs);
  state.counters["ratio_to_ffmpeg"] = Median(ours) / std::max(0.001, Median(theirs));
}

}  // namespace

BENCHMARK(BM_ParameterChangeToFrameShown1080p)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

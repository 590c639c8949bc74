// The effects dialog's reload: from a parameter change (message 10 after a slider move) to
// the preview's first frame shown with the changed chain, over a 1080p H.264 clip with five
// effects (Sepia, Blur / Sharpen, Saturation, Hue, Temperature). Goal: median under 100 ms,
// and within 2x of `ffmpeg -ss T -i F -frames:v 1 -vf <five comparable filters> -f null -`
// at the same position in the same run, timed from its start to its exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "bench/ffmpeg_command_line.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/gui_cache_manager.h"
#include "engine/video_index_import.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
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
  const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/";
  const std::string movie = folder + "movie.mp4", errors = folder + "ffmpeg.txt";
  if (benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "testsrc2=size=1920x1080:rate=30:duration=10", "-c:v", "libx264", "-preset",
                                    "veryfast", "-pix_fmt", "yuv420p", "-g", "30", movie},
                                   errors) != 0) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  std::filesystem::create_directories(folder + "cache");
  QMCacheManager cache((folder + "cache").c_str(), (folder + "cache.cmdt").c_str());
  LVideoFileIndex index;
  LFilePathBuffer path;
  std::snprintf(path, sizeof path, "%s", movie.c_str());
  LProcessInterfaceVoid process;
  if (ProcessBuildVideoIndex(process, index, cache, path) != kLProcessCompleted) {
    state.SkipWithError("no index");
    return;
  }
  QMEngineSourceServices services;
  services.SetCacheManager(&cache);
  QMProject project(true);
  auto* clip = new QMClipVideo;
  clip->SetName("movie");
  clip->SetDuration(10000);
  clip->SetOut(10000);
  clip->SetFilePath(path);
  clip->frameWidth = 1920, clip->frameHeight = 1080;
  for (int type : {2, 16, 24, 25, 26}) clip->GetEffectChain().AddEffectItem(LEffectCreate(type));
  project.AddClip(clip);
  benchtools::RunWithErrorFile({"ffmpeg", "-nostdin", "-i", movie, "-f", "null", "-"}, errors);

  BenchWindow host;
  if (!host.Open(400, 300)) {
    state.SkipWithError("no window");
    return;
  }
  TimedDialog dialog(clip->handle, project, services, nullptr, nullptr, true);
  dialog.services = &services;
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
        {"ffmpeg", "-nostdin", "-ss", "5", "-i", movie, "-frames:v", "1", "-vf", filters, "-f", "null", "-"}, errors);
    theirs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["median_ms"] = Median(ours);
  state.counters["ffmpeg_median_ms"] = Median(theirs);
  state.counters["ratio_to_ffmpeg"] = Median(ours) / std::max(0.001, Median(theirs));
}

}  // namespace

BENCHMARK(BM_ParameterChangeToFrameShown1080p)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

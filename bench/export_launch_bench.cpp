// The main window's export launch on a 2,000-clip holiday project whose clips stand one
// after another on the sequence (sound clips on a sound track): from ExportVideo's entry
// to the job ready for the queue (checks, the sequence's sources with their read-ahead,
// the fade-out), the queue itself left out. Goal: under 50 ms, as the median of 20.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/main_dialog.h"
#include "bench/bench_user_folders.h"
#include "bench/holiday_project.h"
#include "export/codec_presets.h"
#include "export/default_presets.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/test_gui_application.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

class LaunchWindow : public MainDialog {
public:
  void QueueExport(LVideoExportProcessData& data) override { queued = data.videoSource.GetLength(); }
  int AskExportQuestion(const char*, const char*, const char*, const char*, const char*) override { return 1; }
  void TellExport(const char*, const char*, bool) override {}
  bool IsCacheDriveAlsoTheOutputDrive(uint64_t&, const LVideoExportSettings&) override { return false; }
  int queued = -1;
};

bool Prepare() {
  static bool done = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm-export-launch-bench.XXXXXX"))
      return false;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    CreateDefaultComputerPresets("ComputerPresets");
    LUserSettingSet<int>("Settings", "PreviewWidth", 1024);
    LUserSettingSet<int>("Settings", "PreviewHeight", 576);
    return LSettingsSynchronize();
  }();
  return done;
}

void FillSequence(QMProject& project) {
  bench_project::FillProject(project);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
  const uint32_t sound = sequence.GetTrackAtIndex(0, kQMTrackAudio, true);
  int videoAt = 0, soundAt = 0;
  for (const QMClip& clip : project.GetCurrentData()->clips) {
    if (clip.handle == sequence.handle)
      continue;
    const bool isSound = clip.GetType() == kQMClipSound;
    int& at = isSound ? soundAt : videoAt;
    // A second of each, so the sequence stays an ordinary length.
    QMTrackClip& placed = *sequence.GetTrackClip(sequence.AddClipToTrack(clip, isSound ? sound : video, at));
    placed.SetIn(1000);
    placed.SetOut(2000);
    at += placed.GetDuration(true);
  }
  sequence.UpdateDuration(true);
}

void BM_ExportVideoToTheQueuedJob(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no user folders");
    return;
  }
  LaunchWindow window;
  FillSequence(*window.GetData().GetProject());
  for (auto _ : state) {
    LVideoExportSettings settings;
    settings.Load("holiday");
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
    if (!window.ExportVideo(settings) || window.queued <= 0)
      state.SkipWithError("nothing queued");
  }
}
BENCHMARK(BM_ExportVideoToTheQueuedJob)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

}  // namespace

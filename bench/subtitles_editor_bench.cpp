// The subtitles editor over a sequence with 5,000 subtitles on a 10-minute blank clip:
// opening it (the working copy, the list filled and sorted, the preview's first picture
// ready; goal under 500 ms) and one keystroke in the text box of a selected subtitle with
// the preview brought up to date (goal under 30 ms; "editor_ms" is the editor's own part,
// before the preview's engine builds the new picture).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "engine/engine_source_services.h"
#include "project/clip_blank.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/subtitle_clip.h"
#include "project/track.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitles_dialog.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSubtitles = 5000;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

bool WaitFor(const std::function<bool()>& done, int ms) {
  for (Clock::time_point give = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < give;) {
    if (done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

bool PictureReady(QMSubtitlesDialog& dialog) {
  QMClipPreviewSequenceCached* pane = dialog.GetPreview();
  return pane != nullptr && pane->GetActiveClip() != 0 && pane->ArePlaybackSourcesOpen() && !pane->IsReloadPending();
}

void MakeProject(QMProject& project) {
  QMSequence& sequence = *project.GetSequence();
  auto* blank = new QMClipBlank;
  blank->SetSourceDuration(600'000);
  blank->SetOut(600'000);
  project.AddClip(blank);
  sequence.AddClipToTrack(*blank, sequence.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  sequence.UpdateDuration(true);
  for (int i = 0; i < kSubtitles; ++i) {
    auto* clip = new QMSubtitleClip;
    clip->startOffset = i * 120;
    clip->SetDuration(100);
    clip->SetText(("Subtitle number " + std::to_string(i) + "\r\nsecond line").c_str());
    sequence.subtitleTrack.clips.AddTop(clip);
  }
}

void Setup() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchUseTemporaryUserFolders("/tmp/subtitles_editor_bench_XXXXXX");
  platform::ui::test::EnsureGuiApplication();
}

void BM_OpenWith5000Subtitles(benchmark::State& state) {
  Setup();
  QMProject project(true);
  MakeProject(project);
  QMEngineSourceServices services;
  BenchWindow host;
  if (!host.Open(1400, 900)) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    QMSubtitlesDialog dialog(project, services, nullptr, nullptr);
    double ms = -1;
    QTimer::singleShot(0, [&] {
      // The preview opens the sequence on its first update, 200 ms after the start.
      dialog.UpdatePreview();
      if (WaitFor([&] { return PictureReady(dialog); }, 10000)) ms = Ms(start);
      dialog.Close(kLCommandOk);
    });
    dialog.Open(host.GetWindowRef());
    if (ms < 0) {
      state.SkipWithError("no picture");
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
  host.DestroyCommon();
}

void BM_KeystrokeWithPreviewUpdate(benchmark::State& state) {
  Setup();
  QMProject project(true);
  MakeProject(project);
  QMEngineSourceServices services;
  BenchWindow host;
  if (!host.Open(1400, 900)) {
    state.SkipWithError("no window");
    return;
  }
  QMSubtitlesDialog dialog(project, services, nullptr, nullptr);
  bool ran = false;
  QTimer::singleShot(0, [&] {
    dialog.UpdatePreview();
    WaitFor([&] { return PictureReady(dialog); }, 10000);
    dialog.LVSetCurSel(QMSubtitlesDialog::kList, kSubtitles / 2);
    dialog.SelectionChanged();
    std::string text = "Typed";
    double own = 0;
    for (auto _ : state) {
      text += 'x';
      const Clock::time_point start = Clock::now();
      // What a key typed into the text box runs; the preview follows at once here.
      dialog.SetText(QMSubtitlesDialog::kText, text.c_str());
      dialog.Command(QMSubtitlesDialog::kCmTextChanged, 0);
      dialog.UpdatePreview();
      own += Ms(start);
      WaitFor([&] { return PictureReady(dialog); }, 5000);
      state.SetIterationTime(Ms(start) / 1000);
    }
    // The editor's own share: until the preview was asked to reload, before its engine works.
    state.counters["editor_ms"] = own / std::max<double>(1, double(state.iterations()));
    ran = true;
    dialog.Close(kLCommandOk);
  });
  dialog.Open(host.GetWindowRef());
  host.DestroyCommon();
  if (!ran) state.SkipWithError("the editor did not run");
}

}  // namespace

BENCHMARK(BM_OpenWith5000Subtitles)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWithPreviewUpdate)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The effects dialog's chain editing. Goals: CopyEffectValuesFromProject (an undo step's
// rebuild) with 20 panels under 50 ms; saving and loading a 50-effect chain file under 5 ms
// each and within 2x of Python's urllib.parse.parse_qs over the same chain text, timed in
// the same run; a full repaint of the keyframe strip with 9 lanes of 200 keys under 8 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "engine/engine_source_services.h"
#include "engine/gui_cache_manager.h"
#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "llib/gui/embedded_window_list.h"
#include "llib/gui/paint_test_support.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "ui/animation_control.h"
#include "ui/effect_item_window_bcg.h"
#include "ui/effects_dialog.h"
#include "ui/video_time_line_control.h"
// After the library's headers: Qt's "slots" would stand for nothing in them.
#include <QTimer>

#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

// Call this before any window or widget is made, because Qt reads QT_QPA_PLATFORM when its
// application object is constructed, so the variable has to be in the environment before
// EnsureGuiApplication. The last argument 0 of setenv keeps a value the caller has already
// exported, which lets a run be pointed at a real display from the shell.
void SetUpGui(const char* pattern) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchUseTemporaryUserFolders(pattern);
  platform::ui::test::EnsureGuiApplication();
}

void BM_CopyEffectValuesFromProject20Panels(benchmark::State& state) {
  SetUpGui("/tmp/chain_editing_bench_XXXXXX");
  QMProject project(true);
  auto* clip = new QMClipVideo;
  clip->SetName("movie");
  clip->SetDuration(10000);
  clip->SetOut(10000);
  clip->frameWidth = 1920, clip->frameHeight = 1080;
  const int types[] = {2, 16, 24, 25, 26, 28, 1, 3, 6, 43};
  // Goes through the ten types twice, for example i = 13 gives types[3], which is 25. This must
  // make the 20 items that the panel count is compared with after the timed loop.
  for (int i = 0; i < 20; ++i) clip->GetEffectChain().AddEffectItem(LEffectCreate(types[i % 10]));
  project.AddClip(clip);
  BenchWindow host;
  if (!host.Open(400, 300)) {
    state.SkipWithError("no window");
    return;
  }
  QMEngineSourceServices services;
  QMGUICacheManager levels;
  QMEffectsDialog dialog(clip->handle, project, services, nullptr, &levels, true);
  bool ran = false;
  // The check of ran right after Open relies on Open running the event loop until Close. The timed
  // loop therefore sits in a timer callback armed before Open. The 500 ms wait is not measured,
  // since timing begins when the loop over state does. The lambda captures by reference, which
  // holds because the locals outlive Open.
  QTimer::singleShot(500, [&] {
    for (auto _ : state) {
      dialog.CopyEffectValuesFromProject();
      benchmark::DoNotOptimize(dialog.GetPanelCount());
    }
    // Stays false both when the callback was not reached and when the rebuild gave another number
    // of panels, so either case ends in the same error below. Close is what lets Open return.
    ran = dialog.GetPanelCount() == 20;
    dialog.Close(kLCommandOk);
  });
  dialog.Open(host.GetWindowRef());
  host.DestroyCommon();
  if (!ran) state.SkipWithError("the dialog did not rebuild its 20 panels");
}

// XDG_DATA_HOME must be set, since a std::string cannot be built from a null pointer. Both callers
// run SetUpGui first.
std::string ChainFolder() { return std::string(getenv("XDG_DATA_HOME")) + "/"; }

// Gives five items of each of the ten types. Those whose item holds a double also get four keys,
// at 0.1, 0.3, 0.5 and 0.7, with values from the minimum up to the minimum plus 3.
void MakeChain(LEffectChain& chain) {
  const int types[] = {2, 16, 24, 25, 26, 28, 1, 3, 6, 43};
  for (int i = 0; i < 50; ++i) {
    LPtr<LEffectItem> item = LEffectCreate(types[i % 10]);
    // The cast gives null for an item of another kind, which then joins the chain without added
    // keys. The keys must go in before the std::move below hands the item over.
    if (auto* number = dynamic_cast<LEffectItemT<double>*>(item.Get()))
      for (int k = 0; k < 4; ++k) number->AddKey(0.2 * k + 0.1, number->GetMinimum() + k);
    chain.AddEffectItem(std::move(item));
  }
}

// Python's parse_qs over the file's chain line, its median of 50 runs in milliseconds.
double PythonParseMs(const std::string& path) {
  // newline='' stops Python from turning \r\n into \n, without which the split would find nothing
  // to cut. Index 2 is the third line of the file. Each run is timed inside Python, so the
  // interpreter's start and the file read are not counted. Of 50 sorted runs, index 25 is the
  // upper of the two middle ones, and times 1000 turns seconds into milliseconds.
  const std::string command =
      "python3 -c \"import sys, time, urllib.parse\n"
      "text = open(sys.argv[1], encoding='utf-8', newline='').read().split('\\r\\n')[2]\n"
      "runs = []\n"
      "for _ in range(50):\n"
      "    t = time.perf_counter(); urllib.parse.parse_qs(text, keep_blank_values=True); "
      "runs.append(time.perf_counter() - t)\n"
      "print(sorted(runs)[25] * 1000)\" '" +
      path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  double ms = -1;
  // popen starts a shell and so succeeds even without python3. A missing interpreter or a failed
  // script shows up here as no number to read, and becomes -1.
  if (std::fscanf(pipe, "%lf", &ms) != 1) ms = -1;
  pclose(pipe);
  return ms;
}

void BM_SaveChainFile50Effects(benchmark::State& state) {
  SetUpGui("/tmp/chain_editing_bench_XXXXXX");
  LEffectChain chain;
  MakeChain(chain);
  const std::string path = ChainFolder() + "chain.vfc";
  for (auto _ : state)
    if (!chain.SaveToFile(path.c_str(), 1)) state.SkipWithError("not saved");
  // Runs after the loop, so it adds nothing to the measured time, and parses the file the last
  // iteration left. A failure appears as -1 in the counter.
  const double python = PythonParseMs(path);
  state.counters["python_parse_qs_ms"] = python;
}

void BM_LoadChainFile50Effects(benchmark::State& state) {
  SetUpGui("/tmp/chain_editing_bench_XXXXXX");
  LEffectChain chain;
  MakeChain(chain);
  const std::string path = ChainFolder() + "chain.vfc";
  if (!chain.SaveToFile(path.c_str(), 1)) {
    state.SkipWithError("not saved");
    return;
  }
  for (auto _ : state) {
    // A new chain each time keeps one load from building on the last. Its destruction at the end
    // of the pass is part of the measured time.
    LEffectChain loaded;
    int version = 0;
    LEffectChainLoadReport report;
    // A load that returns true but leaves something in the report also counts as failed, so the
    // figure stands for a complete load.
    if (!loaded.LoadFromFile(path.c_str(), version, &report) || !report.IsClean()) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(loaded.effects.GetFirst());
  }
  const double python = PythonParseMs(path);
  state.counters["python_parse_qs_ms"] = python;
}

void BM_StripRepaint9LanesOf200Keys(benchmark::State& state) {
  SetUpGui("/tmp/chain_editing_bench_XXXXXX");
  constexpr int kWidth = 800, kHeight = 700;
  BenchWindow host;
  if (!host.Open(kWidth * 2, kHeight)) {
    state.SkipWithError("no window");
    return;
  }
  LVideoTimeLineControl ruler;
  // The ruler is not given a window here, so its size is written straight into the fields and
  // EvSize is called by hand afterwards. The width leaves out the strip's button column.
  ruler.surfaceWidth = kWidth - QMAnimationControl::kButtonColumn;
  ruler.surfaceHeight = 20;
  ruler.EvSize();
  ruler.SetEnd(60000);
  ruler.SetViewRegion(0, 60000);
  ruler.SetPositionNoNotify(30000, false);
  LEmbeddedWindowTitledContainer container("Applied Effects", false, true, true, false);
  container.Init(host);
  container.MovePixels(0, 0, 400, kHeight);
  // The panels are built on references to these effects. Holding them by unique_ptr keeps their
  // addresses fixed when the vector grows, and they are still alive when container.Destroy() runs
  // below.
  std::vector<std::unique_ptr<LEffectBCG>> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(std::make_unique<LEffectBCG>());
    auto panel = std::make_unique<QMEffectItemWindowBCG>(host, 1001 + i, *items.back(), ruler);
    for (int j = 0; j < 3; ++j) {
      // The cast is unchecked: the first three items of LEffectBCG have to be
      // LEffectItemT<double>.
      auto* lane = static_cast<LEffectItemT<double>*>(panel->GetEffectItemAtIndex(j));
      // Puts the keys in the middle of 200 equal slots, from 0.0025 to 0.9975. The values climb
      // from the minimum to the maximum in six steps and start again: k = 6 is the maximum, k = 7
      // the minimum. The division by 6 is done in double, so the steps are not rounded away.
      for (int k = 0; k < 200; ++k)
        lane->AddKey((k + 0.5) / 200.0, lane->GetMinimum() + (lane->GetMaximum() - lane->GetMinimum()) * (k % 7) / 6);
    }
    panel->SetCollapsed(false);
    panel->panelHeight = panel->GetTotalHeight();
    container.GetList().AddPanel(std::move(panel), true);
  }
  container.RelayoutWindow();
  QMAnimationControl strip(ruler, container);
  strip.Init(host);
  strip.MovePixels(410, 0, kWidth, kHeight);
  strip.UpdateKeyframeButtons();
  int width = 0, height = 0;
  strip.GetClientSize(width, height);
  for (auto _ : state) {
    // Made inside the loop, so setting up the canvas and finishing it count towards each repaint.
    painttest::ViewCanvas canvas(width, height);
    strip.PaintBackground(canvas.ctx());
    benchmark::DoNotOptimize(canvas.Finish().GetData());
  }
  state.counters["lanes"] = strip.GetButtonCount();
  // The strip goes first because it was built on the container, and the host window that both were
  // initialised with goes last.
  strip.Destroy();
  container.Destroy();
  host.DestroyCommon();
}

}  // namespace

// The fixed count matters here: left to itself, the library calls the function again with growing
// counts, and each call would open another dialog and wait its 500 ms.
BENCHMARK(BM_CopyEffectValuesFromProject20Panels)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveChainFile50Effects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChainFile50Effects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripRepaint9LanesOf200Keys)->Unit(benchmark::kMillisecond);

// The sound-effect panels: building one (its controls filled from its effect) and laying it
// out at the width of the effects dialog's panel column, for each of the eight (goal: under
// 16 ms each, one frame).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/bench_window.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_sound_item_window_amplify.h"
#include "ui/effect_sound_item_window_panels.h"
#include "ui/video_time_line_control.h"

namespace {

// One effect of each kind, default-constructed once per run and kept outside the timed loop, so
// every panel built in that run starts from the same record.
struct Records {
  LSoundEffectAmplify amplify;
  LSoundEffectChorus chorus;
  LSoundEffectCompressor compressor;
  LSoundEffectDistortion distortion;
  LSoundEffectEcho echo;
  LSoundEffectFlanger flanger;
  LSoundEffectHighPass highPass;
  LSoundEffectReverb reverb;
};

using Maker =
    std::function<std::unique_ptr<QMEffectItemWindowBase>(LWindow&, Records&, const LVideoTimeLineControl&)>;

// Member is a pointer to a field of Records, so one template serves all eight panel types, and a
// panel paired with another effect's field fails to compile unless its constructor accepts that
// type.
template <class Panel, auto Member>
std::unique_ptr<QMEffectItemWindowBase> Make(LWindow& window, Records& records, const LVideoTimeLineControl& ruler) {
  return std::make_unique<Panel>(window, 700, records.*Member, ruler);
}

// The benchmark argument indexes this table and kNames alike, so both must keep the same order:
// argument 2 builds the compressor panel and labels the run "compressor".
const Maker kMakers[] = {
    Make<QMSoundEffectItemWindowAmplify, &Records::amplify>,
    Make<QMSoundEffectItemWindowChorus, &Records::chorus>,
    Make<QMSoundEffectItemWindowCompressor, &Records::compressor>,
    Make<QMSoundEffectItemWindowDistortion, &Records::distortion>,
    Make<QMSoundEffectItemWindowEcho, &Records::echo>,
    Make<QMSoundEffectItemWindowFlanger, &Records::flanger>,
    Make<QMSoundEffectItemWindowHighPass, &Records::highPass>,
    Make<QMSoundEffectItemWindowReverb, &Records::reverb>,
};

const char* const kNames[] = {"amplify", "chorus", "compressor", "distortion", "echo", "flanger", "highpass", "reverb"};

void BM_BuildAndLayOutPanel(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  window.Open(800, 400);
  LVideoTimeLineControl ruler;
  ruler.surfaceWidth = 1001;
  ruler.surfaceHeight = 20;
  ruler.EvSize();
  ruler.SetEnd(10000);
  ruler.SetViewRegion(0, 10000);
  Records records;
  const Maker& make = kMakers[state.range(0)];
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    std::unique_ptr<QMEffectItemWindowBase> panel = make(window, records, ruler);
    // Opened before its height is asked for, so the layout is that of an uncollapsed panel.
    panel->collapsed = false;
    panel->panelHeight = panel->GetTotalHeight();
    panel->Init(window);
    panel->MovePixels(0, 0, 420, panel->GetTotalHeightPixels());
    panel->RelayoutWindow();
    // Teardown stays off the clock. The reset matters too: without it the destructor would run at
    // the end of the loop body, after timing resumes.
    state.PauseTiming();
    panel->Destroy();
    panel.reset();
    state.ResumeTiming();
  }
  window.DestroyCommon();
}
// Both ends are included, giving eight runs; a panel added to the tables also needs a higher upper
// bound here.
BENCHMARK(BM_BuildAndLayOutPanel)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

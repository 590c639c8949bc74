// The records of several parameters in render-state texts: a chain of the
// colour, geometry, stylise, mask and curves records is written and read for
// every comparison of clip states (goal: under 20 microseconds each), a
// curve's table is recomputed on every drag step in the curves editor, and
// a transition's state is built for every preview-cache look-up.
#include <benchmark/benchmark.h>

#include <utility>

#include "llib/effects/curves_effect_record.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/transition_catalogue.h"

namespace {

LEffectChain RecordChain() {
  LEffectChain chain;
  for (int type : {6, 32, 17, 30, 45, 48, 42}) {
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (auto* motion = dynamic_cast<LEffectMotion*>(item.Get())) {
      motion->positionX.AddKey(0, -50);
      motion->positionX.AddKey(1, 50);
      motion->rotation.AddKey(0.5, 90);
    }
    if (auto* curves = dynamic_cast<LEffectCurves*>(item.Get())) {
      curves->master.AddPoint(64, 40);
      curves->master.AddPoint(192, 220);
      curves->master.UpdateCurveValues();
    }
    chain.AddEffectItem(std::move(item));
  }
  return chain;
}

void RecordChainSaveToString(benchmark::State& state) {
  LEffectChain chain = RecordChain();
  LStringLongTemplate<char> text;
  for (auto _ : state) {
    chain.SaveToString(text, true, false);
    benchmark::DoNotOptimize(text.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
}
BENCHMARK(RecordChainSaveToString);

void RecordChainLoadFromString(benchmark::State& state) {
  LStringLongTemplate<char> text;
  RecordChain().SaveToString(text, false, true);
  LEffectChain chain;
  for (auto _ : state) {
    chain.LoadFromString(text.GetString());
    benchmark::DoNotOptimize(chain.effects.GetFirst());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
}
BENCHMARK(RecordChainLoadFromString);

void CurveUpdate(benchmark::State& state) {
  LCurveSettings curve;
  for (int i = 1; i < state.range(0) - 1; ++i) curve.AddPoint(i * 255 / int(state.range(0)), (i * 97) % 256);
  for (auto _ : state) {
    curve.UpdateCurveValues();
    benchmark::DoNotOptimize(curve.GetTable()[128]);
  }
}
BENCHMARK(CurveUpdate)->Arg(2)->Arg(5)->Arg(16);

class NoClips final : public QMTransitionClipStates {
public:
  bool GetClipRange(uint32_t, int&, int&, int&) const override { return false; }
  void GetClipState(uint32_t, QMClipState&, int, int) const override {}
};

void TransitionGetState(benchmark::State& state) {
  LPtr<QMTransitionBase> slide = QMTransitionCreate(35);
  QMClipState clipState;
  NoClips project;
  for (auto _ : state) {
    slide->GetState(clipState, project);
    benchmark::DoNotOptimize(clipState.text.GetString());
  }
}
BENCHMARK(TransitionGetState);

}  // namespace

// Keyframed values evaluated per frame, and the effect-chain text: it is
// rebuilt for every render-state comparison, so writing and reading a chain of
// ten effects are hot paths (goal: under 20 microseconds each).
#include <benchmark/benchmark.h>

#include <utility>

#include "llib/effects/animation.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_item_t.h"
#include "llib/effects/sound_effect_records.h"

namespace {

void AnimationGetValue(benchmark::State& state) {
  LAnimation<double> value(0.5);
  int keys = int(state.range(0));
  for (int i = 0; i < keys; ++i) value.AddKey(double(i) / (keys > 1 ? keys - 1 : 1), i * 3.0);
  double position = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value.GetValue(position));
    position += 0.0137;
    if (position > 1) position -= 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnimationGetValue)->Arg(0)->Arg(2)->Arg(10)->Arg(100);

// Ten effects as a user stacks them: some one-number, some switches, a sound
// effect with keys, a couple of keyframed values, and three fade points.
LEffectChain TenEffectChain() {
  LEffectChain chain;
  for (int type : {2, 24, 28, 16, 1, 25, 43, 5, 1001, 1009}) {
    LPtr<LEffectItem> item = LEffectCreate(type);
    if (auto* number = dynamic_cast<LEffectItemT<double>*>(item.Get()); number && (type == 28 || type == 25)) {
      number->AddKey(0, 0);
      number->AddKey(0.5, 100);
      number->AddKey(1, 50);
    }
    if (auto* amplify = dynamic_cast<LSoundEffectAmplify*>(item.Get())) {
      amplify->amplify.AddKey(0, 1);
      amplify->amplify.AddKey(1, 100);
    }
    chain.AddEffectItem(std::move(item));
  }
  for (int i = 0; i < 3; ++i) chain.fadePoints.AddOrdered(new LSoundClipFadePoint(LSoundTime(i * 1000), -0.25 * i, 1));
  chain.SetVolume(LdB<float>(-3), LdB<float>(-2.5f));
  return chain;
}

void ChainSaveToString(benchmark::State& state) {
  LEffectChain chain = TenEffectChain();
  LStringLongTemplate<char> text;
  for (auto _ : state) {
    chain.SaveToString(text, false, true);
    benchmark::DoNotOptimize(text.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
}
BENCHMARK(ChainSaveToString);

void ChainLoadFromString(benchmark::State& state) {
  LStringLongTemplate<char> text;
  TenEffectChain().SaveToString(text, false, true);
  LEffectChain chain;
  for (auto _ : state) {
    chain.LoadFromString(text.GetString());
    benchmark::DoNotOptimize(chain.effects.GetFirst());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
}
BENCHMARK(ChainLoadFromString);

// Render-state comparison: both texts written and compared.
void ChainCompare(benchmark::State& state) {
  LEffectChain a = TenEffectChain(), b = TenEffectChain();
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(ChainCompare);

void ChainCopy(benchmark::State& state) {
  LEffectChain chain = TenEffectChain();
  for (auto _ : state) {
    LEffectChain copy(chain);
    benchmark::DoNotOptimize(copy.effects.GetFirst());
  }
}
BENCHMARK(ChainCopy);

}  // namespace

// Throughput of the per-sample stages of the sound engine on 8192-frame blocks of
// 48 kHz stereo: the sample codecs both ways, the quick gain and the gain stage, the
// peak limiter (passing a quiet signal, and limiting a loud one) and the level
// measures. "xRealTime" is how many times faster than 48 kHz stereo plays; the goal
// is at least 200 for every stage on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "llib/media/buffer_levels.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/peak_limit.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/sound_gain.h"
#include "llib/media/sound_source.h"

namespace {

constexpr int kFrames = 8192;
constexpr int kChannels = 2;
constexpr int kSamples = kFrames * kChannels;
constexpr double kRealTimeSamplesPerSecond = 48000.0 * kChannels;

std::vector<int> Music(double amplitude) {
  std::vector<int> out(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    double t = i / 2 / 48000.0;
    out[i] = int(amplitude * (0.6 * std::sin(2 * M_PI * 440 * t) + 0.4 * std::sin(2 * M_PI * 1234.5 * t + i % 2)));
  }
  return out;
}

void Report(benchmark::State& state, int64_t samplesPerIteration) {
  int64_t samples = int64_t(state.iterations()) * samplesPerIteration;
  state.SetItemsProcessed(samples);
  state.counters["xRealTime"] = benchmark::Counter(double(samples) / kRealTimeSamplesPerSecond,
                                                   benchmark::Counter::kIsRate);
}

// Runs one block's work per iteration.
template <class Work>
void Measure(benchmark::State& state, Work work, void* result) {
  for (auto _ : state) {
    work();
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  Report(state, kSamples);
}

template <class T>
void BM_ConvertIn(benchmark::State& state) {
  std::vector<int> engine = Music(400000);
  std::vector<T> stored(kSamples);
  ConvertSamplesOut(stored.data(), engine.data(), kSamples);
  Measure(state, [&] { ConvertSamplesIn(engine.data(), stored.data(), kSamples); }, engine.data());
}

template <class T>
void BM_ConvertOut(benchmark::State& state) {
  std::vector<int> engine = Music(400000);
  std::vector<T> stored(kSamples);
  Measure(state, [&] { ConvertSamplesOut(stored.data(), engine.data(), kSamples); }, stored.data());
}

// Float files hold values within -1..1, which the engine's own output conversion
// would not give back exactly.
template <class T>
void BM_ConvertInFloat(benchmark::State& state) {
  std::vector<T> stored(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    float f = std::sin(i * 0.01f) * 0.9f;
    std::memcpy(&stored[i], &f, 4);
  }
  std::vector<int> engine(kSamples);
  Measure(state, [&] { ConvertSamplesIn(engine.data(), stored.data(), kSamples); }, engine.data());
}

BENCHMARK(BM_ConvertIn<LSF16>);
BENCHMARK(BM_ConvertOut<LSF16>);
BENCHMARK(BM_ConvertIn<LSFLE24>);
BENCHMARK(BM_ConvertOut<LSFLE24>);
BENCHMARK(BM_ConvertIn<LSF32>);
BENCHMARK(BM_ConvertOut<LSF32>);
BENCHMARK(BM_ConvertIn<LSFU8>);
BENCHMARK(BM_ConvertOut<LSFU8>);
BENCHMARK(BM_ConvertInFloat<LSFF32>);
BENCHMARK(BM_ConvertOut<LSFF32>);
BENCHMARK(BM_ConvertIn<LSFALAW>);
BENCHMARK(BM_ConvertOut<LSFALAW>);
BENCHMARK(BM_ConvertIn<LSFULAW>);
BENCHMARK(BM_ConvertOut<LSFULAW>);

// A source that plays one block over and over, so that a chain's own work is measured.
class LoopSource : public LSoundSourceBase {
public:
  LoopSource(std::vector<int> block, int maxSample)
      : LSoundSourceBase(48000, kChannels, maxSample), samples(std::move(block)) {}
  void Read(int* buffer, int frames) override {
    for (int i = 0; i < frames * kChannels; ++i) {
      buffer[i] = samples[at];
      at = at + 1 == samples.size() ? 0 : at + 1;
    }
    position += frames;
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return INT64_MAX; }

private:
  std::vector<int> samples;
  size_t at = 0;
  int64_t position = 0;
};

void BM_LoopSourceAlone(benchmark::State& state) {
  LSoundSource source(new LoopSource(Music(400000), kLSoundMaxSample16));
  std::vector<int> out(kSamples);
  for (auto _ : state) {
    source.Read(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, kSamples);
}
BENCHMARK(BM_LoopSourceAlone);

void BM_GainQuick(benchmark::State& state) {
  std::vector<int> samples = Music(400000);
  for (auto _ : state) {
    GainAudioBufferQuick(511, samples.data(), kSamples);
    GainAudioBufferQuick(513, samples.data(), kSamples);
    benchmark::ClobberMemory();
  }
  Report(state, 2 * kSamples);
}
BENCHMARK(BM_GainQuick);

void BM_GainStage(benchmark::State& state) {
  LSoundSource input(new LoopSource(Music(400000), kLSoundMaxSample16));
  LSPGain gain(3 << 23);
  LSoundSource stage = gain.OpenSource(input);
  std::vector<int> out(kSamples);
  for (auto _ : state) {
    stage.Read(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, kSamples);
}
BENCHMARK(BM_GainStage);

// amplitude 400000 stays below the limit, 1500000 is held to it throughout.
void BM_PeakLimit(benchmark::State& state) {
  LSoundSource input(new LoopSource(Music(double(state.range(0))), kLSoundMaxSampleMix));
  LSoundSource limiter(new LSRCPeakLimit(input, kLSoundMaxSample16));
  std::vector<int> out(kSamples);
  for (auto _ : state) {
    limiter.Read(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, kSamples);
}
BENCHMARK(BM_PeakLimit)->Arg(400000)->Arg(1500000);

void BM_Q24Product(benchmark::State& state) {
  std::vector<int> samples = Music(400000);
  std::vector<int> out(kSamples);
  for (auto _ : state) {
    int gain = 0xC00000;
    for (int i = 0; i < kSamples; ++i) out[i] = LQ24Product(samples[i], gain + (i >> 4));
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, kSamples);
}
BENCHMARK(BM_Q24Product);

void BM_BufferPeak(benchmark::State& state) {
  std::vector<int> samples = Music(400000);
  for (auto _ : state) benchmark::DoNotOptimize(GetBufferPeak(samples.data(), kFrames, kChannels));
  Report(state, kSamples);
}
BENCHMARK(BM_BufferPeak);

void BM_BufferRMS(benchmark::State& state) {
  std::vector<int> samples = Music(400000);
  for (auto _ : state) benchmark::DoNotOptimize(GetBufferRMSDB(samples.data(), kFrames, kChannels));
  Report(state, kSamples);
}
BENCHMARK(BM_BufferRMS);

}  // namespace

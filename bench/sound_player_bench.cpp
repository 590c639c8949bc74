// The render callback of the sound player while a WAVE-backed source plays: the bench
// thread stands for the device and asks for 512 frames every 512 / 48000 s, while another
// thread changes the source's volume and resynchronises 30 times a second (a volume drag),
// beside the same playback without resynchronisations. Each run plays ten seconds in real
// time. Counters: p50, p99 and the longest render in microseconds, the renders that came
// out short and the least sound the ring held before a render, in milliseconds (the margin
// the feeding keeps). The goal is a p99 under 1 ms in both, the resyncing one as low as the
// steady one, and no short render. Also the time Stop takes to end both threads of a
// playing player (goal: under 100 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "llib/capture/sound_player.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_file.h"
#include "llib/unix/file.h"

namespace {

using LSoundPlayer = LSoundPlayerTemplate<LSoundPlayerLLCA>;
using Clock = std::chrono::steady_clock;
using soundtest::VolumeStage;

constexpr int kRate = 48000;
constexpr int kFramesPerRender = 512;
constexpr int kFileSeconds = 60;

// A minute of a 16-bit stereo chord at 48 kHz, written by our WAVE writer in a private folder.
class ChordFile {
public:
  ChordFile() {
    LFilePathBuffer folder;
    if (!LFile::GetTempSubFolder(folder)) return;
    folder_ = folder;
    path_ = folder_ + "/chord48000.wav";
    LSoundSink sink = LWaveFile::OpenSinkPCM(path_.c_str(), kRate, 2, 16);
    std::vector<int> block(2 * kRate);
    for (int second = 0; second < kFileSeconds; ++second) {
      for (int f = 0; f < kRate; ++f) {
        double t = second + double(f) / kRate;
        int v = int(200000 * (std::sin(2 * M_PI * 440 * t) + 0.5 * std::sin(2 * M_PI * 660 * t)));
        block[size_t(2 * f)] = v;
        block[size_t(2 * f + 1)] = -v;
      }
      sink.Write(block.data(), kRate);
    }
    sink.Close();
    ok_ = !LWaveFile::OpenSource(path_.c_str()).Error();
  }
  ~ChordFile() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

private:
  std::string folder_, path_;
  bool ok_ = false;
};

const ChordFile& TheFile() {
  static ChordFile file;
  return file;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void RenderWhilePlaying(benchmark::State& state, int resyncsPerSecond) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!TheFile().ok()) return state.SkipWithError("the WAVE file could not be written");
  const int seconds = int(state.range(0));
  std::vector<double> times;
  int shortRenders = 0, resyncs = 0, leastBuffered = std::numeric_limits<int>::max();
  for (auto _ : state) {
    LSoundPlayer player;
    LSoundSource source(new VolumeStage(LWaveFile::OpenSource(TheFile().path().c_str())));
    // Started halted: this thread takes the output's place and renders on its own clock.
    if (!player.Start(source, 1)) return state.SkipWithError(player.GetErrorText());
    while (player.GetPlayer().GetBufferedFrames() < kRate / 4) std::this_thread::yield();
    std::atomic<bool> done{false};
    std::thread changer([&] {
      if (resyncsPerSecond == 0) return;
      auto next = Clock::now();
      for (int i = 0; !done.load(); ++i) {
        next += std::chrono::microseconds(1000000 / resyncsPerSecond);
        std::this_thread::sleep_until(next);
        LSoundPlayerResyncScope<LSoundPlayerLLCA> hold(player);
        int32_t gain = i % 2 ? kLGainUnity : kLGainUnity / 2;
        player.GetPlayer().GetSoundSource().ControlMessage(kLSoundMsgClipVolume, &gain);
        if (player.Resync(true) > 0) ++resyncs;
      }
    });
    std::vector<int32_t> buffer(2 * kFramesPerRender);
    auto next = Clock::now();
    const int renders = seconds * kRate / kFramesPerRender;
    for (int i = 0; i < renders; ++i) {
      next += std::chrono::microseconds(1000000 * kFramesPerRender / kRate);
      std::this_thread::sleep_until(next);
      leastBuffered = std::min(leastBuffered, player.GetPlayer().GetBufferedFrames());
      auto start = Clock::now();
      int delivered =
          LSoundPlayerLLCA::RenderData_(&player.GetPlayer(), buffer.data(), kFramesPerRender);
      times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      if (delivered < kFramesPerRender) ++shortRenders;
    }
    done.store(true);
    changer.join();
    player.Stop();
  }
  state.counters["p50_us"] = Percentile(times, 0.50);
  state.counters["p99_us"] = Percentile(times, 0.99);
  state.counters["max_us"] = *std::max_element(times.begin(), times.end());
  state.counters["short"] = shortRenders;
  state.counters["resyncs"] = resyncs;
  state.counters["least_ms"] = 1000.0 * leastBuffered / kRate;
}

void BM_RenderWhileResyncing30PerSecond(benchmark::State& state) { RenderWhilePlaying(state, 30); }
void BM_RenderSteady(benchmark::State& state) { RenderWhilePlaying(state, 0); }

BENCHMARK(BM_RenderWhileResyncing30PerSecond)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RenderSteady)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StopWhilePlaying(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!TheFile().ok()) return state.SkipWithError("the WAVE file could not be written");
  LSoundPlayer player;
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LSoundSource source = LWaveFile::OpenSource(TheFile().path().c_str());
    if (!player.Start(source)) return state.SkipWithError(player.GetErrorText());
    while (player.GetWaveOutPosition() == 0) std::this_thread::yield();
    state.ResumeTiming();
    auto start = Clock::now();
    player.Stop();
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["max_ms"] = longest;
}

BENCHMARK(BM_StopWhilePlaying)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

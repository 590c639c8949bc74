// Scrub latency: from a move of the scrub to the first frame of the new window in the
// output's ring. The move refills the ring at once, so that is the time the move takes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "llib/capture/playback_sound.h"
#include "llib/media/wave_file.h"

namespace {

// Writes 20 s of 16-bit stereo at 48 kHz and returns its path. The numbers go out as they lie in
// memory, which gives the little-endian fields WAVE needs on a little-endian machine.
std::string WriteSineWave() {
  const int rate = 48000, frames = rate * 20;
  std::string path = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/scrub_bench.wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 960000 frames make 3840000 bytes of data, so
  // 3840036 is written for a file of 3840044.
  u32(36 + frames * 4);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(frames * 4);
  for (int i = 0; i < frames; ++i) {
    // A step of 0.0576 radians at 48000 frames a second is a tone of about 440 Hz.
    int16_t v = static_cast<int16_t>(10000 * std::sin(i * 0.0576));
    std::fwrite(&v, 2, 1, f), std::fwrite(&v, 2, 1, f);
  }
  std::fclose(f);
  return path;
}

void BM_ScrubLatency(benchmark::State& state) {
  // Set before any sound is opened, so that SDL needs no audio device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string wave = WriteSineWave();
  LSoundSource source = LWaveFile::OpenSource(wave.c_str());
  QMPlaybackSound sound;
  if (!sound.ScrubStart(source, 1000)) {
    state.SkipWithError("no output");
    return;
  }
  std::vector<double> micros;
  int ms = 1000;
  for (auto _ : state) {
    // Positions run 1037, 1074 and so on up to 18020, then return to 1000, so each stays almost 2
    // s or more short of the end.
    ms = ms >= 18000 ? 1000 : ms + 37;
    auto begin = std::chrono::steady_clock::now();
    sound.Scrub(ms, 4800);
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    // A scrub that has ended is started again at the same position, after the time was taken, so
    // the restart is in no sample.
    if (!sound.GetScrub().IsActive()) {
      state.PauseTiming();
      sound.ScrubStart(source, ms);
      state.ResumeTiming();
    }
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    // With 2000 sorted samples this reads index 1980, and the median index 1000.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
  sound.Destroy();
}
BENCHMARK(BM_ScrubLatency)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

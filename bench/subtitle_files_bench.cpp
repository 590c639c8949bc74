// Subtitle files of 10,000 cues (one or two lines, 2 s each, 2.5 s apart): reading and
// writing SRT and SSA through the track. Goal: each under 50 ms. BM_FfmpegSRT has ffmpeg
// read and write the same SRT file in the same run (ffmpeg -i big.srt -f srt -y out.srt,
// its own -benchmark time); every benchmark of ours reports "x_ffmpeg", its time over
// ffmpeg's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/unix/open_file.h"
#include "project/subtitle_track.h"

namespace {

// A single Files object, built on the first call of TheFiles, holds the folder, the track and
// ffmpeg's time, and the benchmarks share it. The read benchmarks parse the two files its
// constructor saved; the write benchmarks save its track under other names, so those inputs stay
// as they were. Each loop times its own work and passes it to SetIterationTime, and Report turns
// the sum into counters.
constexpr int kCues = 10000;

struct Files {
  Files() {
    char pattern[] = "/tmp/subtitle_files_bench.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    folder = mkdtemp(pattern);
    for (int i = 0; i < kCues; ++i) {
      auto* clip = new QMSubtitleClip;
      // In milliseconds: cue 3 runs from 7500 to 9500, and cue 4 starts at 10000, which leaves a
      // gap of 500.
      clip->startOffset = i * 2500;
      clip->SetDuration(2000);
      std::string text = "Subtitle number " + std::to_string(i) + " of the long film";
      if (i % 2) text += "\nand its second line, a little longer";
      clip->SetText(text.c_str());
      if (i % 3 == 0) clip->settings.italic = true;
      track.clips.AddTop(clip);
    }
    // The SRT has to be on disk before the ffmpeg run below, which takes it as input.
    track.SaveToSRTFile(Path("big.srt").c_str());
    track.SaveToSSAFile(Path("big.ssa").c_str(), 1920, 1080, "Bench", "Qumara");
    ffmpegSeconds = benchtools::FFmpegBenchmarkSeconds(
        {"-i", Path("big.srt"), "-f", "srt", "-y", Path("ffmpeg.srt")}, Path("ffmpeg.log"));
  }
  ~Files() {
    const std::string remove = "rm -rf '" + folder + "'";
    if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder.c_str());
  }
  std::string Path(const char* name) const { return folder + "/" + name; }

  std::string folder;
  QMSubtitleTrack track;
  // Stays negative when there is no ffmpeg time; Report then leaves "x_ffmpeg" out.
  double ffmpegSeconds = -1;
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Takes the sum over all iterations: 0.4 s over 20 iterations gives "ms" 20, and with ffmpeg at
// 0.1 s "x_ffmpeg" is 0.2.
void Report(benchmark::State& state, double seconds) {
  const double ffmpeg = TheFiles().ffmpegSeconds;
  state.counters["ms"] = seconds * 1000 / double(state.iterations());
  if (ffmpeg > 0) state.counters["x_ffmpeg"] = seconds / double(state.iterations()) / ffmpeg;
}

template <bool kSSA>
void BM_Read(benchmark::State& state) {
  // Fetched before the loop, so that building the files on first use falls outside the measured
  // time.
  Files& files = TheFiles();
  const std::string path = files.Path(kSSA ? "big.ssa" : "big.srt");
  double seconds = 0;
  for (auto _ : state) {
    QMSubtitleTrack track;
    int count = 0;
    const auto start = std::chrono::steady_clock::now();
    // Opening the file is part of the measured time.
    LReadFile file(path.c_str());
    const bool read = kSSA ? track.LoadFromSSAFile(file, 1080, count) : track.LoadFromSRTFile(file, count);
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(run);  // the track's clips are deleted outside the time
    seconds += run;
    // A read that succeeds but yields another number of cues also counts as failed, since its time
    // would not be comparable.
    if (!read || count != kCues) state.SkipWithError("the file did not read whole");
  }
  Report(state, seconds);
}

template <bool kSSA>
void BM_Write(benchmark::State& state) {
  Files& files = TheFiles();
  const std::string path = files.Path(kSSA ? "out.ssa" : "out.srt");
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool saved = kSSA ? files.track.SaveToSSAFile(path.c_str(), 1920, 1080, "Bench", "Qumara")
                            : files.track.SaveToSRTFile(path.c_str());
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(run);
    seconds += run;
    if (!saved) state.SkipWithError("the save failed");
  }
  Report(state, seconds);
}

void BM_FfmpegSRT(benchmark::State& state) {
  Files& files = TheFiles();
  double seconds = 0;
  for (auto _ : state) {
    const double run = benchtools::FFmpegBenchmarkSeconds(
        {"-i", files.Path("big.srt"), "-f", "srt", "-y", files.Path("ffmpeg.srt")},
        files.Path("ffmpeg.log"));
    if (run < 0) state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(run);
    seconds += run;
  }
  state.counters["ms"] = seconds * 1000 / double(state.iterations());
}

// UseManualTime makes the library report the times given to SetIterationTime instead of timing the
// whole loop body.
BENCHMARK(BM_Read<false>)->Name("BM_ReadSRT")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Write<false>)->Name("BM_WriteSRT")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Read<true>)->Name("BM_ReadSSA")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Write<true>)->Name("BM_WriteSSA")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FfmpegSRT)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

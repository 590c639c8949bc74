// Large subtitle files read through the track as the main window reads one into a sequence
// (whose track then takes the clips read): an SRT of 200,000 cues (9 MB) and one whose single
// cue is one 64 MB line.
// Goals: 200,000 cues in under 5 s, and the memory a read takes under 10 times the file
// ("x_file": the peak the reading process grew by, over the file's size; each read runs in
// a child of its own so that its peak is its own). BM_FfmpegSRT200k has ffmpeg read and
// write the same file (ffmpeg -i big.srt -f srt -y out.srt, its -benchmark time).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "llib/unix/open_file.h"
#include "project/subtitle_track.h"

namespace {

constexpr int kCues = 200000;
constexpr size_t kLongLine = size_t(64) << 20;

std::string Timestamp(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d,%03d", int(ms / 3600000), int(ms / 60000 % 60),
                int(ms / 1000 % 60), int(ms % 1000));
  return text;
}

struct Files {
  Files() {
    char pattern[] = "/tmp/subtitle_large_files_bench.XXXXXX";
    folder = mkdtemp(pattern);
    {
      std::ofstream out(Path("cues.srt"), std::ios::binary);
      for (int i = 0; i < kCues; ++i) {
        const int64_t start = int64_t(i) * 1500;
        out << i + 1 << "\r\n" << Timestamp(start) << " --> " << Timestamp(start + 1400) << "\r\nLine " << i
            << "\r\n\r\n";
      }
    }
    {
      std::ofstream out(Path("long.srt"), std::ios::binary);
      out << "1\r\n00:00:01,000 --> 00:00:02,000\r\n" << std::string(kLongLine, 'x') << "\r\n\r\n";
    }
    ffmpegSeconds = benchtools::FFmpegBenchmarkSeconds(
        {"-i", Path("cues.srt"), "-f", "srt", "-y", Path("ffmpeg.srt")}, Path("ffmpeg.log"));
  }
  ~Files() {
    for (const char* name : {"cues.srt", "long.srt", "ffmpeg.srt", "ffmpeg.log"}) unlink(Path(name).c_str());
    rmdir(folder.c_str());
  }
  std::string Path(const char* name) const { return folder + "/" + name; }

  std::string folder;
  double ffmpegSeconds = -1;
};

Files& TheFiles() {
  static Files files;
  return files;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

struct Run {
  double seconds = -1;
  long grownKilobytes = -1;
  int count = 0;
};

// The read, in a child: its time, how far its memory peak rose above where it stood, and
// the cues read.
Run ReadInChild(const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Run run;
    const long before = StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    {
      QMSubtitleTrack track;
      LReadFile file(path.c_str());
      track.LoadFromSRTFile(file, run.count);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.grownKilobytes = StatusKilobytes("VmHWM:") - before;
    const bool sent = write(channel[1], &run, sizeof run) == ssize_t(sizeof run);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Run run;
  if (child < 0 || read(channel[0], &run, sizeof run) != ssize_t(sizeof run)) run = {};
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return run;
}

void BM_Read(benchmark::State& state, const char* name, int cues) {
  const std::string path = TheFiles().Path(name);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const double fileBytes = double(in.tellg());
  double seconds = 0, grown = 0;
  for (auto _ : state) {
    const Run run = ReadInChild(path);
    if (run.seconds < 0 || run.count != cues) {
      state.SkipWithError("the file did not read whole");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds += run.seconds;
    grown = std::max(grown, double(run.grownKilobytes) * 1024);
  }
  state.counters["ms"] = seconds * 1000 / double(state.iterations());
  state.counters["x_file"] = grown / fileBytes;
  if (cues == kCues && TheFiles().ffmpegSeconds > 0)
    state.counters["x_ffmpeg"] = seconds / double(state.iterations()) / TheFiles().ffmpegSeconds;
}

void BM_FfmpegSRT200k(benchmark::State& state) {
  Files& files = TheFiles();
  double seconds = 0;
  for (auto _ : state) {
    const double run = benchtools::FFmpegBenchmarkSeconds(
        {"-i", files.Path("cues.srt"), "-f", "srt", "-y", files.Path("ffmpeg.srt")}, files.Path("ffmpeg.log"));
    if (run < 0) state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(run);
    seconds += run;
  }
  state.counters["ms"] = seconds * 1000 / double(state.iterations());
}

BENCHMARK_CAPTURE(BM_Read, SRT200kCues, "cues.srt", kCues)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, SRTOne64MBLine, "long.srt", 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegSRT200k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

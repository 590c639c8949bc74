// A batch of ten 10 s 1280 x 720 files (testsrc2 and sine, made by ffmpeg) converted with
// a horizontal flip to MP4, against ten ffmpeg runs of "-vf hflip" at the encoder
// settings our outputs came out with (the video and sound bit rates ffprobe reads from
// them, libx264 and AAC) and our codec thread count, in the same run.
// Goal: batch_over_ffmpeg within 1.2. The batch runs on the main thread, which handles
// its events at each stop test: longest_event_gap_ms (the longest time between two
// tests) should stay within 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_user_folders.h"
#include "bench/ffmpeg_command_line.h"
#include "export/batch_conversion.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 10;

// The main thread's stop test: the time between two of them is how long events waited.
class TimedProcess : public LProcessInterfaceVoid {
public:
  bool IsToStop() override {
    const Clock::time_point now = Clock::now();
    const double gap = last_ != Clock::time_point() ? std::chrono::duration<double, std::milli>(now - last_).count() : 0;
    if (gap > longest) {
      longest = gap;
      longestAfter = status_;
    }
    last_ = now;
    status_ = "pump";
    return false;
  }
  // Which step the longest wait followed: the status last set before it.
  void SetStatus(const char* text, int) override { status_ = text; }
  double longest = 0;
  std::string longestAfter;

private:
  Clock::time_point last_;
  std::string status_;
};

const std::string& Inputs() {
  static const std::string folder = [] {
    LFilePathBuffer made;
    if (!BenchUseTemporaryUserFolders("/tmp/qm-batch-bench.XXXXXX") || !LFile::GetTempSubFolder(made))
      return std::string();
    const std::string path = made;
    for (int i = 0; i < kFiles; ++i)
      if (benchtools::RunWithErrorFile(
              {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
               "testsrc2=size=1280x720:rate=25:duration=10", "-f", "lavfi", "-i",
               "sine=frequency=" + std::to_string(300 + 50 * i) + ":sample_rate=48000:duration=10", "-ac", "2",
               "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", path + "/clip" + std::to_string(i) + ".mp4"},
              path + "/make.log") != 0)
        return std::string();
    return path;
  }();
  return folder;
}

// ffprobe's bit rate of the stream, as text.
std::string Probe(const std::string& path, const std::string& stream) {
  const std::string answer = Inputs() + "/probe.txt";
  benchtools::RunWithErrorFile({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                "stream=bit_rate", "-of", "default=nw=1:nk=1", "-o", answer, path},
                               Inputs() + "/probe.log");
  std::ifstream in(answer);
  std::string text;
  std::getline(in, text);
  return text;
}

void BM_BatchOfTenAgainstFFmpeg(benchmark::State& state) {
  if (Inputs().empty()) {
    state.SkipWithError("no inputs");
    return;
  }
  const std::string out = Inputs() + "/out";
  double ours = 0, theirs = 0, gap = 0;
  for (auto _ : state) {
    LFile::DeleteFolderTree(out.c_str());
    LFile::CreateFolderTree(out.c_str());
    QMBatchWizardData data;
    for (int i = 0; i < kFiles; ++i)
      data.inputFiles.AddBottom(new LStringListable((Inputs() + "/clip" + std::to_string(i) + ".mp4").c_str()));
    data.flipHorizontal = true;
    snprintf(data.outputExtension, sizeof data.outputExtension, ".mp4");
    snprintf(data.outputFolder, sizeof data.outputFolder, "%s", out.c_str());
    TimedProcess process;
    const Clock::time_point start = Clock::now();
    if (Process(process, data) != kLProcessCompleted) {
      state.SkipWithError("the batch failed");
      return;
    }
    const double batch = std::chrono::duration<double>(Clock::now() - start).count();
    ours += batch;
    gap = std::max(gap, process.longest);
    std::fprintf(stderr, "longest wait between stop tests: %.0f ms, after \"%s\"\n", process.longest,
                 process.longestAfter.c_str());

    const std::string video = Probe(out + "/clip0.mp4", "v:0"), sound = Probe(out + "/clip0.mp4", "a:0");
    const std::string threads = std::to_string(LFFMPEGManager::GetCodecThreadCount());
    double peer = 0;
    for (int i = 0; i < kFiles; ++i) {
      const double seconds = benchtools::FFmpegBenchmarkSeconds(
          {"-y", "-i", Inputs() + "/clip" + std::to_string(i) + ".mp4", "-vf", "hflip", "-c:v",
           "libx264", "-b:v", video, "-threads", threads, "-c:a", "aac", "-b:a", sound, out + "/peer.mp4"},
          out + "/peer.log");
      if (seconds < 0) {
        state.SkipWithError("ffmpeg failed");
        return;
      }
      peer += seconds;
    }
    theirs += peer;
    state.SetIterationTime(batch);
  }
  const double n = double(state.iterations());
  if (n > 0 && theirs > 0) {
    state.counters["batch_s"] = ours / n;
    state.counters["ffmpeg_s"] = theirs / n;
    state.counters["batch_over_ffmpeg"] = ours / theirs;
    state.counters["longest_event_gap_ms"] = gap;
  }
}
BENCHMARK(BM_BatchOfTenAgainstFFmpeg)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

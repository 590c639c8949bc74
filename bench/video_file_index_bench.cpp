// The video file index: building the index of a 10-minute 720p H.264 file beside
// `ffmpeg -i F -f null -` decoding it and `ffprobe -show_packets` listing it (goals: at
// least 10x faster than the decode, within 1.5x of the listing), and the latency of
// random exact seeks (seek, then read the frame) at GOP 25 and GOP 250 beside ffmpeg's own
// exact seek to the same frames (goal: median under 100 ms at GOP 250). The files are made with ffmpeg once, in a private temporary
// folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "bench/ffmpeg_command_line.h"
#include "engine/video_file_index_build.h"
#include "engine/video_index_source.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr auto& Run = benchtools::RunWithErrorFile;

std::string MakeFile(const std::string& name, int seconds, int gop) {
  static std::string folder = [] {
    LFilePathBuffer made;
    return LFile::GetTempSubFolder(made) ? std::string(made) : std::string();
  }();
  if (folder.empty()) return "";
  const std::string path = folder + "/" + name;
  if (LFile::TestFileExists(path.c_str())) return path;
  const std::string source = "testsrc2=size=1280x720:rate=25:duration=" + std::to_string(seconds);
  if (Run({"ffmpeg", "-y", "-v", "error", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "ultrafast",
           "-bf", "3", "-g", std::to_string(gop), "-x264-params", "scenecut=0", "-pix_fmt", "yuv420p", path},
          folder + "/make.log") != 0)
    return "";
  return path;
}

const std::string& TenMinutes() {
  static std::string path = MakeFile("ten_minutes.mp4", 600, 50);
  return path;
}

void BM_BuildIndex(benchmark::State& state) {
  const std::string& path = TenMinutes();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  LProcessInterfaceVoid process;
  int entries = 0;
  for (auto _ : state) {
    LVideoFileIndex index;
    BuildVideoFileIndexData data{path.c_str(), &index};
    if (Process(process, data) != kLProcessCompleted) return state.SkipWithError("build failed");
    entries = index.count;
  }
  state.counters["packets/s"] = benchmark::Counter(double(entries) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FFmpegDecode(benchmark::State& state) {
  const std::string& path = TenMinutes();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state)
    if (Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}, "/dev/null") != 0)
      return state.SkipWithError("ffmpeg failed");
}
BENCHMARK(BM_FFmpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FFprobeListPackets(benchmark::State& state) {
  const std::string& path = TenMinutes();
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state)
    if (Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_packets", "-show_entries",
             "packet=dts,pts,flags", "-of", "csv", path},
            "/dev/null") != 0)
      return state.SkipWithError("ffprobe failed");
}
BENCHMARK(BM_FFprobeListPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One seek and the read of its frame per repetition; the median is the figure. Counted:
// the packets handed to the decoder, library seeks, and how far into its group of
// pictures the last frame asked for lies.
void BM_ExactSeek(benchmark::State& state) {
  const int gop = int(state.range(0));
  const std::string path = MakeFile("gop" + std::to_string(gop) + ".mp4", 60, gop);
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  LProcessInterfaceVoid process;
  LVideoFileIndex index;
  BuildVideoFileIndexData data{path.c_str(), &index};
  if (Process(process, data) != kLProcessCompleted) return state.SkipWithError("build failed");
  auto* base = new LVideoIndexSourceBase;
  LFFMPEGManagerHandle handle(base);
  if (!base->Open(path.c_str(), index)) return state.SkipWithError("open failed");
  LVideoSource source = base->GetVideoSource(handle);
  if (source.Error() || !base->Init()) return state.SkipWithError("open failed");
  static std::mt19937 random(7);
  LVideoFrame frame;
  const int before = base->GetDecodedPacketCount(), seeksBefore = base->GetLibrarySeekCount();
  int n = 0;
  for (auto _ : state) {
    n = int(random() % 1500);
    if (!source.Seek(n * 40) || !source.ReadFrame(process, frame, kLWaitForever))
      return state.SkipWithError("seek failed");
  }
  state.counters["packets"] = base->GetDecodedPacketCount() - before;
  state.counters["seeks"] = base->GetLibrarySeekCount() - seeksBefore;
  state.counters["into_gop"] = n % gop;
}
BENCHMARK(BM_ExactSeek)
    ->Arg(25)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(51)
    ->ReportAggregatesOnly(true);

// The peer: ffmpeg's exact seek to the same frames (its -ss on the input decodes from the
// key frame before, as ours does), one frame out, by its own report of the time after the
// files are open, less the same for the key frame itself (its start-up: threads, filters).
void BM_FFmpegExactSeek(benchmark::State& state) {
  const int gop = int(state.range(0));
  const std::string path = MakeFile("gop" + std::to_string(gop) + ".mp4", 60, gop);
  if (path.empty()) return state.SkipWithError("ffmpeg could not make the file");
  static std::mt19937 random(7);
  for (auto _ : state) {
    const int n = int(random() % 1500);
    const auto at = [&](int frame) {
      return benchtools::FFmpegBenchmarkSeconds(
          {"-ss", std::to_string(frame * 0.04), "-i", path, "-frames:v", "1", "-f", "null", "-"}, path + ".log");
    };
    const double seek = at(n), key = at(n - n % gop);
    if (seek < 0 || key < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(std::max(1e-6, seek - key));
  }
}
BENCHMARK(BM_FFmpegExactSeek)
    ->Arg(25)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(51)
    ->ReportAggregatesOnly(true);

}  // namespace

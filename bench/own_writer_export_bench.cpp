// Export through the own writer: a 10 s 1080p clip at 25 fps with 48 kHz stereo sound
// written as MP4 (our x264 encoder and AAC through the library's MP4 muxer) and as a PAL
// DVD title (scaled to 720 x 576, MPEG-2 and AC-3 in our program-stream multiplexer), the
// title also six times as long, in frames per second and peak memory, beside the `ffmpeg`
// command that writes the same codecs with the same settings and thread count from the
// same raw pictures and samples, in the same run. Goals: within 15 % of ffmpeg's speed;
// a peak within 1.5x of ffmpeg's, whatever the title's length. peakMB is this process's
// peak since the clip was made, which it holds in memory (about 82 MB) where ffmpeg reads
// files; exportMB is what the export added to that. Only the optimised build's figures
// count: under AddressSanitizer every freed picture waits in its quarantine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/export_clip.h"
#include "bench/process_memory.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/sink_manager.h"
#include "llib/unix/file.h"

namespace {

using namespace benchtools;

int Threads() { return int(std::thread::hardware_concurrency()); }

struct Kind {
  int type;
  const char* extension;
  int clips;                        // the clip this many times over
  std::vector<std::string> ffmpeg;  // the same codecs and settings on the command line
};

// x264 at the MP4 defaults' average of 5000 kbit/s with AAC at 128 kbit/s; the DVD title
// at the PAL DVD rules with AC-3 at the VOB default of 96 kbit/s.
// clang-format off
const std::vector<std::string> kDVD = {
    "-vf", "scale=720:576", "-c:v", "mpeg2video", "-b:v", "4000k", "-maxrate", "9000k", "-bufsize", "1835008",
    "-g", "15", "-bf", "2", "-c:a", "ac3", "-b:a", "96k", "-f", "dvd"};
const Kind kKinds[] = {
    {kLOutputTypeMP4, ".mp4", 1,
     {"-c:v", "libx264", "-b:v", "5000k", "-c:a", "aac", "-b:a", "128k", "-movflags", "faststart", "-f", "mp4"}},
    {kLOutputTypeVOB, ".vob", 1, kDVD},
    {kLOutputTypeVOB, ".vob", 6, kDVD},
};
// clang-format on

void BM_OwnWriterOurs(benchmark::State& state) {
  const Clip& clip = TheClip();
  if (!clip.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no clip");
  const Kind& kind = kKinds[state.range(0)];
  LFFMPEGManager::iThreadsCount = Threads();
  LVideoOutputSettings settings;
  settings.SetType(kind.type);
  settings.VOB.PAL = true;
  const std::string path = clip.folder() + "/ours" + kind.extension;
  const LVideoFormat format(LImageFormat(LPF_YUV420P, kWidth, kHeight), 25, LAspectRatio(16, 9));
  // A DVD title takes PAL pictures: the clip is scaled on the way, as MatchSources does.
  LVideoFormat wanted = format;
  if (kind.type == kLOutputTypeVOB) wanted.imageFormat = LImageFormat(LPF_YUV420P, 720, 576);
  const int frames = kFrames * kind.clips;
  ResetPeakMemory();
  const double heldMB = ResidentMB();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      LSinkManagerFile::Handle manager(new LSinkManagerFile(settings, path.c_str(), true));
      LVideoSink video = manager->GetVideoSink(manager, wanted);
      LSoundSink sound = manager->GetSoundSink(manager, kRate, 2);
      if (video.Error() || sound.IsFailed() || !manager->Init()) return state.SkipWithError("no writer");
      video = LConvertVideoFormat(format, video);
      for (int i = 0; i < frames; ++i) {
        LVideoFrame& frame = *clip.frames()[size_t(i % kDistinct)];
        frame.position = i * 40;
        if (!video.WriteFrame(frame)) return state.SkipWithError("write failed");
        sound.Write(clip.sound().data() + size_t(i % kFrames) * kPerFrame * 2, kPerFrame);
      }
      if (!sound.Finish() || !video.Finish()) return state.SkipWithError("finish failed");
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["fps"] =
      benchmark::Counter(double(frames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads();
  state.counters["peakMB"] = PeakMB();
  state.counters["exportMB"] = PeakMB() - heldMB;
  state.counters["MB"] = double(LFile::GetFileSizeBytes64(path.c_str())) / 1e6;
  state.SetLabel(MemoryFigureNote());
}

void BM_OwnWriterFFmpegCli(benchmark::State& state) {
  const Clip& clip = TheClip();
  if (!clip.ok()) return state.SkipWithError("no clip");
  const Kind& kind = kKinds[state.range(0)];
  const std::string path = clip.folder() + "/ffmpeg" + kind.extension, log = clip.folder() + "/bench.log";
  std::vector<std::string> arguments = ClipInputArguments(clip, Threads(), kind.clips);
  arguments.insert(arguments.end(), kind.ffmpeg.begin(), kind.ffmpeg.end());
  arguments.push_back(path);
  double peakMB = 0;
  for (auto _ : state) {
    double seconds = FFmpegSecondsAndPeak(arguments, log, peakMB);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] = benchmark::Counter(
      double(kFrames * kind.clips) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads();
  state.counters["peakMB"] = peakMB;
  state.counters["MB"] = double(LFile::GetFileSizeBytes64(path.c_str())) / 1e6;
}

// 0 MP4 (H.264), 1 VOB (MPEG-2), 2 the VOB of 60 s; ours and ffmpeg's in turn, so that
// both meet the same load of a shared machine.
void Register() {
  for (int kind = 0; kind < int(std::size(kKinds)); ++kind)
    for (auto* run : {&BM_OwnWriterOurs, &BM_OwnWriterFFmpegCli})
      benchmark::RegisterBenchmark(run == &BM_OwnWriterOurs ? "BM_OwnWriterOurs" : "BM_OwnWriterFFmpegCli", run)
          ->Arg(kind)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
}
const bool kRegistered = (Register(), true);

}  // namespace

// Export through the library writer: a 10 s 1080p clip at 25 fps with 48 kHz stereo
// sound written as MP4 (MPEG-4 part 2 with AAC), MKV (H.264 with AAC) and MPG (MPEG-2
// with MPEG-1 layer II), in frames per second, beside the `ffmpeg` command that writes
// the same codecs with the same settings and thread count from the same raw pictures and
// samples (read from files it loops over), in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/export_clip.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/unix/file.h"

namespace {

using namespace benchtools;

int Threads() { return int(std::thread::hardware_concurrency()); }

struct Kind {
  int type;
  int videoCodec;
  const char* extension;
  std::vector<std::string> ffmpeg;  // the same codecs and settings on the command line
};

// The settings the writer takes: MPEG-4 in MP4 at the table's first row (1536 kbit/s,
// 3072 at most: without a forced size MP4 takes that row whatever the frame size), x264
// at its constant quality with the writer's options, MPEG-2 at the MPG defaults.
// clang-format off
const Kind kKinds[] = {
    {kLOutputTypeMP4, kLCodecMPEG4, ".mp4",
     {"-c:v", "mpeg4", "-b:v", "1536k", "-maxrate", "3072k", "-bufsize", "1075200", "-bt", "3072k",
      "-g", "300", "-c:a", "aac", "-b:a", "128k", "-movflags", "faststart", "-f", "mp4"}},
    {kLOutputTypeMKV, kLCodecH264, ".mkv",
     {"-c:v", "libx264", "-bf", "0", "-refs", "3", "-g", "250", "-keyint_min", "25", "-subq", "7",
      "-trellis", "1", "-motion-est", "hex", "-me_range", "16", "-cmp", "chroma", "-qcomp", "0.6",
      "-qblur", "0", "-qmin", "0", "-qmax", "69", "-qdiff", "4", "-i_qfactor", "0.71428573",
      "-chromaoffset", "-2", "-sc_threshold", "40", "-c:a", "aac", "-b:a", "128k", "-f", "matroska"}},
    {kLOutputTypeMPG, kLCodecMPEG2Video, ".mpg",
     {"-c:v", "mpeg2video", "-b:v", "4000k", "-maxrate", "9000k", "-bufsize", "2800000", "-bf", "2",
      "-g", "12", "-c:a", "mp2", "-b:a", "128k", "-f", "dvd"}},
};
// clang-format on

void BM_LibraryWriterOurs(benchmark::State& state) {
  const Clip& clip = TheClip();
  if (!clip.ok() || !LFFMPEGManager::Get()->IsAvailable()) return state.SkipWithError("no clip");
  const Kind& kind = kKinds[state.range(0)];
  LFFMPEGManager::iThreadsCount = Threads();
  LVideoOutputSettings settings;
  settings.SetType(kind.type);
  settings.MP4.VideoCodec = kind.videoCodec;
  settings.MKV.VideoCodec = kind.videoCodec;
  settings.MPG.VideoCodec = kind.videoCodec;
  const std::string path = clip.folder() + "/ours" + kind.extension;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      LFFMPEGSinkManager::Handle manager(new LFFMPEGSinkManager(settings));
      if (!manager->InitFile(path.c_str())) return state.SkipWithError("no container");
      LVideoSink video = manager->GetVideoSink(
          manager,
          LVideoFormat(LImageFormat(LPF_YUV420P, kWidth, kHeight), 25, LAspectRatio(16, 9)));
      LSoundSink sound = manager->GetSoundSink(manager, kRate, 2);
      if (video.Error() || sound.IsFailed() || !manager->Init())
        return state.SkipWithError("no writer");
      for (int i = 0; i < kFrames; ++i) {
        LVideoFrame& frame = *clip.frames()[size_t(i % kDistinct)];
        frame.position = i * 40;
        if (!video.WriteFrame(frame)) return state.SkipWithError("write failed");
        sound.Write(clip.sound().data() + size_t(i) * kPerFrame * 2, kPerFrame);
      }
      if (!video.Finish() || !sound.Finish()) return state.SkipWithError("finish failed");
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["fps"] =
      benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads();
  state.counters["MB"] = double(LFile::GetFileSizeBytes64(path.c_str())) / 1e6;
}

void BM_LibraryWriterFFmpegCli(benchmark::State& state) {
  const Clip& clip = TheClip();
  if (!clip.ok()) return state.SkipWithError("no clip");
  const Kind& kind = kKinds[state.range(0)];
  const std::string path = clip.folder() + "/ffmpeg" + kind.extension,
                    log = clip.folder() + "/bench.log";
  std::vector<std::string> arguments = ClipInputArguments(clip, Threads());
  arguments.insert(arguments.end(), kind.ffmpeg.begin(), kind.ffmpeg.end());
  arguments.push_back(path);
  for (auto _ : state) {
    double seconds = benchtools::FFmpegBenchmarkSeconds(arguments, log);
    if (seconds < 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(seconds);
  }
  state.counters["fps"] =
      benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = Threads();
  state.counters["MB"] = double(LFile::GetFileSizeBytes64(path.c_str())) / 1e6;
}

// 0 MP4 (MPEG-4), 1 MKV (H.264), 2 MPG (MPEG-2); ours and ffmpeg's in turn, so that
// both meet the same load of a shared machine.
void Register() {
  for (int kind = 0; kind < 3; ++kind)
    for (auto* run : {&BM_LibraryWriterOurs, &BM_LibraryWriterFFmpegCli})
      benchmark::RegisterBenchmark(
          run == &BM_LibraryWriterOurs ? "BM_LibraryWriterOurs" : "BM_LibraryWriterFFmpegCli", run)
          ->Arg(kind)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
}
const bool kRegistered = (Register(), true);

}  // namespace

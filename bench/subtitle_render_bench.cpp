// The subtitle layer at 1080p over 1,500 subtitles of one or two outlined lines (2 s
// each, 0.5 s apart): opening the layer (the project and track copied, change points
// sorted) and reading every change point (each subtitle's text drawn once and blended into
// the frame). Goals: opening within 50 ms, at most 8 ms per change point on average.
// BM_FfmpegSubtitles burns the same cues from an SRT file with ffmpeg's subtitles filter
// (libass) over a 1080p colour source in the same run; "ms_per_frame" is its time per
// frame over the first minute, for the ratio to our time per change point.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/ffmpeg_command_line.h"
#include "engine/engine_source_services.h"
#include "engine/subtitles_video_source.h"
#include "llib/unix/process_interface_void.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

constexpr int kCues = 1500, kLength = 2000, kStep = 2500;

void EnsureApplication() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "subtitle_render_bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

std::string CueText(int i) {
  std::string text = "Subtitle number " + std::to_string(i) + " of the long film";
  if (i % 2) text += "\nand its second line, a little longer";
  return text;
}

struct Subtitled {
  Subtitled() {
    QMSequence& sequence = *project.GetSequence();
    for (int i = 0; i < kCues; ++i) {
      auto* clip = new QMSubtitleClip;
      clip->startOffset = i * kStep;
      clip->SetDuration(kLength);
      clip->SetText(CueText(i).c_str());
      clip->settings.heightPercent = 6;
      clip->settings.verticalAlign = 2;
      clip->verticalMargin = 5;
      sequence.subtitleTrack.clips.AddTop(clip);
    }
  }
  QMProject project{true};
  QMEngineSourceServices services;
  const LVideoFormat format{LImageFormat(LPF_B8G8R8A8, 1920, 1080), 25.0};
};

Subtitled& Shared() {
  static Subtitled subtitled;
  return subtitled;
}

void BM_Open(benchmark::State& state) {
  EnsureApplication();
  Subtitled& s = Shared();
  for (auto _ : state) {
    QMSubtitlesVideoSource source(*s.project.GetSequence(), s.project, s.format, s.services, 0, 0);
    source.Seek(0);
    benchmark::DoNotOptimize(source.GetLength());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_ReadEveryChangePoint(benchmark::State& state) {
  EnsureApplication();
  Subtitled& s = Shared();
  LProcessInterfaceVoid process;
  int64_t frames = 0;
  double ms = 0;
  for (auto _ : state) {
    QMSubtitlesVideoSource source(*s.project.GetSequence(), s.project, s.format, s.services, 0, 0);
    source.Seek(0);
    LVideoFrame frame;
    const auto start = std::chrono::steady_clock::now();
    while (source.ReadFrame(process, frame, kLWaitForever)) ++frames;
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["change_points"] = double(frames);
  state.counters["ms_per_change_point"] = frames ? ms / double(frames) : 0;
}
BENCHMARK(BM_ReadEveryChangePoint)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string Time(int ms) {
  char text[32];
  snprintf(text, sizeof text, "%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

void BM_FfmpegSubtitles(benchmark::State& state) {
  char folder[] = "/tmp/qm_subtitle_bench_XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no folder");
  const std::string srt = std::string(folder) + "/cues.srt", log = std::string(folder) + "/ffmpeg.log";
  FILE* out = fopen(srt.c_str(), "w");
  for (int i = 0; i < kCues; ++i) {
    fprintf(out, "%d\n%s --> %s\n%s\n\n", i + 1, Time(i * kStep).c_str(), Time(i * kStep + kLength).c_str(),
            CueText(i).c_str());
  }
  fclose(out);
  constexpr int kSeconds = 60;
  const std::vector<std::string> args = {
      "-f", "lavfi", "-i", "color=c=black:s=1920x1080:r=25:d=" + std::to_string(kSeconds), "-vf",
      "subtitles=" + srt + ":force_style='Fontname=Liberation Sans,Outline=1'", "-f", "null", "-"};
  double seconds = -1;
  for (auto _ : state) seconds = benchtools::FFmpegBenchmarkSeconds(args, log);
  unlink(srt.c_str());
  unlink(log.c_str());
  rmdir(folder);
  if (seconds < 0) return state.SkipWithError("ffmpeg failed");
  state.counters["ms_per_frame"] = seconds * 1000 / (kSeconds * 25);
}
BENCHMARK(BM_FfmpegSubtitles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The cross-fade of slow motion and the fade transitions on 1080p frames, BGRA and I420,
// in ms per frame on one core (with AVX2, and with the SSE2 path older processors take), beside
// ffmpeg's blend filter (all_opacity=0.5, one thread) on the same raw frames in the same run:
// ffmpeg's processor time per frame, with and without the filter (the difference is what the blend
// itself costs it). The goal is under 4 ms per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/raw_frame_files.h"
#include "llib/gen/cpu_features.h"
#include "llib/graphics/image_test_support.h"
#include "llib/media/image_cross_fade.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFfmpegFrames = 50;

LImageBuffer Picture(int32_t pf, uint32_t seed) {
  LImageBuffer image(LImageFormat(pf, kWidth, kHeight));
  qmtest::FillPattern(image, seed);
  return image;
}

void BM_CrossFade(benchmark::State& state, int32_t pf, bool avx2) {
  if (avx2 && !gbOptCPUSupportAVX2) return state.SkipWithError("no AVX2 here");
  const bool had = gbOptCPUSupportAVX2;
  gbOptCPUSupportAVX2 = avx2;
  const LImageBuffer a = Picture(pf, 1), b = Picture(pf, 2);
  LImageBuffer out(LImageFormat(pf, kWidth, kHeight));
  LProcessInterfaceVoid process;
  for (auto _ : state) {
    if (LImageProcessCrossFade::ProcessImage(process, out, a, b, 0.37f) != kLProcessCompleted)
      return state.SkipWithError("the blend failed");
    benchmark::DoNotOptimize(out.GetData());
  }
  gbOptCPUSupportAVX2 = had;
}
BENCHMARK_CAPTURE(BM_CrossFade, BGRA, LPF_B8G8R8A8, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossFade, I420, LPF_YUV420P, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossFade, BGRA_SSE2, LPF_B8G8R8A8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossFade, I420_SSE2, LPF_YUV420P, false)->Unit(benchmark::kMillisecond);

// ffmpeg's processor time per frame, as its -benchmark utime and stime count it.
void BM_Ffmpeg(benchmark::State& state, int32_t pf, bool blend) {
  const benchtools::RawFrames frames(Picture(pf, 1), Picture(pf, 2));
  if (!frames.ok()) return state.SkipWithError("no raw frames");
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  const std::string loops = std::to_string(kFfmpegFrames - 1);
  const char* pixFmt = pf == LPF_YUV420P ? "yuv420p" : "bgra";
  std::vector<std::string> args = {"ffmpeg",     "-nostdin",
                                   "-v",         "error",
                                   "-benchmark", "-threads",
                                   "1",          "-filter_threads",
                                   "1",          "-filter_complex_threads",
                                   "1"};
  for (const std::string* input : {&frames.a(), &frames.b()}) {
    for (const char* a : {"-f", "rawvideo", "-pix_fmt", pixFmt, "-s", size.c_str(), "-stream_loop",
                          loops.c_str(), "-i", input->c_str()})
      args.push_back(a);
  }
  if (blend) {
    args.insert(args.end(), {"-filter_complex", "[0:v][1:v]blend=all_opacity=0.5"});
  } else {
    args.insert(args.end(), {"-map", "0:v", "-map", "1:v"});
  }
  args.insert(args.end(), {"-f", "null", "-"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const double before = benchtools::ChildrenSeconds();
    if (!RunCommandLineProcess(argv.data())) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime((benchtools::ChildrenSeconds() - before) / kFfmpegFrames);
  }
}
BENCHMARK_CAPTURE(BM_Ffmpeg, BlendBGRA, LPF_B8G8R8A8, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Ffmpeg, NoBlendBGRA, LPF_B8G8R8A8, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Ffmpeg, BlendI420, LPF_YUV420P, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Ffmpeg, NoBlendI420, LPF_YUV420P, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

// The transitions drawn on the processor, on 1080p frames on one core: the cross fade in BGRA
// and I420 beside ffmpeg's xfade=transition=fade on the same raw frames in the same run (its
// processor time per frame with and without the filter; the difference is the blend), with the
// PSNR of our frame against its frame at the same progress; the fades through black and white
// and a Reveal at 0.5 in Mpixel/s; a Circle mask drawn, beside a cached mask loaded. Goals: the
// cross fade at most half of xfade's time with PSNR >= 48 dB, under 4 ms per frame for the
// fades and the Reveal, the circle drawn and a cached mask loaded in under 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ffmpeg_command_line.h"
#include "bench/raw_frame_files.h"
#include "llib/effects/transition_fade.h"
#include "llib/effects/transition_mask.h"
#include "llib/graphics/image_test_support.h"
#include "llib/unix/file.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFfmpegFrames = 50;
constexpr double kPixels = double(kWidth) * kHeight;

LImageBuffer Picture(int32_t pf, uint32_t seed) {
  LImageBuffer image(LImageFormat(pf, kWidth, kHeight));
  qmtest::FillPattern(image, seed);
  return image;
}

void Rate(benchmark::State& state) {
  state.counters["Mpixel/s"] = benchmark::Counter(kPixels / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Fade(benchmark::State& state, int type, int32_t pf, double progress) {
  const LImageBuffer a = Picture(pf, 1), b = Picture(pf, 2);
  LImageBuffer out(LImageFormat(pf, kWidth, kHeight));
  LVideoTransitionFade fade(type);
  for (auto _ : state) {
    if (!fade.Process(out, a, b, progress)) return state.SkipWithError("the fade failed");
    benchmark::DoNotOptimize(out.GetData());
  }
  Rate(state);
}
BENCHMARK_CAPTURE(BM_Fade, CrossBGRA, 2, LPF_B8G8R8A8, 0.4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fade, CrossI420, 2, LPF_YUV420P, 0.4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fade, ThroughBlackBGRA, 1, LPF_B8G8R8A8, 0.3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fade, ThroughWhiteBGRA, 3, LPF_B8G8R8A8, 0.7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fade, ThroughBlackI420, 1, LPF_YUV420P, 0.3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fade, ThroughWhiteI420, 3, LPF_YUV420P, 0.7)->Unit(benchmark::kMillisecond);

// A private data folder, so that the mask cache starts empty.
class DataFolder {
public:
  DataFolder() {
    LFilePathBuffer folder;
    if (LFile::GetTempSubFolder(folder)) folder_ = folder;
    if (!folder_.empty()) setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  ~DataFolder() {
    if (!folder_.empty()) LFile::DeleteFolderTree(folder_.c_str());
  }
  const std::string& path() const { return folder_; }

private:
  std::string folder_;
};

void BM_Reveal(benchmark::State& state) {
  const DataFolder data;
  const LImageBuffer a = Picture(LPF_B8G8R8A8, 1), b = Picture(LPF_B8G8R8A8, 2);
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  LVideoTransitionMask reveal(8);
  if (!reveal.Process(out, a, b, 0.5)) return state.SkipWithError("no mask");
  for (auto _ : state) {
    reveal.Process(out, a, b, 0.5);
    benchmark::DoNotOptimize(out.GetData());
  }
  Rate(state);
}
BENCHMARK(BM_Reveal)->Unit(benchmark::kMillisecond);

// The circle is drawn every time; beside it the checker board's mask, which is painted and
// cached, loaded from its file.
void BM_Mask(benchmark::State& state, int type, bool cached) {
  const DataFolder data;
  const LImageFormat format(LPF_B8G8R8A8, kWidth, kHeight);
  if (cached && !LVideoTransitionMask(type).GenerateMask(format)) return state.SkipWithError("no mask");
  for (auto _ : state) {
    LVideoTransitionMask mask(type);
    if (!mask.GenerateMask(format) || mask.WasMaskDrawn() == cached) return state.SkipWithError("not as meant");
  }
}
BENCHMARK_CAPTURE(BM_Mask, CircleDrawn, 22, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mask, CheckerBoardCached, 27, true)->Unit(benchmark::kMillisecond);

// Both raw frames looped for kFfmpegFrames at 25 fps, converted to gbrap or kept as
// yuv420p; with the filter the whole run is one xfade.
std::vector<std::string> XfadeArguments(const benchtools::RawFrames& frames, int32_t pf, bool filter, int frameCount,
                                        const std::string& output) {
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  const bool i420 = pf == LPF_YUV420P;
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-benchmark", "-threads", "1",
                                   "-filter_threads", "1", "-filter_complex_threads", "1"};
  for (const std::string* input : {&frames.a(), &frames.b()})
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", i420 ? "yuv420p" : "bgra", "-s", size, "-r", "25",
                             "-stream_loop", std::to_string(kFfmpegFrames - 1), "-i", *input});
  const std::string format = i420 ? "yuv420p" : "gbrap";
  const std::string seconds = std::to_string(kFfmpegFrames / 25.0);
  if (filter) {
    args.insert(args.end(), {"-filter_complex", "[0:v]format=" + format + "[a];[1:v]format=" + format +
                                                    "[b];[a][b]xfade=transition=fade:duration=" + seconds +
                                                    ":offset=0"});
  } else {
    args.insert(args.end(), {"-filter_complex", "[0:v]format=" + format + "[a];[1:v]format=" + format + "[b]",
                             "-map", "[a]", "-map", "[b]"});
  }
  args.insert(args.end(), {"-frames:v", std::to_string(frameCount)});
  if (output.empty()) {
    args.insert(args.end(), {"-f", "null", "-"});
  } else {
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", i420 ? "yuv420p" : "bgra", output});
  }
  return args;
}

void BM_Xfade(benchmark::State& state, int32_t pf, bool filter) {
  const benchtools::RawFrames frames(Picture(pf, 1), Picture(pf, 2));
  if (!frames.ok()) return state.SkipWithError("no raw frames");
  const std::string errors = frames.File("errors.txt"), output = frames.File("out.raw");
  const std::vector<std::string> args = XfadeArguments(frames, pf, filter, kFfmpegFrames, "");
  for (auto _ : state) {
    const double before = benchtools::ChildrenSeconds();
    if (benchtools::RunWithErrorFile(args, errors) != 0) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime((benchtools::ChildrenSeconds() - before) / kFfmpegFrames);
  }
  if (!filter) return;
  // xfade's frame k shows B at weight k / kFfmpegFrames; ours at the same progress.
  constexpr int k = 20;
  if (benchtools::RunWithErrorFile(XfadeArguments(frames, pf, true, k + 1, output), errors) != 0)
    return state.SkipWithError("ffmpeg failed");
  std::ifstream in(output, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const LImageBuffer a = Picture(pf, 1), b = Picture(pf, 2);
  LImageBuffer ours(LImageFormat(pf, kWidth, kHeight));
  LVideoTransitionFade(2).Process(ours, a, b, double(k) / kFfmpegFrames);
  const std::vector<uint8_t> mine = qmtest::PictureBytes(ours);
  const std::string theirs = all.str();
  if (theirs.size() < mine.size() * (k + 1)) return state.SkipWithError("short ffmpeg output");
  const size_t at = mine.size() * k;
  // FFmpeg 5.1's xfade blends the chroma of yuv420p off a plain mix of the two planes
  // (its luma and its gbrap agree with one), so I420 is compared on the luma plane.
  const size_t compared = pf == LPF_YUV420P ? size_t(kWidth) * kHeight : mine.size();
  double sum = 0;
  for (size_t i = 0; i < compared; ++i) {
    const double d = double(mine[i]) - double(uint8_t(theirs[at + i]));
    sum += d * d;
  }
  const double mse = sum / double(compared);
  state.counters["PSNR_dB"] = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}
BENCHMARK_CAPTURE(BM_Xfade, FadeBGRA, LPF_B8G8R8A8, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Xfade, NoFilterBGRA, LPF_B8G8R8A8, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Xfade, FadeI420, LPF_YUV420P, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Xfade, NoFilterI420, LPF_YUV420P, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// The motion-blur effect on 1920 x 1080 BGRA frames with a full history of 20 frames, in
// ms per output frame on one core (with AVX2, and the scalar rows older processors take),
// and the history's memory; beside ffmpeg's tmix over 21 frames (one filter thread) on
// testsrc2 in the same run: its processor time per frame with and without the filter.
// The goal is under 40 ms per frame (real time at 25 frames a second) and within 1.5x of
// tmix.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/raw_frame_files.h"
#include "llib/effects/motion_blur_source.h"
#include "llib/gen/cpu_features.h"
#include "llib/graphics/image_test_support.h"
#include "llib/unix/command_line_process.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFfmpegFrames = 250;

// An endless clip at 60 frames a second, so that 800 ms fills the 20 nodes: each frame a
// copy of one of four pictures, as a decoder hands over its own.
class Clip : public LVideoSourceBase {
public:
  Clip() {
    format = LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 60);
    length = 1 << 30;
    for (uint32_t i = 0; i < 4; ++i) {
      pictures_.emplace_back(format.imageFormat);
      qmtest::FillPattern(pictures_.back(), i + 1);
    }
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.SetFrame(format.imageFormat, int(next_ * 1000 / 60));
    if (!frame.IsValid()) return false;
    LImageBufferCopy(frame.image, pictures_[next_++ % 4]);
    position = frame.position;
    return true;
  }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }

private:
  std::vector<LImageBuffer> pictures_;
  long next_ = 0;
};

void BM_MotionBlur(benchmark::State& state, bool avx2) {
  if (avx2 && !gbOptCPUSupportAVX2) return state.SkipWithError("no AVX2 here");
  const bool had = gbOptCPUSupportAVX2;
  gbOptCPUSupportAVX2 = avx2;
  LEffectMotionBlur item;
  item.SetConstant(800);
  auto* clip = new Clip;
  const LVideoFormat format = clip->GetFormat();
  auto* blur = new LMotionBlurSource(LVideoSource(clip), item, format);
  LVideoSource source(blur);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  for (int i = 0; i < 45; ++i)
    if (!source.ReadFrame(process, frame, kLWaitForever)) return state.SkipWithError("a read failed");
  if (blur->GetHistorySize() != LMotionBlurSource::kMaxHistory) return state.SkipWithError("the history is not full");
  for (auto _ : state) {
    if (!source.ReadFrame(process, frame, kLWaitForever)) return state.SkipWithError("a read failed");
    benchmark::DoNotOptimize(frame.image.GetData());
  }
  double bytes = 0;
  for (const LVideoFrameListable* n = blur->GetHistory(); n; n = n->next.Get())
    bytes += double(n->frame.image.GetFormat().CalculateBufferSize());
  state.counters["history_MB"] = bytes / (1024 * 1024);
  state.counters["nodes"] = blur->GetHistorySize();
  gbOptCPUSupportAVX2 = had;
}
BENCHMARK_CAPTURE(BM_MotionBlur, AVX2, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MotionBlur, Scalar, false)->Unit(benchmark::kMillisecond);

// ffmpeg's processor time per frame, as its -benchmark utime and stime count it.
void BM_FfmpegTmix(benchmark::State& state, bool tmix) {
  const std::string filter = tmix ? "format=bgra,tmix=frames=21" : "format=bgra";
  const std::string frames = std::to_string(kFfmpegFrames);
  const char* argv[] = {"ffmpeg", "-nostdin", "-v", "error", "-benchmark", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=25", "-vf", filter.c_str(), "-filter_threads", "1",
                        "-frames:v", frames.c_str(), "-f", "null", "-", nullptr};
  for (auto _ : state) {
    const double before = benchtools::ChildrenSeconds();
    if (!RunCommandLineProcess(argv)) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime((benchtools::ChildrenSeconds() - before) / kFfmpegFrames);
  }
}
BENCHMARK_CAPTURE(BM_FfmpegTmix, Tmix21, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_FfmpegTmix, NoTmix, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

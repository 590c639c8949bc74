#include "llib/media/video_speed_change.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "llib/media/media_test_support.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using stagetest::AtRate;
using stagetest::Format;
using stagetest::ReadAll;
using stagetest::ScriptedSource;
using stagetest::Shown;

// 25 fps; frame n lies at 40 n and every byte of it holds 10 n (mod 256). A seek lands
// on the frame at or before the target, as decoders do.
class NumberedSource : public LVideoSourceBase {
public:
  explicit NumberedSource(int frames) : frames_(frames) {
    format = Format(LPF_B8G8R8A8, 4, 2, 25);
    length = frames * 40;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (next_ >= frames_) return false;
    stagetest::MakeFrame(frame, format, next_ * 40, (next_ * 10) & 255);
    position = next_ * 40;
    ++next_;
    return true;
  }
  bool Seek(int target) override {
    seeks.push_back(target);
    next_ = std::clamp(target / 40, 0, frames_);
    position = target;
    return true;
  }
  bool IsEnd() override { return next_ >= frames_; }
  bool ControlMessage(int id, void*) override {
    messages.push_back(id);
    return true;
  }

  std::vector<int> seeks, messages;

private:
  int frames_;
  int next_ = 0;
};

LVideoSpeedChangeSourceBase* Speed(NumberedSource* input, double speed) {
  return new LVideoSpeedChangeSourceBase(LVideoSource(input), speed);
}

TEST(VideoSpeedChange, NoSpeedOrNoNumberPlaysAtSpeedOne) {
  for (double speed : {0.0, 1e-17, -0.0, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1.0}) {
    auto* input = new NumberedSource(5);
    LVideoSpeedChangeSourceBase* stage = Speed(input, speed);
    LVideoSource source(stage);
    EXPECT_EQ(stage->GetSpeed(), 1.0) << speed;
    EXPECT_EQ(source.GetLength(), 200) << speed;
    EXPECT_EQ(ReadAll(source),
              (std::vector<Shown>{{0, 0}, {40, 10}, {80, 20}, {120, 30}, {160, 40}}))
        << speed;
    EXPECT_TRUE(source.IsEnd());
    EXPECT_TRUE(input->messages.empty());
  }
}

TEST(VideoSpeedChange, SlowMotionBlendsTheFramesAroundTheSampleTime) {
  auto* input = new NumberedSource(25);
  LVideoSource slow(Speed(input, 0.5));
  EXPECT_EQ(slow.GetLength(), 2000);
  // Input times 0, 20, 40, 60: the frames at 40 and 120 are even blends.
  EXPECT_EQ(ReadAll(slow, 4), (std::vector<Shown>{{0, 0}, {40, 5}, {80, 10}, {120, 15}}));
  EXPECT_TRUE(input->seeks.empty());

  ASSERT_TRUE(slow.Seek(1000));
  EXPECT_EQ(slow.GetPosition(), 1000);
  EXPECT_EQ(input->seeks, std::vector<int>{500});
  // Output frame 25 samples 500, between the input frames at 480 and 520.
  EXPECT_EQ(ReadAll(slow, 1), (std::vector<Shown>{{1000, 125}}));
  const std::vector<Shown> rest = ReadAll(slow);
  EXPECT_EQ(rest.back().position, 2000);
  EXPECT_TRUE(slow.IsEnd());
}

TEST(VideoSpeedChange, FramesAtOneTimeGiveTheLaterFrame) {
  // Frames 0 and 1 both at 0 ms.
  auto* input = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 25), {0, 0});
  LVideoSource slow(new LVideoSpeedChangeSourceBase(LVideoSource(input), 0.5));
  EXPECT_EQ(ReadAll(slow, 1), (std::vector<Shown>{{0, 1}}));
}

TEST(VideoSpeedChange, FastMotionShowsTheInputFrameAtTheSampleTime) {
  auto* input = new NumberedSource(250);
  LVideoSource fast(Speed(input, 2));
  EXPECT_EQ(fast.GetLength(), 5000);
  const std::vector<Shown> shown = ReadAll(fast);
  ASSERT_EQ(shown.size(), 126u);
  EXPECT_EQ(shown[0], (Shown{0, 0}));
  EXPECT_EQ(shown[1], (Shown{40, 20}));  // input time 80
  EXPECT_EQ(shown[2], (Shown{80, 40}));
  EXPECT_EQ(shown[124], (Shown{4960, 2480 % 256}));
  EXPECT_EQ(shown[125].position, 5000);  // past the input: its last frame
  EXPECT_TRUE(fast.IsEnd());
  // After a seek as well: output 1000 shows input 2000, frame 50.
  ASSERT_TRUE(fast.Seek(1000));
  EXPECT_EQ(ReadAll(fast, 2), (std::vector<Shown>{{1000, 500 % 256}, {1040, 520 % 256}}));
  // Off the frame grid the frames follow the target: 1020 and 1060 show 2040 and 2120.
  ASSERT_TRUE(fast.Seek(1020));
  EXPECT_EQ(ReadAll(fast, 2), (std::vector<Shown>{{1020, 510 % 256}, {1060, 530 % 256}}));
  // Between input frames the one showing stays: at 1.5x output 40 samples 60, frame 1.
  LVideoSource between(Speed(new NumberedSource(25), 1.5));
  EXPECT_EQ(ReadAll(between, 4), (std::vector<Shown>{{0, 0}, {40, 10}, {80, 30}, {120, 40}}));
}

// A file of 100 different frames through the stage beside ffmpeg's own speed-up of the
// same file (setpts, then one frame every 40 ms) and beside ffmpeg's decode of frame
// floor(n x speed) for output frame n: the frame showing at that time, to the frame.
TEST(VideoSpeedChange, FastMotionMatchesFfmpeg) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("numbered.mkv");
  ASSERT_TRUE(mediatest::MakeMedia(
      path, {"-f", "lavfi", "-i",
             "color=size=64x36:rate=25:duration=4,format=yuv420p,geq=lum=mod(X*3+N*2\\,256):cb=128:cr=128",
             "-c:v", "ffv1", "-pix_fmt", "yuv420p"}));
  const size_t bytes = 64 * 36 * 3 / 2;
  // Pictures as the numbers of ffmpeg's decoded frames they equal (-1: none).
  auto decode = [&](const std::vector<std::string>& filter) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-i", path};
    argv.insert(argv.end(), filter.begin(), filter.end());
    for (const char* arg : {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-"}) argv.push_back(arg);
    const std::string out = qmtest::RunTool(argv).out;
    std::vector<std::string> frames;
    for (size_t at = 0; at + bytes <= out.size(); at += bytes) frames.push_back(out.substr(at, bytes));
    return frames;
  };
  const std::vector<std::string> all = decode({});
  ASSERT_EQ(all.size(), 100u);
  auto numbers = [&](const std::vector<std::string>& pictures) {
    std::vector<int> found;
    for (const std::string& picture : pictures) {
      const auto at = std::find(all.begin(), all.end(), picture);
      found.push_back(at == all.end() ? -1 : int(at - all.begin()));
    }
    return found;
  };
  for (double speed : {2.0, 3.0, 1.5, 1.25}) {
    mediatest::OpenedFile file(path, true, false);
    ASSERT_TRUE(file.initialised);
    LVideoSource fast(new LVideoSpeedChangeSourceBase(file.video, speed));
    std::vector<std::string> ours;
    LVideoFrame frame;
    LProcessInterfaceVoid process;
    while (fast.ReadFrame(process, frame, kLWaitForever) && frame.position < fast.GetLength())
      ours.push_back(mediatest::I420Bytes(frame.image));
    std::vector<int> expected;
    for (size_t n = 0; n < size_t(std::ceil(100 / speed)); ++n) expected.push_back(int(std::floor(double(n) * speed + 1e-9)));
    EXPECT_EQ(numbers(ours), expected) << "speed " << speed;
    // Rounded up, ffmpeg's fps keeps for each output time the last frame at or before it;
    // it ends the sped-up file with its last frame's end, which may leave out our last.
    std::vector<int> graph = numbers(decode({"-vf", "setpts=PTS/" + std::to_string(speed) + ",fps=25:round=up"}));
    ASSERT_GE(graph.size() + 1, ours.size()) << speed;
    graph.resize(std::min(graph.size(), ours.size()));
    EXPECT_EQ(graph, std::vector<int>(expected.begin(), expected.begin() + long(graph.size()))) << "speed " << speed;
  }
}

TEST(VideoSpeedChange, BackwardsSeeksBeforeEveryFrame) {
  auto* input = new NumberedSource(25);
  LVideoSource back(Speed(input, -1));
  EXPECT_EQ(input->messages, std::vector<int>{kLVideoMsgReadBackwards});
  EXPECT_EQ(back.GetLength(), 1000);
  const std::vector<Shown> shown = ReadAll(back);
  ASSERT_EQ(shown.size(), 26u);
  ASSERT_GE(input->seeks.size(), 3u);
  EXPECT_EQ(std::vector<int>(input->seeks.begin(), input->seeks.begin() + 3),
            (std::vector<int>{999, 959, 919}));
  EXPECT_EQ(input->seeks.size(), 26u);
  EXPECT_EQ(shown[0], (Shown{0, 240}));
  EXPECT_EQ(shown[1], (Shown{40, 230}));
  EXPECT_EQ(shown[24], (Shown{960, 0}));
  EXPECT_TRUE(back.IsEnd());
  ASSERT_TRUE(back.Seek(400));
  EXPECT_EQ(ReadAll(back, 1), (std::vector<Shown>{{400, 140}}));  // 999 - 400 = 599
}

TEST(VideoSpeedChange, ExtremeFactorsKeepLengthsAndTimesInRange) {
  LVideoSource crawl(Speed(new NumberedSource(25), 1e-10));
  EXPECT_EQ(crawl.GetLength(), INT32_MAX);
  EXPECT_EQ(ReadAll(crawl, 2), (std::vector<Shown>{{0, 0}, {40, 0}}));
  LVideoSource rush(Speed(new NumberedSource(25), 1e300));
  EXPECT_EQ(rush.GetLength(), 0);
  EXPECT_EQ(ReadAll(rush).size(), 1u);
}

TEST(VideoSpeedChange, OpenSourceFitsTheFormat) {
  LVideoSource fitted = LVideoSpeedChange::OpenSource(LVideoSource(new NumberedSource(25)), 0.5,
                                                      Format(LPF_YUV420P, 8, 4, 25));
  ASSERT_FALSE(fitted.Error());
  EXPECT_EQ(fitted.GetFormat().imageFormat.pf, LPF_YUV420P);
  EXPECT_EQ(fitted.GetFormat().imageFormat.width, 8);
  EXPECT_EQ(fitted.GetLength(), 2000);
  EXPECT_TRUE(LVideoSpeedChange::OpenSource(LVideoSource(), 2, Format(LPF_YUV420P, 8, 4)).Error());
}

}  // namespace

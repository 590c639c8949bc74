#include "llib/media/video_speed_change.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "llib/media/video_stage_test_support.h"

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

TEST(VideoSpeedChange, FastMotionShowsTheFirstInputFrameAfterTheSampleTime) {
  auto* input = new NumberedSource(250);
  LVideoSource fast(Speed(input, 2));
  EXPECT_EQ(fast.GetLength(), 5000);
  const std::vector<Shown> shown = ReadAll(fast);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], (Shown{0, 10}));
  EXPECT_EQ(shown[1], (Shown{40, 30}));  // input time 80, first frame after it at 120
  EXPECT_EQ(shown[2], (Shown{80, 50}));
  EXPECT_TRUE(fast.IsEnd());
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

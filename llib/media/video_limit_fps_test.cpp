#include "llib/media/video_limit_fps.h"

#include <gtest/gtest.h>

#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::AtRate;
using stagetest::Format;
using stagetest::ReadAll;
using stagetest::ScriptedSource;
using stagetest::Shown;

TEST(LimitFps, SourcePassesOneFramePerPeriodAndFillsAGapWithTheLastSkipped) {
  LVideoSource limited = LVideoLimitFps::OpenSource(
      LVideoSource(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 30))), 10);
  EXPECT_EQ(limited.GetFormat().frameRate, 10.0);
  // Source frames at 0, 33, 66, 100, ... ms fall in the 100 ms slots 0, 0, 1, 1, 1, 2, ...
  std::vector<Shown> shown = ReadAll(limited);
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[0], (Shown{0, 0}));
  for (size_t i = 1; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], (Shown{int(100 * i - 34), int(3 * i - 1)}));

  std::vector<Shown> gap = ReadAll(LVideoLimitFps::OpenSource(
      LVideoSource(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), {0, 30, 140, 160, 400})),
      10));
  // Slots 0, 0, 1, 2, 4: the frame at 30 is skipped and forgotten once 140 fills slot 1.
  EXPECT_EQ(gap, (std::vector<Shown>{{0, 0}, {140, 2}, {160, 3}, {400, 4}}));
  std::vector<Shown> filled = ReadAll(LVideoLimitFps::OpenSource(
      LVideoSource(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), {0, 30, 60, 400})), 10));
  // Slots 0, 0, 1, 4: 60 comes in the next free slot, so nothing needs filling.
  EXPECT_EQ(filled, (std::vector<Shown>{{0, 0}, {60, 2}, {400, 3}}));
  std::vector<Shown> late = ReadAll(LVideoLimitFps::OpenSource(
      LVideoSource(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), {0, 20, 40, 400})), 10));
  // 20 and 40 both land in slot 0 and are skipped; the last of them fills slot 1 at
  // 100 ms before 400 comes.
  EXPECT_EQ(late, (std::vector<Shown>{{0, 0}, {100, 2}, {400, 3}}));
}

TEST(LimitFps, SourceSeekForgetsHeldFramesAndStartsAtTheTargetSlot) {
  auto* scripted = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 60));
  LVideoSource limited = LVideoLimitFps::OpenSource(LVideoSource(scripted), 10);
  ReadAll(limited, 3);
  ASSERT_TRUE(limited.Seek(1000));
  EXPECT_EQ(scripted->seeks, std::vector<int>{1000});
  EXPECT_EQ(ReadAll(limited, 2), (std::vector<Shown>{{1000, 30}, {1066, 32}}));
}

TEST(LimitFps, SinkDropsFramesWhoseSlotIsTaken) {
  auto* recording = new stagetest::RecordingSink(Format(LPF_B8G8R8A8, 4, 2, 50));
  LVideoSink sink = LVideoLimitFps::OpenSink(25, LVideoSink(recording));
  EXPECT_EQ(sink.GetFormat().frameRate, 25.0);
  LVideoFrame frame;
  for (int t : {0, 20, 39, 40, 60, 100}) {
    stagetest::MakeFrame(frame, sink.GetFormat(), t, t);
    EXPECT_TRUE(sink.WriteFrame(frame)) << t;
  }
  // Slots of 40 ms, rounded: 0, 1, 1, 1, 2, 3.
  EXPECT_EQ(recording->shown, (std::vector<Shown>{{0, 0}, {20, 20}, {60, 60}, {100, 100}}));
}

TEST(LimitFps, ErrorHandlesPassThrough) {
  EXPECT_TRUE(LVideoLimitFps::OpenSource(LVideoSource(), 25).Error());
  EXPECT_TRUE(LVideoLimitFps::OpenSink(25, LVideoSink()).Error());
}

}  // namespace

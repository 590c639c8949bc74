#include "llib/media/video_minimum_fps.h"

#include <gtest/gtest.h>

#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;
using stagetest::ReadAll;
using stagetest::ScriptedSource;
using stagetest::Shown;

TEST(MinimumFps, SinkRepeatsTheLastFrameAcrossGaps) {
  const LVideoFormat format = Format(LPF_B8G8R8A8, 4, 2, 10);
  struct Case {
    std::vector<int> times;
    std::vector<Shown> written;
  } cases[] = {
      {{0, 350}, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {350, 1}}},
      // Time counts from 0, so a first frame at 500 ms is written from 100 ms on.
      {{500}, {{100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}}},
      {{0, 100, 150}, {{0, 0}, {100, 1}, {150, 2}}},
  };
  for (const Case& c : cases) {
    auto* recording = new stagetest::RecordingSink(format);
    LVideoSink sink = LVideoMinimumFps::OpenSink(10, LVideoSink(recording));
    LVideoFrame frame;
    for (size_t i = 0; i < c.times.size(); ++i) {
      stagetest::MakeFrame(frame, format, c.times[i], int(i));
      ASSERT_TRUE(sink.WriteFrame(frame));
    }
    EXPECT_EQ(recording->shown, c.written);
  }
}

TEST(MinimumFps, SourceRepeatsTheLastFrameAcrossGapsAndSeekStartsAfresh) {
  auto* scripted = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 10), {0, 350, 400});
  LVideoSource source = LVideoMinimumFps::OpenSource(LVideoSource(scripted), 10);
  EXPECT_EQ(ReadAll(source),
            (std::vector<Shown>{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {350, 1}, {400, 2}}));
  ASSERT_TRUE(source.Seek(350));
  EXPECT_EQ(ReadAll(source), (std::vector<Shown>{{350, 1}, {400, 2}}));
}

// An input at its end as soon as it gave its last frame (a read-ahead thread's): the stage
// is not, while it still holds the repeats and that frame for its reader.
TEST(MinimumFps, TheSourceEndsOnlyAfterTheFramesItHolds) {
  LVideoSource source = LVideoMinimumFps::OpenSource(
      LVideoSource(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 10), {0, 350})), 10);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> times;
  while (!source.IsEnd() && source.ReadFrame(process, frame, kLWaitForever))
    times.push_back(frame.position);
  EXPECT_EQ(times, (std::vector<int>{0, 100, 200, 300, 350}));
}

TEST(MinimumFps, ErrorHandlesPassThrough) {
  EXPECT_TRUE(LVideoMinimumFps::OpenSource(LVideoSource(), 10).Error());
  EXPECT_TRUE(LVideoMinimumFps::OpenSink(10, LVideoSink()).Error());
}

}  // namespace

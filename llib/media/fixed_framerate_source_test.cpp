#include "llib/media/fixed_framerate_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::AtRate;
using stagetest::Format;
using stagetest::ReadAll;
using stagetest::ScriptedSource;
using stagetest::Shown;

LVideoSource Fixed(ScriptedSource* source, double rate) {
  return LVideoSource(new LFixedFramerateSource(LVideoSource(source), rate));
}

TEST(FixedFramerate, RepeatsFramesForAHigherRate) {
  LVideoSource fixed = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 25), AtRate(25, 5)), 30);
  EXPECT_EQ(fixed.GetFormat().frameRate, 30.0);
  std::vector<Shown> shown = ReadAll(fixed);
  std::vector<Shown> start(shown.begin(), shown.begin() + 5);
  EXPECT_EQ(start, (std::vector<Shown>{{0, 0}, {33, 0}, {66, 1}, {100, 2}, {133, 3}}));
  // Five frames at 0..160 ms: the stream ends one output frame after the last was reached.
  EXPECT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown.back(), (Shown{166, 4}));
  EXPECT_TRUE(fixed.IsEnd());
}

TEST(FixedFramerate, SkipsEverySixthFrameForAFiveSixthsRate) {
  LVideoSource fixed =
      Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 60)), 25);
  std::vector<Shown> shown = ReadAll(fixed);
  ASSERT_GE(shown.size(), 48u);
  for (size_t n = 0; n < 48; ++n) {
    EXPECT_EQ(shown[n].position, int(n * 40));
    EXPECT_EQ(shown[n].index, int(n + n / 5)) << n;  // 0..4, 6..10, 12..
  }
}

// Frame times at 30 fps fall between whole milliseconds: a source at the stage's own rate,
// its times truncated or rounded, gives every frame once, also after a seek to 8000 ms
// (frame 240, though 8000 / (1000 / 30) is just below 240).
TEST(FixedFramerate, TheSameRateShowsEveryFrameOnce) {
  for (bool rounded : {false, true}) {
    SCOPED_TRACE(rounded);
    std::vector<int> times;
    for (int i = 0; i < 300; ++i) times.push_back(int(rounded ? std::lround(i * 1000.0 / 30) : i * 1000 / 30));
    LVideoSource fixed = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), times), 30);
    std::vector<Shown> shown = ReadAll(fixed, 30);
    ASSERT_EQ(shown.size(), 30u);
    for (int n = 0; n < 30; ++n) EXPECT_EQ(shown[n].index, n) << n;
    ASSERT_TRUE(fixed.Seek(8000));
    shown = ReadAll(fixed, 30);
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown[0].position, 8000);
    for (int n = 0; n < 30; ++n) EXPECT_EQ(shown[n].index, (240 + n) & 255) << n;
  }
}

// A source that times out on every other read, as a busy machine's decoder does: each
// read the stage gives up is tried again, and every output frame still shows the picture
// due at its time, none skipped, none turned into a still.
class SlowSource : public ScriptedSource {
public:
  using ScriptedSource::ScriptedSource;
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (++calls_ % 2 == 0) return false;
    return ScriptedSource::ReadFrame(process, frame, timeout);
  }

private:
  int calls_ = 0;
};

TEST(FixedFramerate, AReadThatTimesOutLosesNoFrame) {
  for (double rate : {25.0, 30.0, 30000.0 / 1001, 60.0}) {
    SCOPED_TRACE(rate);
    LVideoSource steady = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 60)), rate);
    LVideoSource slow = Fixed(new SlowSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 60)), rate);
    const std::vector<Shown> expected = ReadAll(steady);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    std::vector<Shown> shown;
    for (int tries = 0; tries < 10000 && !slow.IsEnd(); ++tries)
      if (slow.ReadFrame(process, frame, 100)) shown.push_back({frame.position, stagetest::Index(frame)});
    EXPECT_EQ(shown, expected);
  }
}

TEST(FixedFramerate, SeekRestartsNumberingAndLooksAheadFromEarlier) {
  auto* source = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 30), AtRate(30, 90));
  LVideoSource fixed = Fixed(source, 25);
  ASSERT_TRUE(fixed.Seek(1000));
  EXPECT_EQ(source->seeks, std::vector<int>{920});
  EXPECT_EQ(fixed.GetPosition(), 1000);
  std::vector<Shown> shown = ReadAll(fixed, 2);
  // Output frame 25 at 1000 ms shows source frame 30 (1000 ms), frame 26 frame 31.
  EXPECT_EQ(shown, (std::vector<Shown>{{1000, 30}, {1040, 31}}));
}

TEST(FixedFramerate, OneFrameSourceIsAStillUnlessItsOutputHadBegun) {
  LVideoSource still = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 25), {0}), 25);
  std::vector<Shown> shown = ReadAll(still, 50);
  ASSERT_EQ(shown.size(), 50u);
  EXPECT_EQ(shown[49], (Shown{1960, 0}));
  EXPECT_FALSE(still.IsEnd());
  // Still after a seek: the picture is read again from the start.
  ASSERT_TRUE(still.Seek(400));
  EXPECT_EQ(ReadAll(still, 1), (std::vector<Shown>{{400, 0}}));

  LVideoSource once = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 25), {0}), 25);
  EXPECT_TRUE(once.ControlMessage(0, nullptr));
  EXPECT_EQ(ReadAll(once), (std::vector<Shown>{{0, 0}}));
  EXPECT_TRUE(once.IsEnd());
}

TEST(FixedFramerate, KnownLengthEndsTheStream) {
  auto* source = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 25), AtRate(25, 100));
  source->SetLength(100);
  LVideoSource fixed = Fixed(source, 25);
  std::vector<Shown> shown = ReadAll(fixed);
  // Frames up to the first one beyond the length; then the end.
  EXPECT_EQ(shown.back().position, 120);
  EXPECT_TRUE(fixed.IsEnd());
}

TEST(FixedFramerate, DeliversCopiesThatLeaveTheHeldFrameAlone) {
  LVideoSource fixed = Fixed(new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2, 10), AtRate(10, 3)), 30);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(fixed.ReadFrame(process, frame, kLWaitForever));
  frame.image.GetData()[0] = 99;
  ASSERT_TRUE(fixed.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(stagetest::Index(frame), 0);
}

TEST(FixedFramerate, ErrorSourceStaysInError) {
  LVideoSource fixed(new LFixedFramerateSource(LVideoSource(), 25));
  EXPECT_TRUE(fixed.Error());
  EXPECT_TRUE(fixed.IsEnd());
}

}  // namespace

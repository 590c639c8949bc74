/*
 * Checks the width arithmetic on its own, then the stages opened around a scripted source and a
 * recording sink. Comparing handles with == tells whether an opener handed back its input or put a
 * stage over it.
 */
#include "llib/media/video_fix_aspect.h"

#include <gtest/gtest.h>

#include "llib/media/change_aspect.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

TEST(FixAspect, SquarePixelWidths) {
  // The cases with a zero term expect the width unchanged; the last one rounds twice, so it would
  // catch a missing half or a missing step to a multiple of 4.
  struct Case {
    int width, height;
    LAspectRatio aspect;
    int square;
  } cases[] = {
      {720, 480, {16, 9}, 856},  // 853.3 rounds to 853, up to a multiple of 4
      {720, 480, {4, 3}, 640},  {720, 480, {0, 0}, 720},
      {720, 480, {16, 0}, 720}, {720, 576, {16, 9}, 1024},
      {720, 576, {5, 4}, 720},  {100, 3, {3, 2}, 8},  // 4.5 up to 5, then 8
  };
  for (const Case& c : cases)
    EXPECT_EQ(LApplyAspectRatio(c.width, c.height, c.aspect), c.square)
        << c.width << "x" << c.height << " " << c.aspect.num << ":" << c.aspect.den;
}

TEST(FixAspect, SourcesGetSquarePixelsOrOnlyLoseTheirRatio) {
  LVideoSource wide(
      new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 720, 576, 25, {16, 9}), {0}));
  // The 0:0 argument falls back on the source's own 16:9, and 576 x 16 / 9 is exactly 1024.
  LVideoSource fixed = LQMFixAspect::OpenSource(wide, LAspectRatio(), false);
  EXPECT_EQ(fixed.GetFormat().imageFormat.width, 1024);
  EXPECT_EQ(fixed.GetFormat().imageFormat.height, 576);
  EXPECT_TRUE(fixed.GetFormat().aspectRatio == LAspectRatio());
  EXPECT_EQ(stagetest::ReadAll(fixed).size(), 1u);

  LVideoSource fiveFour = LQMFixAspect::OpenSource(wide, LAspectRatio(5, 4), false);
  EXPECT_EQ(fiveFour.GetFormat().imageFormat.width, 720);
  EXPECT_TRUE(fiveFour.GetFormat().aspectRatio == LAspectRatio());
  // 5:4 already gives 720, so nothing is scaled, yet the handle must differ because the ratio was
  // cleared.
  EXPECT_FALSE(fiveFour == wide);

  LVideoSource square(new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 720, 576), {0}));
  EXPECT_TRUE(LQMFixAspect::OpenSource(square, LAspectRatio(), false) == square);
  // 32:18 is the same proportion as 16:9, so relabelling has nothing to change.
  EXPECT_TRUE(LChangeAspectSource::OpenSource(wide, LAspectRatio(32, 18)) == wide);
}

TEST(FixAspect, SinksAcceptTheRatiosFramesAsSquarePixels) {
  auto* recording = new stagetest::RecordingSink(Format(LPF_B8G8R8A8, 720, 576));
  LVideoSink sink(recording);
  LVideoSink fixed = LQMFixAspect::OpenSink(Format(LPF_B8G8R8A8, 720, 576, 25, {16, 9}), sink);
  EXPECT_EQ(fixed.GetFormat().imageFormat.width, 1024);
  EXPECT_TRUE(fixed.GetFormat().aspectRatio == LAspectRatio());
  LVideoFrame frame;
  stagetest::MakeFrame(frame, fixed.GetFormat(), 40, 9);
  ASSERT_TRUE(fixed.WriteFrame(frame));
  // The frame went in 1024 wide and must arrive at the sink's own width.
  EXPECT_EQ(recording->last.image.GetWidth(), 720);
  EXPECT_TRUE(LQMFixAspect::OpenSink(Format(LPF_B8G8R8A8, 720, 576), sink) == sink);
  LChangeAspectSink relabel(LAspectRatio(4, 3), sink);
  EXPECT_TRUE(relabel.GetFormat().aspectRatio == LAspectRatio(4, 3));
}

}  // namespace

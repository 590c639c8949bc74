/*
 * Drives the region with a scripted input whose frames show their number and which records the
 * seeks it gets. The tests compare region times, frame numbers and those seeks, to show where a
 * seek or the first read places the input and how the region ends. The raw input pointer is used
 * only while the region holds the source.
 */
#include "llib/media/region_video_source.h"

#include <gtest/gtest.h>

#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::AtRate;
using stagetest::Format;
using stagetest::ReadAll;
using stagetest::ScriptedSource;
using stagetest::Shown;

// Ten seconds at 25 fps; frame i shows i.
ScriptedSource* TenSeconds() {
  // A frame lasts 40 ms, so 250 frames fill the 10000 ms.
  auto* source = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2), AtRate(25, 250));
  source->SetLength(10000);
  return source;
}

TEST(RegionVideoSource, BoundsInEitherOrderCutTheSpan) {
  ScriptedSource* input = TenSeconds();
  LVideoSource region = QMRegionVideoSource::OpenSource(LVideoSource(input), 4000, 2000);
  EXPECT_EQ(region.GetLength(), 2000);
  EXPECT_EQ(region.GetPosition(), 0);
  std::vector<Shown> shown = ReadAll(region);
  EXPECT_EQ(input->seeks, std::vector<int>{2000}) << "the first read places the input";
  // Frames 50 to 100 with both ends: 2000 / 40 + 1 = 51.
  ASSERT_EQ(shown.size(), 51u);
  EXPECT_EQ(shown.front(), (Shown{0, 50}));
  EXPECT_EQ(shown[1], (Shown{40, 51}));
  // The frame at the end position is the last one given.
  EXPECT_EQ(shown.back(), (Shown{2000, 100}));
  EXPECT_TRUE(region.IsEnd());
  EXPECT_TRUE(QMRegionVideoSource::OpenSource(LVideoSource(), 0, 10).Error());
}

TEST(RegionVideoSource, SeeksAreHeldWithinTheInputNotTheRegion) {
  struct Case {
    int a, b, target;
    int inputSeek, position;
  } cases[] = {
      {2000, 4000, -500, 1500, 0},       // before the region, inside the input
      {100, 500, -500, 0, 0},            // before the input
      {9000, 20000, 5000, 10000, 1000},  // beyond the input
      {2000, 4000, 1000, 3000, 1000},
  };
  // In the third case 9000 + 5000 = 14000 is held at the input's end, 10000, which is 1000 in the
  // region.
  for (const Case& c : cases) {
    ScriptedSource* input = TenSeconds();
    LVideoSource region = QMRegionVideoSource::OpenSource(LVideoSource(input), c.a, c.b);
    EXPECT_TRUE(region.Seek(c.target));
    EXPECT_EQ(input->seeks, std::vector<int>{c.inputSeek}) << c.target;
    EXPECT_EQ(region.GetPosition(), c.position) << c.target;
  }
  ScriptedSource* input = TenSeconds();
  LVideoSource region = QMRegionVideoSource::OpenSource(LVideoSource(input), 2000, 4000);
  ASSERT_TRUE(region.Seek(1000));
  // 2000 + 1000 = 3000 ms, at 40 ms a frame, is frame 75.
  EXPECT_EQ(ReadAll(region, 1), (std::vector<Shown>{{1000, 75}}));
  EXPECT_EQ(input->seeks.size(), 1u) << "a seek before the first read places the input";
}

TEST(RegionVideoSource, AnInputThatEndsEndsTheRegion) {
  // Ten frames last 400 ms, so from 200 ms on only frames 5 to 9 are left, well short of the
  // region's 4800 ms.
  auto* input = new ScriptedSource(Format(LPF_B8G8R8A8, 4, 2), AtRate(25, 10));
  LVideoSource region = QMRegionVideoSource::OpenSource(LVideoSource(input), 200, 5000);
  EXPECT_EQ(ReadAll(region).size(), 5u);
  EXPECT_TRUE(region.IsEnd());
  // The seek clears the end and puts the input back at 200 ms, frame 5.
  ASSERT_TRUE(region.Seek(0));
  EXPECT_FALSE(region.IsEnd());
  EXPECT_EQ(ReadAll(region, 1), (std::vector<Shown>{{0, 5}}));
}

}  // namespace

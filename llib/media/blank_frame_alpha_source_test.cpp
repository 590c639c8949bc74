/*
 * Exercises the source through LVideoSource, as a consumer would. A helper collects positions
 * until the end is reported, which checks the timing at a normal rate and at a rate of 0. The
 * other tests read single frames to check seeking, the single-frame mode and the pixels written.
 */
#include "llib/media/blank_frame_alpha_source.h"

#include <gtest/gtest.h>

#include "llib/graphics/pixel_classes.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// Positions read until the source says it has ended, at most limit.
std::vector<int> PositionsUntilEnd(const LVideoSource& source, int limit = 1000) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  std::vector<int> positions;
  // The limit keeps a source that never reports its end from hanging the test.
  while (!source.IsEnd() && int(positions.size()) < limit) {
    if (!source.ReadFrame(process, frame, kLWaitForever)) break;
    positions.push_back(frame.position);
  }
  return positions;
}

TEST(BlankFrameAlphaSource, TransparentFramesOnePeriodApartPastTheLength) {
  LVideoSource transparent = LOpenTransparentSource(Format(LPF_B8G8R8A8, 4, 2, 25), 5000, false);
  std::vector<int> positions = PositionsUntilEnd(transparent);
  // At 25 fps a frame lasts 40 ms, so position 5000 is the 126th frame. The end needs a position
  // beyond the length, which takes one more frame, at 5040.
  ASSERT_EQ(positions.size(), 127u);
  for (size_t i = 0; i < positions.size(); ++i) ASSERT_EQ(positions[i], int(i) * 40);
  EXPECT_EQ(positions.back(), 5040);
  EXPECT_TRUE(transparent.IsEnd());

  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // Seeking back clears the end, and the next frame lies exactly at the target.
  ASSERT_TRUE(transparent.Seek(1000));
  EXPECT_FALSE(transparent.IsEnd());
  ASSERT_TRUE(transparent.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 1000);
  // Eight bytes are the first two pixels of 4 bytes each; transparent black is zero in all of
  // them.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(frame.image.GetData()[i], 0);
}

TEST(BlankFrameAlphaSource, SingleFrameModeGivesOneFrameAtZeroPerSeek) {
  LVideoSource still = LOpenTransparentSource(Format(LPF_B8G8R8A8, 4, 2, 25), 5000, true);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  // The second read is refused, and that refusal is what makes IsEnd true although position 0 is
  // far from the length.
  EXPECT_FALSE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(still.IsEnd());
  EXPECT_FALSE(still.ReadFrame(process, frame, kLWaitForever));
  ASSERT_TRUE(still.Seek(3000));
  // The target 3000 is ignored in this mode: any seek goes to 0 and allows one more frame.
  EXPECT_EQ(still.GetPosition(), 0);
  ASSERT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  EXPECT_FALSE(still.ReadFrame(process, frame, kLWaitForever));
}

TEST(BlankFrameAlphaSource, ColourWithAlphaInEveryFormat) {
  const LGuiColorAlpha colour(10, 20, 30, 128);
  LVideoSource bgra(new LBlankFrameAlphaSource(Format(LPF_B8G8R8A8, 3, 3, 25), colour, 100, false));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(bgra.ReadFrame(process, frame, kLWaitForever));
  // The last pixel of the last row, so a fill that stopped short would show.
  const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(2)[2];
  EXPECT_EQ(p.b, 30);
  EXPECT_EQ(p.g, 20);
  EXPECT_EQ(p.r, 10);
  EXPECT_EQ(p.a, 128);

  LVideoSource yuv(new LBlankFrameAlphaSource(Format(LPF_YUV420P, 4, 4, 25), colour, 100, false));
  ASSERT_TRUE(yuv.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.image.GetPixelFormat(), LPF_YUV420P);

  // Without a rate the source still moves on, at 30 fps.
  LVideoSource noRate(
      new LBlankFrameAlphaSource(Format(LPF_B8G8R8A8, 2, 2, 0), colour, 100, false));
  // The period is 33.3 ms. Position 100 equals the length and is not yet past it, so 133 is read
  // as well.
  EXPECT_EQ(PositionsUntilEnd(noRate), (std::vector<int>{0, 33, 66, 100, 133}));
  LVideoSource broken(new LBlankFrameAlphaSource(LVideoFormat(), colour, 100, false));
  EXPECT_TRUE(broken.Error());
}

}  // namespace

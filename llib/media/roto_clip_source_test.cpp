/*
 * Checks turning and flipping on pictures small enough to follow pixel by pixel. Numbered makes a
 * picture in a known order, a scripted source hands it to the stage, ReadOne pulls one frame
 * through, and Numbers lists the result row by row. Output sizes are checked without reading a
 * frame, since the constructor settles the format.
 */
#include "llib/media/roto_clip_source.h"

#include <gtest/gtest.h>

#include "llib/media/video_source_flip.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// A 3 x 2 picture whose pixels are numbered 1..6 in reading order (blue byte).
LImageBuffer Numbered(int32_t pf = LPF_B8G8R8A8) {
  // Only the first byte of a pixel is numbered, and Numbers looks at that byte alone, so the other
  // channels play no part in the comparisons.
  LImageBuffer image(LImageFormat(pf, 3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      image.GetPictureRow(y)[x * LPixelFormatBytesPerPixel(pf)] = uint8_t(1 + y * 3 + x);
  return image;
}

std::vector<int> Numbers(const LImageBuffer& image) {
  std::vector<int> n;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      n.push_back(image.GetPictureRow(y)[x * LPixelFormatBytesPerPixel(image.GetPixelFormat())]);
  return n;
}

// Wraps the raw stage in a source, so a caller passes a fresh new and does not delete it. The
// frame is the caller's and is looked at after that source is gone.
bool ReadOne(LVideoSourceBase* stage, LVideoFrame& frame) {
  LVideoSource source(stage);
  LProcessInterfaceVoid process;
  return source.ReadFrame(process, frame, kLWaitForever);
}

TEST(RotoClip, QuarterTurnsTurnTheSizeAndClearTheAspect) {
  // -90 is the same quarter turn as 270, so all three angles swap the sides.
  for (int angle : {90, 270, -90}) {
    LVideoSource source(new stagetest::ScriptedSource(
        Format(LPF_YUV420P, 1920, 1080, 25, LAspectRatio(16, 9)), {0}));
    LVideoSource turned(new LRotoClipSource(source, angle, LRectangle()));
    EXPECT_EQ(turned.GetFormat().imageFormat.width, 1080) << angle;
    EXPECT_EQ(turned.GetFormat().imageFormat.height, 1920);
    EXPECT_TRUE(turned.GetFormat().aspectRatio == LAspectRatio());
  }
  // The rectangle is given as left, top, right, bottom: 24 - 8 = 16 wide and 12 - 4 = 8 high. A
  // half turn swaps no sides.
  LVideoSource half(new LRotoClipSource(
      LVideoSource(new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 64, 32), {0})), 180,
      LRectangle(8, 4, 24, 12)));
  EXPECT_EQ(half.GetFormat().imageFormat.width, 16);
  EXPECT_EQ(half.GetFormat().imageFormat.height, 8);
}

TEST(RotoClip, PixelsTurnClockwise) {
  LVideoFrame frame;
  ASSERT_TRUE(
      ReadOne(new LRotoClipSource(LVideoSource(new stagetest::ScriptedSource(Numbered(), 25, {0})),
                                  90, LRectangle()),
              frame));
  // 1 2 3 / 4 5 6 turned clockwise: 4 1 / 5 2 / 6 3.
  EXPECT_EQ(Numbers(frame.image), (std::vector<int>{4, 1, 5, 2, 6, 3}));
  ASSERT_TRUE(
      ReadOne(new LRotoClipSource(LVideoSource(new stagetest::ScriptedSource(Numbered(), 25, {0})),
                                  270, LRectangle()),
              frame));
  // Three quarter turns bring the right column to the top: 3 6 / 2 5 / 1 4.
  EXPECT_EQ(Numbers(frame.image), (std::vector<int>{3, 6, 2, 5, 1, 4}));
}

TEST(RotoClip, RefusesWhatItCannotTurn) {
  // An empty source has no valid format, so the constructor stops at error 2 before it works out a
  // size.
  LVideoSource broken(new LRotoClipSource(LVideoSource(), 90, LRectangle()));
  EXPECT_TRUE(broken.Error());
  EXPECT_EQ(broken.GetErrorCode(), 2);
  EXPECT_FALSE(broken.GetFormat().IsValid());
  LVideoFrame frame;
  // Packed 4:2:2 does not take the planar 4:2:0 branch; the general one does not complete for it,
  // and the read fails.
  EXPECT_FALSE(ReadOne(new LRotoClipSource(LVideoSource(new stagetest::ScriptedSource(
                                               Format(LPF_YUYV422, 8, 4), {0})),
                                           90, LRectangle()),
                       frame));
}

TEST(Flip, BothWaysIsAHalfTurnNeitherLeavesFramesAlone) {
  LVideoFrame flipped, turned;
  // Each stage gets a source of its own, since the script holds a single frame.
  auto numbered = [] { return LVideoSource(new stagetest::ScriptedSource(Numbered(), 25, {0})); };
  ASSERT_TRUE(ReadOne(new LVideoSourceFlip(numbered(), true, true), flipped));
  ASSERT_TRUE(ReadOne(new LRotoClipSource(numbered(), 180, LRectangle()), turned));
  EXPECT_EQ(Numbers(flipped.image), (std::vector<int>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Numbers(flipped.image), Numbers(turned.image));
  // The first flag mirrors each row, the second swaps the rows top to bottom.
  ASSERT_TRUE(ReadOne(new LVideoSourceFlip(numbered(), true, false), flipped));
  EXPECT_EQ(Numbers(flipped.image), (std::vector<int>{3, 2, 1, 6, 5, 4}));
  ASSERT_TRUE(ReadOne(new LVideoSourceFlip(numbered(), false, true), flipped));
  EXPECT_EQ(Numbers(flipped.image), (std::vector<int>{4, 5, 6, 1, 2, 3}));
  ASSERT_TRUE(ReadOne(new LVideoSourceFlip(numbered(), false, false), flipped));
  EXPECT_EQ(Numbers(flipped.image), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace

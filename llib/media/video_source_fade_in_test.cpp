/*
 * Sends single frames through the fade stage and compares bytes of the result: scripted BGRA
 * frames at chosen positions, a picture lent by its source, and a frame without alpha.
 */
#include "llib/media/video_source_fade_in.h"

#include <gtest/gtest.h>

#include "llib/graphics/pixel_classes.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;
using stagetest::ScriptedSource;

// Fills colours and alpha with the same value, so a stage that scaled the wrong byte would show up
// in the colours.
LImageBuffer Picture(int32_t pf, uint8_t fill) {
  LImageBuffer image(LImageFormat(pf, 3, 2));
  std::memset(image.GetData(), fill, image.GetFormat().CalculateBufferSize());
  return image;
}

TEST(VideoSourceFadeIn, AlphaRisesOverTheFadeAndColoursStay) {
  // The fade runs from start to start + length. Position 501 with start 500 is 1 ms in: 200 *
  // 0.001 = 0.2, cut to 0. A length of 0 leaves the alpha at 200 even at the start.
  struct Case {
    int start, length, position, alpha;
  } cases[] = {
      {0, 1000, 0, 0},   {0, 1000, 500, 100}, {0, 1000, 999, 199},    {0, 1000, 1000, 200},
      {500, 1000, 0, 0}, {500, 1000, 501, 0}, {500, 1000, 1000, 100}, {0, 0, 0, 200},
  };
  for (const Case& c : cases) {
    LImageBuffer picture = Picture(LPF_B8G8R8A8, 200);
    QMVideoSourceFadeIn fade(LVideoSource(new ScriptedSource(picture, 25, {c.position})), c.start,
                             c.length);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    ASSERT_TRUE(fade.ReadFrame(process, frame, kLWaitForever));
    // The last pixel of the 3 x 2 picture, so both the row loop and the pixel loop must have run
    // to their ends.
    const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(1)[2];
    EXPECT_EQ(p.a, c.alpha) << c.start << " " << c.length << " " << c.position;
    EXPECT_EQ(p.b, 200);
    EXPECT_EQ(p.r, 200);
  }
  // A decoder's picture is faded in a copy of its own.
  auto* lending = new stagetest::LendingSource(Picture(LPF_B8G8R8A8, 200));
  QMVideoSourceFadeIn fromDecoder(LVideoSource(lending), 0, 1000);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(fromDecoder.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.image.GetPictureRow(0)[3], 0);
  EXPECT_EQ(lending->GetPicture().GetPictureRow(0)[3], 200);

  // Frames without alpha pass as they are.
  LImageBuffer bgr = Picture(LPF_B8G8R8, 200);
  QMVideoSourceFadeIn fade(LVideoSource(new ScriptedSource(bgr, 25, {500})), 0, 1000);
  ASSERT_TRUE(fade.ReadFrame(process, frame, kLWaitForever));
  // Byte 8 ends the third 3-byte pixel. Halfway through the fade, scaling would have made it 100.
  EXPECT_EQ(frame.image.GetPictureRow(1)[8], 200);
}

}  // namespace

/*
 * Tests where the scaled picture lands in the target frame, which pixel formats put the stage in
 * error, and that equal formats leave frames unchanged. Scripted sources supply frames with known
 * positions and contents.
 */
#include "llib/media/swscale_source.h"

#include <gtest/gtest.h>

#include "llib/media/video_scale_bi.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// The rows whose first luma (or first byte) is not the bar value.
std::pair<int, int> PictureRows(const LImageBuffer& image, int bar) {
  int first = -1, last = -1;
  // Samples the middle column, one byte per pixel in a planar format and four otherwise: byte 360
  // or 1440 of a row 720 pixels wide. If every row shows the bar value, the result is {-1, -1}.
  for (int y = 0; y < image.GetHeight(); ++y)
    if (image.GetPictureRow(
            y)[image.GetWidth() / 2 * (LPixelFormatIsPlanar420(image.GetPixelFormat()) ? 1 : 4)] !=
        bar) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

TEST(Swscale, KeepsProportionsBetweenBarsUnlessStretched) {
  for (int32_t pf : {LPF_YUV420P, LPF_B8G8R8A8}) {
    for (bool stretch : {false, true}) {
      LVideoSource source(new stagetest::ScriptedSource(Format(pf, 1920, 1080, 25), {0, 40}));
      LVideoSource scaled(new LSwscaleSource(source, Format(pf, 720, 576, 25), stretch));
      ASSERT_FALSE(scaled.Error());
      LProcessInterfaceVoid process;
      LVideoFrame frame;
      // The first frame is read only to reach the second, whose bytes of 1 differ from both bar
      // values, 16 and 0.
      ASSERT_TRUE(scaled.ReadFrame(process, frame, kLWaitForever));
      ASSERT_TRUE(scaled.ReadFrame(process, frame, kLWaitForever));  // every byte 1
      EXPECT_EQ(frame.position, 40);
      EXPECT_EQ(frame.image.GetWidth(), 720);
      EXPECT_EQ(frame.image.GetHeight(), 576);
      // 720 x 405 from row 86 without stretching.
      const auto rows = PictureRows(frame.image, pf == LPF_YUV420P ? 16 : 0);
      // The last picture row is 86 + 405 - 1 = 490; stretched, the picture fills rows 0 to 575.
      EXPECT_EQ(rows, stretch ? std::pair(0, 575) : std::pair(86, 490)) << pf;
    }
  }
}

TEST(Swscale, PixelFormatsWithoutALibraryCounterpartAreAnError) {
  // The first pair has the unsupported format on the source side, the second on the target side.
  for (auto [from, to] : {std::pair{LPF_I8, LPF_B8G8R8A8}, std::pair{LPF_B8G8R8A8, LPF_I4}}) {
    LVideoSource source(new stagetest::ScriptedSource(Format(from, 64, 64), {0}));
    LVideoSource scaled(new LSwscaleSource(source, Format(to, 32, 32), true));
    EXPECT_EQ(scaled.GetErrorCode(), 2);
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    EXPECT_FALSE(scaled.ReadFrame(process, frame, kLWaitForever));
  }
  // The scaling opener then uses its own scalers.
  LVideoSource source(new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 64, 64), {0}));
  EXPECT_FALSE(LQMScaleBi::OpenSource(source, 32, 32, true).Error());
}

TEST(Swscale, SameFormatPassesFramesThrough) {
  auto* scripted = new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 64, 48), {0, 40, 80});
  LVideoSource scaled(
      new LSwscaleSource(LVideoSource(scripted), Format(LPF_B8G8R8A8, 64, 48), false));
  // Each pair is a frame's position and its content number, so both have to come through unaltered
  // and in order.
  EXPECT_EQ(stagetest::ReadAll(scaled), (std::vector<stagetest::Shown>{{0, 0}, {40, 1}, {80, 2}}));
}

}  // namespace

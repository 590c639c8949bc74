/*
 * Runs an alpha-applying processor as a stage over a source that lends out its own picture, and
 * checks both the processed frame and the picture behind it. The stage is first read enabled, then
 * switched off and read again through the same frame object, so the second read shows whether the
 * first left a mark on the source.
 */
#include "llib/media/image_process_simple_source.h"

#include <gtest/gtest.h>

#include "llib/graphics/image_apply_alpha.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::LendingSource;

TEST(ImageProcessSimpleSource, FlattensEachFrameAndLeavesTheLentPicture) {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, 2, 1));
  LPFB8G8R8A8* p = picture.GetPictureRowAs<LPFB8G8R8A8>(0);
  p[0].b = 200, p[0].g = 100, p[0].r = 7, p[0].a = 128;
  p[1].b = 9, p[1].g = 9, p[1].r = 9, p[1].a = 0;
  auto* lending = new LendingSource(std::move(picture));
  auto* stage = new LImgProSimpleSource<LImgProApplyAlpha>(LVideoSource(lending),
                                                           LImgProApplyAlpha(LGuiColorRef()));
  LVideoSource source(stage);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  const LPFB8G8R8A8* out = frame.image.GetPictureRowAs<LPFB8G8R8A8>(0);
  // Each colour is multiplied by alpha and shifted: 200 gives 100, 100 gives 50 and 7 gives 3,
  // while alpha stays 128.
  EXPECT_EQ(out[0].b, (200 * 128) >> 8);
  EXPECT_EQ(out[0].g, (100 * 128) >> 8);
  EXPECT_EQ(out[0].r, (7 * 128) >> 8);
  EXPECT_EQ(out[0].a, 128);
  EXPECT_EQ(out[1].b, 0);
  EXPECT_EQ(out[1].a, 0);
  EXPECT_EQ(lending->GetPicture().GetPictureRowAs<LPFB8G8R8A8>(0)[0].b, 200)
      << "the lent picture is not changed";

  stage->SetEnabled(false);
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[0].b, 200);
  // The stage takes over the frame's position even when disabled, so the second frame moves it to
  // 40.
  EXPECT_EQ(source.GetPosition(), 40);
}

}  // namespace

/*
 * Sends a single pixel of known colour through the effect stage and reads it back, so that each
 * expected value can be worked out by hand. The tests vary the clip type, the effect chain and the
 * output format around that one input. They cover the flattening of still images, an enabled
 * effect with and without read-ahead, and the failures that must end in an error source.
 */
#include "engine/effect_video_source.h"

#include <gtest/gtest.h>

#include "llib/effects/effect_catalogue.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/media/video_stage_test_support.h"
#include "project/clip_image.h"
#include "project/clip_video.h"

namespace {

using stagetest::Format;
using stagetest::ScriptedSource;

// One pixel, half transparent.
LVideoSource HalfTransparent() {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, 1, 1));
  LPFB8G8R8A8& p = *picture.GetPictureRowAs<LPFB8G8R8A8>(0);
  p.b = 200, p.g = 100, p.r = 50, p.a = 128;
  return LVideoSource(new ScriptedSource(picture, 25, {0}));
}

LPFB8G8R8A8 FirstPixel(const LVideoSource& source) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  // Returns a copy, since the frame ends with this call. After a failed read it gives a default
  // pixel, so the caller's checks go on without touching an invalid image.
  return frame.IsValid() ? *frame.image.GetPictureRowAs<LPFB8G8R8A8>(0) : LPFB8G8R8A8();
}

class EffectVideoSource : public testing::Test {
protected:
  const LVideoFormat bgra = Format(LPF_B8G8R8A8, 1, 1, 25);
};

TEST_F(EffectVideoSource, StillImagesAreFlattenedAgainstBlackOtherClipsKeepTheirAlpha) {
  const QMClipImage image;
  const LPFB8G8R8A8 flat =
      FirstPixel(QMEffectVideoSource::OpenSource(HalfTransparent(), image, bgra, false));
  // 200 * 128 is 25600, which shifted by 8 gives 100; green comes to 50 and red to 25. Alpha
  // itself stays at 128.
  EXPECT_EQ(flat.b, (200 * 128) >> 8);
  EXPECT_EQ(flat.g, (100 * 128) >> 8);
  EXPECT_EQ(flat.r, (50 * 128) >> 8);
  EXPECT_EQ(flat.a, 128);
  const QMClipVideo video;
  const LPFB8G8R8A8 kept =
      FirstPixel(QMEffectVideoSource::OpenSource(HalfTransparent(), video, bgra, false));
  EXPECT_EQ(kept.b, 200);
  EXPECT_EQ(kept.a, 128);
}

TEST_F(EffectVideoSource, AnEnabledChainRendersItsEffectsOverTheFittedInput) {
  QMClipVideo video;
  const LVideoFormat yuv = Format(LPF_YUV420P, 4, 2, 25);
  // Without an enabled effect the clip keeps the fitted format.
  LVideoSource plain = QMEffectVideoSource::OpenSource(HalfTransparent(), video, yuv, false);
  EXPECT_EQ(plain.GetFormat().imageFormat.pf, LPF_YUV420P);

  video.GetEffectChain().AddEffectItem(LEffectCreate(3));  // Negative
  ASSERT_TRUE(video.GetEffectChain().IsEnabled());
  // Rendering on a separate thread must give the same pixel as rendering in place: 55, 155 and
  // 205, with alpha untouched.
  for (bool readAhead : {false, true}) {
    LVideoSource negative = QMEffectVideoSource::OpenSource(HalfTransparent(), video, bgra, readAhead);
    ASSERT_FALSE(negative.Error());
    EXPECT_EQ(negative.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
    const LPFB8G8R8A8 p = FirstPixel(negative);
    EXPECT_EQ(p.b, 255 - 200);
    EXPECT_EQ(p.g, 255 - 100);
    EXPECT_EQ(p.r, 255 - 50);
    EXPECT_EQ(p.a, 128);
  }
}

TEST_F(EffectVideoSource, AFailedInputOrFittingGivesAnErrorSource) {
  const QMClipImage image;
  EXPECT_TRUE(QMEffectVideoSource::OpenSource(LVideoSource(), image, bgra, false).Error());
  // The input is good here; it is the fitting to a default, empty format that fails.
  EXPECT_TRUE(
      QMEffectVideoSource::OpenSource(HalfTransparent(), image, LVideoFormat(), false).Error());
}

}  // namespace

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
  return frame.IsValid() ? *frame.image.GetPictureRowAs<LPFB8G8R8A8>(0) : LPFB8G8R8A8();
}

struct PipelineCall {
  int calls = 0;
  LVideoFormat inputFormat;
  int effects = 0;
  bool readAhead = false;
  bool fail = false;
};
PipelineCall gCall;

LVideoSource FakePipeline(const LVideoSource& input, const LEffectChain& chain, const LVideoFormat&,
                          bool readAhead) {
  ++gCall.calls;
  gCall.inputFormat = input.GetFormat();
  gCall.effects = chain.GetSize(true);
  gCall.readAhead = readAhead;
  return gCall.fail ? LVideoSource() : input;
}

class EffectVideoSource : public testing::Test {
protected:
  void TearDown() override { QMSetEffectPipelineOpener(nullptr); }
  const LVideoFormat bgra = Format(LPF_B8G8R8A8, 1, 1, 25);
};

TEST_F(EffectVideoSource, StillImagesAreFlattenedAgainstBlackOtherClipsKeepTheirAlpha) {
  const QMClipImage image;
  const LPFB8G8R8A8 flat =
      FirstPixel(QMEffectVideoSource::OpenSource(HalfTransparent(), image, bgra, false));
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

TEST_F(EffectVideoSource, AnEnabledChainRunsThroughThePipelineOnTheFittedInput) {
  QMClipVideo video;
  video.GetEffectChain().AddEffectItem(LEffectCreate(1));
  ASSERT_TRUE(video.GetEffectChain().IsEnabled());
  const LVideoFormat yuv = Format(LPF_YUV420P, 4, 2, 25);

  // No pipeline yet: the clip plays without its effects.
  LVideoSource plain = QMEffectVideoSource::OpenSource(HalfTransparent(), video, yuv, false);
  ASSERT_FALSE(plain.Error());
  EXPECT_EQ(plain.GetFormat().imageFormat.pf, LPF_YUV420P);

  QMSetEffectPipelineOpener(FakePipeline);
  gCall = PipelineCall();
  EXPECT_FALSE(QMEffectVideoSource::OpenSource(HalfTransparent(), video, yuv, true).Error());
  EXPECT_EQ(gCall.calls, 1);
  EXPECT_EQ(gCall.inputFormat.imageFormat.pf, LPF_YUV420P);
  EXPECT_EQ(gCall.inputFormat.imageFormat.width, 4);
  EXPECT_EQ(gCall.effects, 1);
  EXPECT_TRUE(gCall.readAhead);
  gCall.fail = true;
  EXPECT_TRUE(QMEffectVideoSource::OpenSource(HalfTransparent(), video, yuv, false).Error());

  // A chain without enabled effects never reaches the pipeline.
  gCall = PipelineCall();
  const QMClipVideo bare;
  EXPECT_FALSE(QMEffectVideoSource::OpenSource(HalfTransparent(), bare, yuv, false).Error());
  EXPECT_EQ(gCall.calls, 0);
}

TEST_F(EffectVideoSource, AFailedInputOrFittingGivesAnErrorSource) {
  const QMClipImage image;
  EXPECT_TRUE(QMEffectVideoSource::OpenSource(LVideoSource(), image, bgra, false).Error());
  EXPECT_TRUE(
      QMEffectVideoSource::OpenSource(HalfTransparent(), image, LVideoFormat(), false).Error());
}

}  // namespace

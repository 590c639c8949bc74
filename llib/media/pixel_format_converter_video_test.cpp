#include "llib/media/pixel_format_converter_video.h"

#include <gtest/gtest.h>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

LImageBuffer Pattern(int32_t pf, int w, int h, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, 11);
  return image;
}

bool ReadOne(const LVideoSource& source, LVideoFrame& frame) {
  LProcessInterfaceVoid process;
  return source.ReadFrame(process, frame, kLWaitForever);
}

TEST(ConvertPixelFormat, SourcesConvertDirectlyOrThroughBGRA) {
  // YUYV has no direct converter to RGBA: the result equals YUYV -> BGRA -> RGBA.
  for (auto [from, to] :
       {std::pair{LPF_YUV420P, LPF_B8G8R8A8}, std::pair{LPF_YUYV422, LPF_R8G8B8A8}}) {
    LImageBuffer picture = Pattern(from, 16, 8);
    LVideoSource converted = LQMConvertPixelFormat::OpenSource(
        LVideoSource(new stagetest::ScriptedSource(picture, 25, {80})), pixelformat_t(to));
    EXPECT_EQ(converted.GetFormat().imageFormat.pf, to);
    LVideoFrame frame;
    ASSERT_TRUE(ReadOne(converted, frame));
    EXPECT_EQ(frame.position, 80);
    LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, 16, 8)), expected(LImageFormat(to, 16, 8));
    LConvertPixelFormat(bgra, picture);
    LConvertPixelFormat(expected, bgra);
    EXPECT_EQ(qmtest::PictureBytes(frame.image),
              qmtest::PictureBytes(to == LPF_B8G8R8A8 ? bgra : expected));
  }
}

TEST(ConvertPixelFormat, RowOrderOfTheTargetAndFramesAlreadyConverted) {
  LVideoSource bottomUp(new stagetest::ScriptedSource(Pattern(LPF_B8G8R8, 8, 4, true), 25, {0}));
  EXPECT_FALSE(
      LQMConvertPixelFormat::OpenSource(bottomUp, LPF_YUV420P).GetFormat().imageFormat.bottomUp);
  EXPECT_TRUE(
      LQMConvertPixelFormat::OpenSource(bottomUp, LPF_B8G8R8A8).GetFormat().imageFormat.bottomUp);
  EXPECT_TRUE(LQMConvertPixelFormat::OpenSource(bottomUp, LPF_B8G8R8) == bottomUp);

  // A frame already in the target format is handed on as it is.
  auto* scripted = new stagetest::ScriptedSource(Pattern(LPF_B8G8R8A8, 8, 4), 25, {0});
  LVideoSource claimed(scripted);
  LPixelFormatConverterVideoSource stage(claimed, LPF_B8G8R8A8);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(stage.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(qmtest::PictureBytes(frame.image), qmtest::PictureBytes(scripted->picture));
}

TEST(ConvertPixelFormat, SinksConvertAndPaletteFormatsHaveNoRoute) {
  auto* recording = new stagetest::RecordingSink(Format(LPF_YUV420P, 8, 4));
  LVideoSink sink(recording);
  LVideoSink converting = LQMConvertPixelFormat::OpenSink(LPF_B5G6R5, sink);
  EXPECT_EQ(converting.GetFormat().imageFormat.pf, LPF_B5G6R5);
  LVideoFrame frame;
  stagetest::MakeFrame(frame, converting.GetFormat(), 40, 0);
  ASSERT_TRUE(converting.WriteFrame(frame));
  EXPECT_EQ(recording->last.image.GetPixelFormat(), LPF_YUV420P);
  EXPECT_EQ(recording->last.position, 40);
  // Written frames must have the sink's size.
  stagetest::MakeFrame(frame, stagetest::Format(LPF_B5G6R5, 4, 4), 80, 0);
  EXPECT_FALSE(converting.WriteFrame(frame));
  EXPECT_TRUE(LQMConvertPixelFormat::OpenSink(LPF_YUV420P, sink) == sink);

  EXPECT_EQ(LQMConvertPixelFormat::OpenSink(LPF_I8, sink).GetErrorCode(), 2);
  LVideoSource source(new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 8, 4), {0}));
  EXPECT_EQ(LQMConvertPixelFormat::OpenSource(source, LPF_I4).GetErrorCode(), 2);
}

// Told to pass 4:2:0 pictures, the conversion to B8G8R8A8 hands on a video-range 4:2:0
// picture of its size as it is; any other picture, or any picture once told no more, it
// converts. The message that asks an export's stages for such pictures never reaches it:
// what lies over it may work on the 32-bit pixels.
TEST(ConvertPixelFormat, PlanarPicturesPassOnlyWhenToldAndOfTheStagesSize) {
  const struct {
    const char* name;
    int32_t pf;
    int width;  // the stage's is 16
    bool told;
    bool passes;
  } kCases[] = {
      {"told", LPF_YUV420P, 16, true, true},
      {"not told", LPF_YUV420P, 16, false, false},
      {"full range", LPF_YUVJ420P, 16, true, false},
      {"another size", LPF_YUV420P, 8, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const LImageBuffer picture = Pattern(c.pf, c.width, 8);
    // Declared as the stage's size and pixel format, giving the picture as it is.
    auto* scripted = new stagetest::ScriptedSource(Format(LPF_YUV420P, 16, 8), {0, 40});
    scripted->picture.AllocateNewBuffer(picture.GetFormat());
    LImageBufferCopy(scripted->picture, picture);
    LPixelFormatConverterVideoSource stage(LVideoSource(scripted), LPF_B8G8R8A8);
    stage.SetPassPlanar(c.told);
    bool asked = true;
    EXPECT_FALSE(stage.ControlMessage(kLVideoMsgPassPlanar420, &asked));
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    const bool read = stage.ReadFrame(process, frame, kLWaitForever);
    if (c.passes) {
      ASSERT_TRUE(read);
      EXPECT_EQ(frame.image.GetPixelFormat(), c.pf);
      EXPECT_EQ(qmtest::PictureBytes(frame.image), qmtest::PictureBytes(picture));
      stage.SetPassPlanar(false);
      ASSERT_TRUE(stage.ReadFrame(process, frame, kLWaitForever));
      EXPECT_EQ(frame.image.GetPixelFormat(), LPF_B8G8R8A8);
    } else if (read) {
      EXPECT_EQ(frame.image.GetPixelFormat(), LPF_B8G8R8A8);
    }
  }
}

}  // namespace

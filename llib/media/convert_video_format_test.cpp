/*
 * Tests the single stages and the two fitting functions that combine them. The first test runs
 * them with nothing to change and with error handles. The other two run whole chains, pulling
 * frames from a scripted source or pushing one into a recording sink, and compare the pixel format
 * and size that come out with those asked for.
 */
#include "llib/media/convert_video_format.h"

#include <gtest/gtest.h>

#include <functional>

#include "llib/media/change_aspect.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_limit_fps.h"
#include "llib/media/video_minimum_fps.h"
#include "llib/media/video_resize_canvas.h"
#include "llib/media/video_scale_bi.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// Every opener in the tables is given the format the source or sink already has, 640x480 in
// B8G8R8A8 with the default aspect. A new stage that returns its input when it has no work can be
// covered by adding one line to a table.
TEST(ConvertVideoFormat, AStepThatChangesNothingIsTheInputItselfAndErrorsStayErrors) {
  const LVideoFormat f = Format(LPF_B8G8R8A8, 640, 480);
  LVideoSource source(new stagetest::ScriptedSource(f, {0}));
  LVideoSink sink(new stagetest::RecordingSink(f));
  using Open = std::function<LVideoSource(const LVideoSource&)>;
  const Open sources[] = {
      [](const LVideoSource& s) { return LQMScaleBi::OpenSource(s, 640, 480, false); },
      [](const LVideoSource& s) { return LQMScaleBi::OpenSource(s, 640, 480, true); },
      [](const LVideoSource& s) { return LQMResizeCanvas::OpenSource(s, 640, 480); },
      [](const LVideoSource& s) { return LQMLetterBox::OpenSource(s, 640, 480, false); },
      [](const LVideoSource& s) { return LQMFixAspect::OpenSource(s, LAspectRatio(), false); },
      [](const LVideoSource& s) { return LQMConvertPixelFormat::OpenSource(s, LPF_B8G8R8A8); },
      [](const LVideoSource& s) { return LChangeAspectSource::OpenSource(s, LAspectRatio()); },
      [&](const LVideoSource& s) { return LConvertVideoFormat(s, f, false); },
  };
  for (const Open& open : sources) {
    // The handle that comes back must equal the one passed in; a stage that forwards frames
    // unchanged is not enough.
    EXPECT_TRUE(open(source) == source);
    EXPECT_TRUE(open(LVideoSource()).Error());
  }
  using OpenSink = std::function<LVideoSink(const LVideoSink&)>;
  const OpenSink sinks[] = {
      [](const LVideoSink& s) { return LQMScaleBi::OpenSink(640, 480, s); },
      [](const LVideoSink& s) { return LQMResizeCanvas::OpenSink(640, 480, s); },
      [](const LVideoSink& s) { return LQMLetterBox::OpenSink(640, 480, s); },
      [&](const LVideoSink& s) { return LQMFixAspect::OpenSink(f, s); },
      [](const LVideoSink& s) { return LQMConvertPixelFormat::OpenSink(LPF_B8G8R8A8, s); },
      [&](const LVideoSink& s) { return LConvertVideoFormat(f, s); },
  };
  for (const OpenSink& open : sinks) {
    EXPECT_TRUE(open(sink) == sink);
    EXPECT_TRUE(open(LVideoSink()).Error());
  }
  // The two frame-rate stages are checked for error handles only and are not in the tables of
  // stages that may vanish.
  EXPECT_TRUE(LVideoLimitFps::OpenSource(LVideoSource(), 25).Error());
  EXPECT_TRUE(LVideoMinimumFps::OpenSink(10, LVideoSink()).Error());
}

// The cases combine the stages differently: the first scales between equal shapes, the second and
// third change the aspect in both directions, the fourth keeps the size. In the last, 100x100 fits
// into 64x48 as 48x48, so the canvas has to add 16 columns.
TEST(ConvertVideoFormat, SourcesArriveInTheTargetFormat) {
  struct Case {
    LVideoFormat from, to;
  } cases[] = {
      {Format(LPF_YUV420P, 1920, 1080, 25), Format(LPF_B8G8R8A8, 1280, 720, 25)},
      {Format(LPF_B8G8R8A8, 1920, 1080), Format(LPF_YUV420P, 720, 576, 25, {16, 9})},
      {Format(LPF_YUV420P, 720, 576, 25, {16, 9}), Format(LPF_B8G8R8A8, 640, 480)},
      {Format(LPF_YUYV422, 320, 240, 25, {}, true), Format(LPF_YUV420P, 320, 240)},
      {Format(LPF_B8G8R8, 100, 100, 25, {}, true), Format(LPF_B8G8R8A8, 64, 48)},
  };
  for (const Case& c : cases) {
    LVideoSource fitted = LConvertVideoFormat(
        LVideoSource(new stagetest::ScriptedSource(c.from, {0, 40})), c.to, false);
    const LImageFormat& got = fitted.GetFormat().imageFormat;
    EXPECT_EQ(got.pf, c.to.imageFormat.pf);
    EXPECT_EQ(got.width, c.to.imageFormat.width);
    EXPECT_EQ(got.height, c.to.imageFormat.height);
    // Planar 4:2:0 results have to be top-down; for other pixel formats the row order is left
    // open.
    if (LPixelFormatIsPlanar420(got.pf)) { EXPECT_FALSE(got.bottomUp); }
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    // Both positions must come through unchanged, as fitting does not retime. The same frame
    // object is used for both reads, so the second one also covers delivery into an image that is
    // already filled.
    for (int t : {0, 40}) {
      ASSERT_TRUE(fitted.ReadFrame(process, frame, kLWaitForever));
      EXPECT_EQ(frame.position, t);
      EXPECT_EQ(frame.image.GetPixelFormat(), got.pf);
      EXPECT_EQ(frame.image.GetWidth(), got.width);
      EXPECT_EQ(frame.image.GetHeight(), got.height);
    }
  }
}

TEST(ConvertVideoFormat, SinksAcceptTheInputFormat) {
  // The raw pointer is kept to look at the last frame written. It stays valid because the chain in
  // sink holds the recording sink after the temporary handle is gone.
  auto* recording = new stagetest::RecordingSink(Format(LPF_YUV420P, 720, 576));
  const LVideoFormat input = Format(LPF_B8G8R8A8, 1280, 720);
  LVideoSink sink = LConvertVideoFormat(input, LVideoSink(recording));
  EXPECT_EQ(sink.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
  EXPECT_EQ(sink.GetFormat().imageFormat.width, 1280);
  LVideoFrame frame;
  // The frame is made in the format the chain reports, as a producer would do; the 16:9 picture
  // then has to reach a 5:4 sink at exactly the sink's size.
  stagetest::MakeFrame(frame, sink.GetFormat(), 0, 128);
  ASSERT_TRUE(sink.WriteFrame(frame));
  EXPECT_EQ(recording->last.image.GetPixelFormat(), LPF_YUV420P);
  EXPECT_EQ(recording->last.image.GetWidth(), 720);
  EXPECT_EQ(recording->last.image.GetHeight(), 576);
}

}  // namespace

/*
 * Tests the canvas and letterbox stages by measuring where the picture ends up in the frames they
 * deliver. Scripted sources feed the reading side and recording sinks catch the writing side,
 * while PictureBox finds the edges of the bars. That works only if the picture's bytes differ from
 * the bar value, so the tests use frames with other contents.
 */
#include "llib/media/video_resize_canvas.h"

#include <gtest/gtest.h>

#include "llib/media/video_letterbox.h"
#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// The box of the picture on a canvas: where the bytes are not bars (zero for packed
// frames, luma 16 for planar ones).
LRectangle PictureBox(const LImageBuffer& image) {
  const bool planar = LPixelFormatIsPlanar420(image.GetPixelFormat());
  // For planar frames the luma alone is examined, one byte per pixel; for packed ones the first
  // byte of each pixel stands for the whole pixel.
  const int bytes = planar ? 1 : LPixelFormatBytesPerPixel(image.GetPixelFormat());
  const uint8_t bar = planar ? 16 : 0;
  // The box starts inside out, so the first picture pixel sets all four edges. A frame of nothing
  // but bars returns it unchanged, which matches no expected box.
  LRectangle box(image.GetWidth(), image.GetHeight(), 0, 0);
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetPictureRow(y)[x * bytes] != bar) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// The second frame: every byte of it 1, a picture that differs from the bars.
void ReadSecond(const LVideoSource& source, LVideoFrame& frame) {
  LProcessInterfaceVoid process;
  EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
}

TEST(ResizeCanvas, PicturesSitCentredBetweenBarsOrCropped) {
  // For 640 x 480 on 720 x 576 the spare 80 columns and 96 rows are split evenly: 40 on the left
  // and 48 on top, so the picture ends at 680 and 528. The 5 x 5 case has an odd remainder, and
  // the extra bar goes to the left and top.
  struct Case {
    int32_t pf;
    int sw, sh, w, h;
    LRectangle box;
  } cases[] = {
      {LPF_B8G8R8A8, 640, 480, 720, 576, {40, 48, 680, 528}},
      {LPF_YUV420P, 640, 480, 720, 576, {40, 48, 680, 528}},
      {LPF_B8G8R8, 720, 576, 640, 480, {0, 0, 640, 480}},  // cropped
      {LPF_B5G6R5, 5, 5, 8, 8, {2, 2, 7, 7}},
  };
  for (const Case& c : cases) {
    // The handle made on the next line takes over the scripted source, so the test does not delete
    // it.
    auto* scripted = new stagetest::ScriptedSource(Format(c.pf, c.sw, c.sh), {0, 40});
    LVideoSource canvas = LQMResizeCanvas::OpenSource(LVideoSource(scripted), c.w, c.h);
    EXPECT_EQ(canvas.GetFormat().imageFormat.pf, c.pf);
    LVideoFrame frame;
    ReadSecond(canvas, frame);
    // The stage must pass on the time of the second scripted frame, both in the frame and as its
    // own position.
    EXPECT_EQ(frame.position, 40);
    EXPECT_EQ(canvas.GetPosition(), 40);
    EXPECT_EQ(frame.image.GetWidth(), c.w);
    EXPECT_EQ(PictureBox(frame.image), c.box) << c.pf << " " << c.sw << "x" << c.sh;
  }
}

TEST(ResizeCanvas, LetterboxingKeepsTheProportions) {
  auto* scripted = new stagetest::ScriptedSource(Format(LPF_B8G8R8A8, 1920, 1080), {0, 40});
  // The picture's height is 720 x 1080 / 1920 = 405. Halves are truncated first, so it starts at
  // row 288 - 202 = 86 and ends at 491.
  LVideoSource boxed = LQMLetterBox::OpenSource(LVideoSource(scripted), 720, 576, false);
  EXPECT_EQ(boxed.GetFormat().imageFormat.width, 720);
  EXPECT_EQ(boxed.GetFormat().imageFormat.height, 576);
  LVideoFrame frame;
  ReadSecond(boxed, frame);
  // A 720 x 405 picture from row 86: 86 rows of bars above, 85 below.
  EXPECT_EQ(PictureBox(frame.image), LRectangle(0, 86, 720, 491));
}

TEST(ResizeCanvas, SinksPlaceWhatTheyAcceptOnTheSinksFrame) {
  auto* recording = new stagetest::RecordingSink(Format(LPF_B8G8R8A8, 720, 576));
  LVideoSink sink = LQMResizeCanvas::OpenSink(640, 480, LVideoSink(recording));
  LVideoFrame frame;
  // The frame is made in the size the stage accepts, 640 x 480, not in that of the recording sink
  // behind it.
  stagetest::MakeFrame(frame, sink.GetFormat(), 0, 7);
  ASSERT_TRUE(sink.WriteFrame(frame));
  EXPECT_EQ(PictureBox(recording->last.image), LRectangle(40, 48, 680, 528));

  auto* letterboxed = new stagetest::RecordingSink(Format(LPF_YUV420P, 720, 576));
  LVideoSink boxing = LQMLetterBox::OpenSink(1920, 1080, LVideoSink(letterboxed));
  EXPECT_EQ(boxing.GetFormat().imageFormat.width, 1920);
  // The fill of 200 keeps the luma apart from the bars' 16.
  stagetest::MakeFrame(frame, boxing.GetFormat(), 0, 200);
  ASSERT_TRUE(boxing.WriteFrame(frame));
  EXPECT_EQ(PictureBox(letterboxed->last.image), LRectangle(0, 86, 720, 491));

  // A YUYV sink gets its frames through BGRA.
  auto* yuyv = new stagetest::RecordingSink(Format(LPF_YUYV422, 8, 8));
  LVideoSink converted = LQMResizeCanvas::OpenSink(4, 4, LVideoSink(yuyv));
  EXPECT_EQ(converted.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
  stagetest::MakeFrame(frame, converted.GetFormat(), 0, 255);
  ASSERT_TRUE(converted.WriteFrame(frame));
  EXPECT_EQ(yuyv->last.image.GetPixelFormat(), LPF_YUYV422);
}

}  // namespace

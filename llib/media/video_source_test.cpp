/*
 * Checks the shared handles for sources and sinks, the pass-through stages built on them, and the
 * small format, position text and clock helpers. Small fake sources and sinks stand at the end of
 * each chain. The tests often keep a raw pointer to a fake next to the handle that owns it, to
 * make it fail or to read its counters, so that pointer is good only while some handle still holds
 * the object.
 */
#include "llib/media/video_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/gen/tick_count.h"
#include "llib/media/video_position_text.h"
#include "llib/media/video_sink.h"
#include "llib/unix/process_interface_void.h"

namespace {

LImageFormat Bgra(int w, int h) { return LImageFormat(LPF_B8G8R8A8, w, h); }

// Frames of one colour that counts up, one per 40 ms.
class CountingSource : public LVideoSourceBase {
public:
  // The length follows from the frame count: 3 frames cover 120 ms, at positions 0, 40 and 80.
  explicit CountingSource(int frames) {
    format = LVideoFormat(Bgra(4, 3), 25.0, LAspectRatio(4, 3));
    length = frames * 40;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    if (IsEnd()) return false;
    frame.SetFrame(format.imageFormat, position);
    // Each byte holds the frame's index, so the frame at 40 ms is filled with 1.
    std::memset(frame.image.GetData(), position / 40, frame.image.GetFormat().CalculateBufferSize());
    // The position moves on to the next frame, so after a read GetPosition is 40 ms past the frame
    // just delivered.
    position += 40;
    return true;
  }
  // Takes any target without clamping; one at or past the length makes the next read fail.
  bool Seek(int target) override {
    position = target;
    return true;
  }
  bool IsEnd() override { return position >= length; }
  // Accepts a single message id, so a true result shows that the message got as far as this
  // source.
  bool ControlMessage(int id, void*) override { return id == kLVideoMsgReturnDecoder; }
  // Opens the protected SetError to the tests, which also invalidates the format.
  void Fail(unsigned char code) { SetError(code); }
};

// No call may crash or report success on a default handle. The format it shows is the invalid one:
// no pixel format, no size, 30 frames per second.
TEST(VideoSource, EmptyHandleFailsQuietly) {
  LVideoSource source;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_FALSE(source.ReadFrame(process, frame, 5000));
  EXPECT_FALSE(source.Seek(0));
  EXPECT_TRUE(source.IsEnd());
  EXPECT_TRUE(source.Error());
  EXPECT_EQ(source.GetErrorCode(), kLVideoErrorNoSource);
  EXPECT_EQ(source.GetFormat().imageFormat.pf, LPF_NONE);
  EXPECT_EQ(source.GetFormat().imageFormat.width, 0);
  EXPECT_EQ(source.GetFormat().frameRate, 30.0);
  EXPECT_TRUE(source.GetFormat().aspectRatio == LAspectRatio(0, 0));
  LSyncClockBase clock;
  EXPECT_FALSE(source.StartCapture(clock));
  EXPECT_FALSE(source.StopCapture());
  EXPECT_FALSE(source.ControlMessage(kLVideoMsgReadBackwards, nullptr));
  EXPECT_EQ(source.GetPosition(), 0);
  EXPECT_EQ(source.GetLength(), 0);
  // A null implementation must end up in the same state as the default handle.
  LVideoSource null(nullptr);
  EXPECT_EQ(null.GetErrorCode(), kLVideoErrorNoSource);
}

TEST(VideoSource, CloseLeavesAFreshErrorSource) {
  LVideoSource source(new CountingSource(3));
  LVideoSourceBase* first = source.Get();
  LVideoSource kept(source);
  source.Close();
  EXPECT_EQ(source.GetErrorCode(), kLVideoErrorNoSource);
  // The one reference left belongs to the second handle, so Close gave up its own without
  // destroying the shared object.
  EXPECT_EQ(first->GetRefCount(), 1u);
  LVideoSourceBase* errorObject = source.Get();
  source.Close();  // closing twice is harmless, and gives a new error object
  EXPECT_EQ(source.GetErrorCode(), kLVideoErrorNoSource);
  EXPECT_EQ(errorObject == source.Get(), false);
  // By now this handle is the sole owner. An assignment to itself that released first would
  // destroy the source; the length of 3 * 40 = 120 shows that it lives on.
  LVideoSource& same = kept;
  kept = same;
  EXPECT_EQ(kept.GetLength(), 120);
}

// Plays two frames to the end, then rewinds, and fails the source only after that, so the refusals
// that follow come from the error and not from the end of the stream.
TEST(VideoSource, HandleReadsAndRefusesAfterAFailure) {
  auto* impl = new CountingSource(2);
  LVideoSource source(impl);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  EXPECT_EQ(frame.image.GetData()[0], 0);
  ASSERT_TRUE(source.ReadFrame(process, frame, 100));
  EXPECT_EQ(frame.position, 40);
  EXPECT_TRUE(source.IsEnd());
  EXPECT_FALSE(source.ReadFrame(process, frame, 100));
  EXPECT_TRUE(source.Seek(0));
  EXPECT_TRUE(source.ControlMessage(kLVideoMsgReturnDecoder, nullptr));

  // Once failed the source keeps its code and the format shows it.
  impl->Fail(7);
  EXPECT_EQ(source.GetErrorCode(), 7);
  EXPECT_EQ(source.GetFormat().imageFormat.pf, LPF_NONE);
  EXPECT_EQ(source.GetFormat().frameRate, 30.0);
  // The refusals come from the handle, which looks at Error first: the fake's own Seek would
  // return true, and its own IsEnd false at position 0.
  EXPECT_FALSE(source.ReadFrame(process, frame, 100));
  EXPECT_FALSE(source.Seek(0));
  EXPECT_TRUE(source.IsEnd());
}

// A source that says it read but hands back no picture.
class EmptyPictureSource : public CountingSource {
public:
  EmptyPictureSource() : CountingSource(5) {}
  // Reports success with a destroyed image, which the handle has to turn into a failed read.
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    frame.image.Destroy();
    return true;
  }
};

TEST(VideoSource, AReadWithoutAPictureIsAFailedRead) {
  LVideoSource source(new EmptyPictureSource);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_FALSE(source.ReadFrame(process, frame, 100));
}

// A stage that adds nothing: the defaults of every stage.
class PassStage : public LVideoProcessSourceBase {
public:
  using LVideoProcessSourceBase::LVideoProcessSourceBase;
  void Fail(unsigned char code) { SetError(code); }
};

// Follows one stage over one input: format and length are taken at construction, while reads,
// seeks, messages and errors go through to the input each time.
TEST(VideoSource, StagesStartWithTheirInputAndFailWithIt) {
  auto* impl = new CountingSource(3);
  LVideoSource input(impl);
  auto* stageImpl = new PassStage(input);
  LVideoSource stage(stageImpl);
  EXPECT_EQ(stage.GetLength(), 120);
  EXPECT_EQ(stage.GetFormat().imageFormat.width, 4);
  // Ratios compare by value: 8:6 equals the source's 4:3.
  EXPECT_TRUE(stage.GetFormat().aspectRatio == LAspectRatio(8, 6));
  EXPECT_EQ(stage.GetPosition(), 0);

  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(stage.ReadFrame(process, frame, 100));
  ASSERT_TRUE(stage.ReadFrame(process, frame, 100));
  EXPECT_EQ(frame.position, 40);
  EXPECT_EQ(stage.GetPosition(), 80);  // the input's position after the read
  EXPECT_TRUE(stage.Seek(40));
  // The stage's input and this handle share one implementation, so a seek on the stage shows here.
  EXPECT_EQ(input.GetPosition(), 40);
  EXPECT_TRUE(stage.ControlMessage(kLVideoMsgReturnDecoder, nullptr));
  LSyncClockBase clock;
  EXPECT_TRUE(stage.StartCapture(clock));

  // Releasing the last handle of the stage tears down the input too.
  input.Close();
  // The stage's own input handle holds this last reference, which is what keeps the raw pointer
  // usable below.
  EXPECT_EQ(impl->GetRefCount(), 1u);

  impl->Fail(4);
  EXPECT_TRUE(stage.Error());
  EXPECT_EQ(stage.GetErrorCode(), 4);
  EXPECT_FALSE(stage.ReadFrame(process, frame, 100));
  // The position is 40 of 120 ms, so the end is reported because of the error alone.
  EXPECT_TRUE(stage.IsEnd());

  // A stage's own failure is its code, whatever its input says.
  LVideoSource working(new CountingSource(3));
  auto* own = new PassStage(working);
  LVideoSource failing(own);
  own->Fail(9);
  EXPECT_TRUE(failing.Error());
  EXPECT_EQ(failing.GetErrorCode(), 9);
  // The input still works and would accept the seek; the stage's own error is enough to refuse it.
  EXPECT_FALSE(failing.Seek(0));
}

TEST(VideoSource, StageOverAnEmptyHandleIsInError) {
  LVideoSource empty;
  LVideoSource stage(new PassStage(empty));
  EXPECT_TRUE(stage.Error());
  EXPECT_EQ(stage.GetErrorCode(), kLVideoErrorNoSource);
  EXPECT_EQ(stage.GetFormat().imageFormat.pf, LPF_NONE);
}

class StoreSink : public LVideoSinkBase {
public:
  StoreSink() { format = LVideoFormat(Bgra(4, 3), 25.0); }
  bool WriteFrame(const LVideoFrame& frame) override {
    if (!frame.IsValid()) return false;
    ++written;
    // The position is the end of the frame just written: a frame at 80 ms leaves 120.
    position = frame.position + 40;
    return true;
  }
  // Sets the code alone and leaves the format as it was.
  void Fail() { errorCode = 5; }
  int written = 0;
};

class PassSink : public LVideoProcessSinkBase {
public:
  using LVideoProcessSinkBase::LVideoProcessSinkBase;
};

// The frame offered is a valid one, so the refusal is due to the handle's error sink, both before
// and after Close.
TEST(VideoSink, EmptyHandleRefusesEveryFrame) {
  LVideoSink sink;
  EXPECT_EQ(sink.GetErrorCode(), kLVideoErrorSink);
  EXPECT_TRUE(sink.Error());
  LVideoFrame frame;
  frame.SetFrame(Bgra(2, 2), 0);
  EXPECT_FALSE(sink.WriteFrame(frame));
  sink.Close();
  EXPECT_EQ(sink.GetErrorCode(), kLVideoErrorSink);
  EXPECT_EQ(sink.GetFormat().imageFormat.pf, LPF_NONE);
}

TEST(VideoSink, StagesWriteOnAndFailWithTheInnerSink) {
  auto* impl = new StoreSink;
  LVideoSink inner(impl);
  LVideoSink stage(new PassSink(inner));
  EXPECT_EQ(stage.GetFormat().imageFormat.width, 4);
  LVideoFrame frame;
  frame.SetFrame(Bgra(4, 3), 80);
  EXPECT_TRUE(stage.WriteFrame(frame));
  EXPECT_EQ(stage.GetPosition(), 120);
  EXPECT_EQ(impl->written, 1);
  impl->Fail();
  EXPECT_TRUE(stage.Error());
  EXPECT_EQ(stage.GetErrorCode(), 5);
  EXPECT_FALSE(stage.WriteFrame(frame));
  // The count stays at 1: the frame was stopped before it reached the inner sink, whose WriteFrame
  // does not look at its error code and would have counted it.
  EXPECT_EQ(impl->written, 1);
}

// The ratio is left out when either part is 0, as with 0:9, and the rate is rounded to two
// decimals, so 23.976 reads 23.98.
TEST(VideoFormat, Texts) {
  struct Case {
    int pf;
    double rate;
    LAspectRatio aspect;
    const char* text;
  } cases[] = {
      {LPF_YUV420P, 29.97, LAspectRatio(16, 9), "1920 x 1080 [16:9], 29.97 fps, IYUV"},
      {LPF_I4, 29.97, LAspectRatio(16, 9), "1920 x 1080 [16:9], 29.97 fps, Unsupported"},
      {LPF_YUVJ420P, 25, LAspectRatio(), "1920 x 1080, 25.00 fps, Unsupported"},
      {LPF_B8G8R8A8, 23.976, LAspectRatio(0, 9), "1920 x 1080, 23.98 fps, RGB"},
      {LPF_R8G8B8A8, 60, LAspectRatio(4, 3), "1920 x 1080 [4:3], 60.00 fps, RGB"},
      {LPF_YUYV422, 50, LAspectRatio(), "1920 x 1080, 50.00 fps, YUV"},
  };
  for (const Case& c : cases) {
    char text[260];
    LVideoFormat format(LImageFormat(c.pf, 1920, 1080), c.rate, c.aspect);
    EXPECT_STREQ(format.GetAsString(text), c.text);
  }
  LVideoFormat none;
  char text[260];
  EXPECT_STREQ(none.GetAsString(text), "0 x 0, 30.00 fps, Unsupported");
  LVideoFormat set(LImageFormat(LPF_B8G8R8, 8, 8), 12.5, LAspectRatio(1, 1));
  set.Invalidate();
  EXPECT_EQ(set.imageFormat.pf, LPF_NONE);
  EXPECT_EQ(set.imageFormat.stride, 0u);
  EXPECT_EQ(set.frameRate, 30.0);
  EXPECT_EQ(set.aspectRatio.num, 0);
}

TEST(VideoPositionText, PreciseAndTenths) {
  char text[260];
  // 3723999 ms is 3600000 + 120000 + 3000 + 999, that is 1 h, 2 min, 3 s and 999 ms. Tenths are
  // cut, not rounded, or the next line would give 1:02:04.0.
  EXPECT_STREQ(LVideoPositionToText(3723999, text, true), "1:02:03.999");
  EXPECT_STREQ(LVideoPositionToText(3723999, text, false), "1:02:03.9");
  EXPECT_STREQ(LVideoPositionToText(-1500, text, false), "-0:00:01.5");
}

TEST(SyncClock, TimeFollowsTheStartAcrossAWrap) {
  LSyncClockBase clock;
  int now = clock.GetTime();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 60000);
  // A start just before the 32-bit tick count wrapped still gives the time since.
  clock.start = LGetTickCountMS() - 5000u;
  EXPECT_GE(clock.GetTime(), 5000);
  // The upper bounds leave a minute for a slow machine.
  EXPECT_LT(clock.GetTime(), 65000);
  // A start 3 s ahead must give a negative time, about -3000, and not a huge positive one; the
  // bound allows a second to pass before the reading.
  clock.start = LGetTickCountMS() + 3000u;
  EXPECT_LE(clock.GetTime(), -2000);
  LSyncClockBase copy(clock);
  EXPECT_EQ(copy.start, clock.start);
  copy.Restart();
  EXPECT_LT(copy.GetTime(), 60000);
  EXPECT_GE(copy.GetTime(), 0);
}

}  // namespace

// The pump thread: what it refuses to start, and what reaches its receiver on the main
// thread while a source plays into a sink.
#include "llib/media/video_source_to_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "llib/media/video_stage_test_support.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

using stagetest::Format;

// Keeps what it is told in plain fields, as its calls and the test's checks are expected on the
// same thread. Once a time or end call arrives on another thread, onMain stays false.
class Receiver : public LVideoNotify {
public:
  void vpntfTime(int position, intptr_t id) override {
    onMain = onMain && LIsMainThread();
    times.push_back(position);
    ids.push_back(id);
  }
  void vpntfEndOfStream(intptr_t id) override {
    onMain = onMain && LIsMainThread();
    ended = true;
    ids.push_back(id);
  }
  void vpntfSinkError(intptr_t) override { sinkError = true; }
  std::vector<int> times;
  std::vector<intptr_t> ids;
  bool ended = false;
  bool sinkError = false;
  bool onMain = true;
};

// Starts paused, so the formats are compared but no thread runs and no frame moves. One pump
// serves all the cases, with a Stop after each.
TEST(VideoPump, RefusesASinkOfAnotherSizeOrPixelFormat) {
  LVideoSourceToSink pump;
  const LVideoFormat pal = Format(LPF_YUV420P, 720, 576);
  struct Case {
    LVideoFormat sink;
    bool starts;
  } const kCases[] = {
      {Format(LPF_YUV420P, 720, 480), false},
      {Format(LPF_B8G8R8A8, 720, 576), false},
      {Format(LPF_YUV420P, 720, 576, 50), true},  // the rate is not compared
  };
  for (const Case& c : kCases) {
    LVideoSource source(new stagetest::ScriptedSource(pal, {0}));
    LVideoSink sink(new stagetest::RecordingSink(c.sink));
    EXPECT_EQ(pump.Start(source, sink, true), c.starts);
    pump.Stop();
  }
}

TEST(VideoPump, TellsTheReceiverOnTheMainThreadUntilTheEnd) {
  TestMainLoop loop;
  Receiver receiver;
  LVideoSourceToSink pump;
  pump.receiver = &receiver;
  pump.id = 7;
  const LVideoFormat format = Format(LPF_YUV420P, 32, 16);
  LVideoSource source(new stagetest::ScriptedSource(format, stagetest::AtRate(25, 20)));
  auto* recording = new stagetest::RecordingSink(format);
  LVideoSink sink(recording);
  ASSERT_TRUE(pump.Start(source, sink, false));
  // The calls arrive through the main queue, so the test has to run the loop while it waits.
  ASSERT_TRUE(loop.RunUntil([&] { return receiver.ended; }));
  pump.Stop();
  EXPECT_TRUE(receiver.onMain);
  // The local sink handle still owns the recorder after Stop has closed the pump's own handles.
  EXPECT_EQ(recording->shown.size(), 20u);
  ASSERT_FALSE(receiver.times.empty());
  // Twenty frames at 25 per second lie 40 ms apart, so the last is at 19 * 40 = 760. Only the last
  // time is certain: earlier ones can merge when the worker gets ahead of the main thread.
  EXPECT_EQ(receiver.times.back(), 760);
  for (intptr_t id : receiver.ids) EXPECT_EQ(id, 7);
  EXPECT_FALSE(receiver.sinkError);
}

TEST(VideoPump, ARefusedFrameEndsThePumpWithASinkError) {
  TestMainLoop loop;
  Receiver receiver;
  LVideoSourceToSink pump;
  pump.receiver = &receiver;
  const LVideoFormat format = Format(LPF_YUV420P, 32, 16);
  class Refusing : public stagetest::RecordingSink {
  public:
    using RecordingSink::RecordingSink;
    // Refuses the very first frame, with 19 still to come.
    bool WriteFrame(const LVideoFrame&) override { return false; }
  };
  LVideoSource source(new stagetest::ScriptedSource(format, stagetest::AtRate(25, 20)));
  LVideoSink sink(new Refusing(format));
  ASSERT_TRUE(pump.Start(source, sink, false));
  ASSERT_TRUE(loop.RunUntil([&] { return receiver.sinkError; }));
  // The loop returns right after raising the sink error, before it asks the source about its end.
  EXPECT_FALSE(receiver.ended);
}

}  // namespace

// The conversion loop over scripted sources and recording sinks: interleaving, silence,
// the end rules, and failures that must not pass as a finished export.
#include "llib/media/video_conversion_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/sound_test_support.h"
#include "llib/media/video_stage_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

using stagetest::AtRate;
using stagetest::RecordingSink;
using stagetest::ScriptedSource;

const LVideoFormat kFormat = stagetest::Format(LPF_YUV420P, 16, 16);
constexpr int kRate = 8000;

struct Job {
  LVSPSourceToSink2 job;
  ScriptedSource* video = nullptr;
  RecordingSink* videoSink = nullptr;
  soundtest::VectorSink* soundSink = nullptr;
  LVideoSink videoSinkHandle;  // kept to look at what was written
  LSoundSink soundSinkHandle;
};

// frames at 25 fps with length ms, and sound of soundFrames frames of value 1000 (none
// when negative).
Job MakeJob(int frames, int length, int soundFrames) {
  Job j;
  j.video = new ScriptedSource(kFormat, AtRate(25, frames));
  j.video->SetLength(length);
  j.job.videoSource = LVideoSource(j.video);
  j.videoSink = new RecordingSink(kFormat);
  j.videoSinkHandle = LVideoSink(j.videoSink);
  j.job.videoSink = j.videoSinkHandle;
  if (soundFrames >= 0) {
    j.job.soundSource = LSoundSource(new soundtest::VectorSource(kRate, 1, 1000, std::vector<int>(soundFrames, 1000)));
    j.soundSink = new soundtest::VectorSink(kRate, 1);
    j.soundSinkHandle = LSoundSink(j.soundSink);
    j.job.soundSink = j.soundSinkHandle;
  }
  return j;
}

TEST(ConversionLoop, VideoOnlyWritesEveryFrameAndClosesTheHandles) {
  Job j = MakeJob(10, 400, -1);
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, j.job), kLProcessCompleted);
  ASSERT_EQ(j.videoSink->shown.size(), 10u);
  EXPECT_EQ(j.job.lastWrittenPosition, 360);
  EXPECT_FALSE(j.job.framesSkipped);
  EXPECT_TRUE(j.job.videoSource.Error());
  EXPECT_TRUE(j.job.videoSink.Error());
}

TEST(ConversionLoop, SoundKeepsUpWithThePicturesAndEndsWithThem) {
  // {sound frames, expected sound}: as long as the video, longer (cut at the end), shorter
  // (padded with silence).
  const int kCases[][2] = {{16000, 16000}, {40000, 16000}, {4000, 16000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c[0]);
    Job j = MakeJob(50, 2000, c[0]);
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, j.job), kLProcessCompleted);
    const std::vector<int> written = j.soundSink->Written();
    // Within one frame (40 ms) of the pictures' 2 s.
    EXPECT_NEAR(double(written.size()), c[1], kRate / 25);
    const size_t real = std::min<size_t>(size_t(c[0]), written.size());
    EXPECT_EQ(std::count(written.begin(), written.begin() + long(real), 1000), long(real));
    EXPECT_EQ(std::count(written.begin() + long(real), written.end(), 0), long(written.size() - real));
    // Never more than half a second of sound in one write run ahead of the pictures.
    for (int w : j.soundSink->writes) EXPECT_LE(w, 8192);
  }
}

TEST(ConversionLoop, FramesAtOrPastTheLengthEndWithTheSoundWritten) {
  // {frames, length}: the last frame at the length, or past it.
  const int kCases[][2] = {{26, 1000}, {27, 1000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c[0]);
    Job j = MakeJob(c[0], c[1], kRate);
    j.job.waitForFrames = true;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, j.job), kLProcessCompleted);
    EXPECT_EQ(j.videoSink->shown.size(), size_t(c[0]));
    EXPECT_EQ(j.soundSink->Written().size(), size_t(kRate));
  }
}

// A sequence's last pictures come a millisecond before its end and one after it: an export
// asks for its length's frames only, and still gets the whole sound.
TEST(ConversionLoop, EndingAtTheLengthWritesOnlyTheFramesBeforeIt) {
  const std::vector<std::vector<int>> kTails = {{}, {999}, {999, 1001}, {1000}, {1040}};
  for (const std::vector<int>& tail : kTails) {
    SCOPED_TRACE(tail.size() > 0 ? tail[0] : 0);
    Job j = MakeJob(25, 1000, kRate);
    std::vector<int> times = AtRate(25, 25);
    times.insert(times.end(), tail.begin(), tail.end());
    j.video = new ScriptedSource(kFormat, times);
    j.video->SetLength(1000);
    j.job.videoSource = LVideoSource(j.video);
    j.job.waitForFrames = true;
    j.job.endAtLength = true;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, j.job), kLProcessCompleted);
    EXPECT_EQ(j.videoSink->shown.size(), 25u);
    EXPECT_EQ(j.soundSink->Written().size(), size_t(kRate));
  }
}

// A still picture changes nothing for a while, so its source gives few frames: the one a
// millisecond before the end, or at the end, fills the last slot, and the file lasts to the
// length. A frame past the length shows what comes after it and is not written.
TEST(ConversionLoop, TheLastPictureBeforeTheLengthFillsTheLastSlot) {
  const struct {
    std::vector<int> times;
    std::vector<int> written;
  } kCases[] = {
      {{0, 400, 999}, {0, 400, 960}},      {{0, 400, 999, 1001}, {0, 400, 960}},
      {{0, 400, 960, 999}, {0, 400, 960}}, {{0, 400, 1000}, {0, 400, 960}},
      {{0, 400, 1001}, {0, 400}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.times.back());
    Job j = MakeJob(0, 1000, -1);
    j.video = new ScriptedSource(kFormat, c.times);
    j.video->SetLength(1000);
    j.job.videoSource = LVideoSource(j.video);
    j.job.waitForFrames = true;
    j.job.endAtLength = true;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, j.job), kLProcessCompleted);
    std::vector<int> written;
    for (const auto& shown : j.videoSink->shown) written.push_back(shown.position);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(j.job.framesWritten, int(c.written.size()));
  }
}

// At 30 fps the fixed-rate stage cuts each frame's time down to the millisecond (966 for
// 966.7) and the end rule rounds the last slot's (967): the same slot, written once, so
// that no frame lasts a millisecond (a GIF shows one of no hundredths for a tenth).
TEST(ConversionLoop, TheLastSlotIsWrittenOnceWhateverItsMillisecond) {
  const LVideoFormat format = stagetest::Format(LPF_YUV420P, 16, 16, 30);
  for (const int tail : {999, 1000}) {
    SCOPED_TRACE(tail);
    std::vector<int> times;
    for (int n = 0; n < 30; ++n) times.push_back(n * 1000 / 30);
    times.push_back(tail);
    Job j = MakeJob(0, 1000, -1);
    j.video = new ScriptedSource(format, times);
    j.video->SetLength(1000);
    j.job.videoSource = LVideoSource(j.video);
    j.job.waitForFrames = true;
    j.job.endAtLength = true;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, j.job), kLProcessCompleted);
    ASSERT_EQ(j.videoSink->shown.size(), 30u);
    EXPECT_EQ(j.videoSink->shown.back().position, 966);
  }
}

class StalledSource : public LVideoSourceBase {
public:
  StalledSource() { format = kFormat; }
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override {
    ++reads;
    return false;
  }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }
  int reads = 0;
};

TEST(ConversionLoop, ASourceThatStallsEndsAfter300TimeOuts) {
  LVSPSourceToSink2 job;
  auto* stalled = new StalledSource;
  job.videoSource = LVideoSource(stalled);
  LVideoSource keep = job.videoSource;
  job.videoSink = LVideoSink(new RecordingSink(kFormat));
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
  EXPECT_EQ(stalled->reads, 300);

  // Waiting for frames, a failed read that is not the end is a failure.
  LVSPSourceToSink2 waiting;
  waiting.videoSource = LVideoSource(new StalledSource);
  waiting.videoSink = LVideoSink(new RecordingSink(kFormat));
  waiting.waitForFrames = true;
  EXPECT_EQ(Process(process, waiting), kLProcessFailed);
}

TEST(ConversionLoop, ARepeatedPositionIsWrittenOnceAndFlagged) {
  LVSPSourceToSink2 job;
  job.videoSource = LVideoSource(new ScriptedSource(kFormat, {0, 40, 40, 80, 20, 120}));
  auto* sink = new RecordingSink(kFormat);
  LVideoSink keep(sink);
  job.videoSink = keep;
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
  std::vector<int> positions;
  for (const auto& s : sink->shown) positions.push_back(s.position);
  EXPECT_EQ(positions, (std::vector<int>{0, 40, 80, 120}));
  EXPECT_TRUE(job.framesSkipped);
}

// Records the progress the loop reports.
class ProgressRecorder : public LProcessInterfaceVoid {
public:
  void SetProgress(double fraction) override { last = fraction; }
  double last = -1;
};

TEST(ConversionLoop, AnEndPositionStopsThereAndTheProgressRunsAgainstIt) {
  Job j = MakeJob(1500, 60000, 60 * kRate);
  j.job.endPosition = 10000;
  ProgressRecorder process;
  EXPECT_EQ(Process(process, j.job), kLProcessCompleted);
  EXPECT_EQ(j.job.lastWrittenPosition, 10000);
  EXPECT_EQ(j.videoSink->shown.size(), 251u);
  EXPECT_NEAR(double(j.soundSink->GetFramesWritten()), 10 * kRate, kRate / 25);
  EXPECT_EQ(process.last, 1.0);
}

// A sink that takes its time over each picture, as an encoder does.
class SlowSink : public RecordingSink {
public:
  using RecordingSink::RecordingSink;
  bool WriteFrame(const LVideoFrame& frame) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return RecordingSink::WriteFrame(frame);
  }
};

class ReportRecorder : public LProcessInterfaceVoid {
public:
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  void SetStatus(const char* text, int line) override {
    if (line == 1 && text[0] != 0) positions.push_back(text);
  }
  std::vector<double> progress;
  std::vector<std::string> positions;
};

// The progress and the position line reach the job's interface along the way, at most ten
// times a second, whatever the wall clock's millisecond count cut to 32 bits reads.
TEST(ConversionLoop, TheProgressAndThePositionAreReportedWhileItRuns) {
  Job j = MakeJob(60, 2400, -1);
  j.job.videoSink = LVideoSink(new SlowSink(kFormat));
  ReportRecorder process;
  EXPECT_EQ(Process(process, j.job), kLProcessCompleted);
  const auto between = std::count_if(process.progress.begin(), process.progress.end(),
                                     [](double p) { return p > 0 && p < 1; });
  EXPECT_GE(between, 1) << "60 pictures of 5 ms each";
  EXPECT_TRUE(std::is_sorted(process.progress.begin(), process.progress.end()));
  ASSERT_FALSE(process.progress.empty());
  EXPECT_EQ(process.progress.back(), 1.0);
  ASSERT_GE(process.positions.size(), 2u);
  EXPECT_EQ(process.positions.front(), "Video position:  00:00:00.000");
  EXPECT_NE(process.positions.back(), process.positions.front());
}

// A process that is asked to stop once the video has ended, while the sound still comes.
class StopAtVideoEnd : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return stop; }
  int ProcessWait(unsigned) override { return stop ? kLWaitStopRequested : kLWaitTimeout; }
  bool stop = false;
};

class EndingSource : public ScriptedSource {
public:
  EndingSource(StopAtVideoEnd& p) : ScriptedSource(kFormat, AtRate(25, 5)), process(p) {}
  bool IsEnd() override { return process.stop = ScriptedSource::IsEnd(); }
  StopAtVideoEnd& process;
};

TEST(ConversionLoop, AStopDuringTheFinalSoundCopyStillCompletes) {
  StopAtVideoEnd process;
  LVSPSourceToSink2 job;
  job.videoSource = LVideoSource(new EndingSource(process));
  job.videoSink = LVideoSink(new RecordingSink(kFormat));
  // A streaming sound that has nothing yet: the end phase waits for it.
  job.soundSource = LSoundSource(new soundtest::VectorSource(kRate, 1, 1000, {}, true));
  job.soundSink = LSoundSink(new soundtest::VectorSink(kRate, 1));
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
}

class FinishFails : public RecordingSink {
public:
  FinishFails() : RecordingSink(kFormat) {}
  bool Finish() override { return false; }
};

TEST(ConversionLoop, AWriterThatFailsOnTheWayOrAtTheEndFailsTheJob) {
  LProcessInterfaceVoid process;
  {
    Job j = MakeJob(50, 2000, 16000);
    j.soundSink->failAfter = 5000;  // the sound encoder refuses its samples
    EXPECT_EQ(Process(process, j.job), kLProcessFailed);
  }
  {
    Job j = MakeJob(10, 400, -1);
    j.job.videoSink = LVideoSink(new FinishFails);  // the trailer cannot be written
    EXPECT_EQ(Process(process, j.job), kLProcessFailed);
  }
  {
    Job j = MakeJob(10, 400, -1);
    j.job.videoSink = LVideoSink(new LVideoSinkError);  // refuses every frame
    EXPECT_EQ(Process(process, j.job), kLProcessFailed);
    EXPECT_TRUE(j.job.sinkFailed);
  }
}

}  // namespace

/*
 * Runs the streaming pump against a scripted source that grows when waited for, a real WAVE file
 * written by a second thread, a source of fixed length, and failed or stopped jobs. The sinks keep
 * the samples they get, and a recording progress object keeps the status texts and progress values
 * for comparison.
 */
#include "llib/media/source_to_sink_streaming.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_file.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::RecordingProgress;
using soundtest::VectorSink;
using soundtest::VectorSource;

// A source whose end grows by one chunk at every wait, until the chunks run out and it
// stops streaming: a decoder that is still writing.
class GrowingSource : public LSoundSourceBase {
public:
  GrowingSource(std::vector<std::vector<int>> pieces)
      : LSoundSourceBase(8000, 1, kLSoundMaxSample16), chunks(std::move(pieces)) {
    // The first chunk is there from the start, so a source of four chunks is waited for three
    // times.
    Grow();
  }
  void Read(int* buffer, int frames) override {
    for (int i = 0; i < frames; ++i, ++position)
      buffer[i] = position >= 0 && position < int64_t(data.size()) ? data[size_t(position)] : 0;
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return int64_t(data.size()); }
  void Seek(int64_t frame) override { position = frame; }
  // Turns false as soon as the last chunk has been added, even though its frames may still be
  // unread.
  bool IsStreaming() override { return next < chunks.size(); }
  void WaitForStreamingData(int milliseconds) override {
    waits.push_back(milliseconds);
    Grow();
  }

  std::vector<int> waits;

private:
  void Grow() {
    // An empty chunk adds no frames but still uses up a wait, which makes the pump wait twice in a
    // row.
    if (next < chunks.size()) data.insert(data.end(), chunks[next].begin(), chunks[next].end());
    ++next;
  }
  std::vector<std::vector<int>> chunks;
  size_t next = 0;
  std::vector<int> data;
  int64_t position = 0;
};

// The empty second chunk checks that a wait that brings nothing does not end the copy while the
// source is still streaming.
TEST(SourceToSinkStreaming, FollowsASourceUntilItStopsStreaming) {
  std::vector<std::vector<int>> chunks = {
      std::vector<int>(10000, 1), {}, std::vector<int>(5, 2), std::vector<int>(20000, 3)};
  auto* source = new GrowingSource(chunks);
  auto* sink = new VectorSink(8000, 1);
  LSoundSource input(source);
  LPRSourceToSinkStreaming job("Decoding", input, LSoundSink(sink));
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, job), kLProcessCompleted);

  std::vector<int> all;
  for (const auto& chunk : chunks) all.insert(all.end(), chunk.begin(), chunk.end());
  EXPECT_EQ(sink->samples, all);
  // One wait before each of the chunks of 0, 5 and 20000 frames, and none after the last, because
  // the source has stopped streaming by then.
  EXPECT_EQ(source->waits, std::vector<int>({150, 150, 150}));
  for (int n : sink->writes) EXPECT_LE(n, 8192);
  ASSERT_FALSE(progress.status0.empty());
  EXPECT_EQ(progress.status0[0], "Decoding");
  EXPECT_EQ(progress.status0[1], "Read 0:00:00 of Decoding");
  EXPECT_EQ(progress.status0.back(), "Read 0:00:03 of Decoding");  // 30,005 frames at 8 kHz
  EXPECT_EQ(progress.status1, std::vector<std::string>({"Please wait..."}));
  // No expected length was given, so the pump leaves the indeterminate state only on completion
  // and reports no progress values.
  EXPECT_FALSE(progress.indeterminate);
  EXPECT_TRUE(progress.progress.empty());
}

// A sink that tells another thread how far it has got.
class WatchedSink : public VectorSink {
public:
  WatchedSink() : VectorSink(48000, 2) {}
  void Write(const int* buffer, int frames) override {
    VectorSink::Write(buffer, frames);
    {
      // The pump's thread writes this and the test's writer thread reads it, so the count is
      // handed over in a field of its own under the lock.
      std::lock_guard<std::mutex> hold(lock);
      reached = GetFramesWritten();
    }
    changed.notify_all();
  }
  // False when the pump has not got there in a time far beyond any run.
  bool WaitFor(int64_t frames) {
    std::unique_lock<std::mutex> hold(lock);
    // The condition is checked before sleeping too, so frames that arrived before the call are not
    // missed. On a timeout the result is the condition's last value.
    return changed.wait_for(hold, std::chrono::minutes(2), [&] { return reached >= frames; });
  }

private:
  std::mutex lock;
  std::condition_variable changed;
  int64_t reached = 0;
};

// Another thread writes a WAVE file piece by piece and writes the next piece only once
// the pump has copied everything before it, so the pump reaches the file's current end
// (and waits there) at every piece, until the writer closes the file.
TEST(SourceToSinkStreaming, FollowsAWaveFileThatAnotherThreadIsWriting) {
  qmtest::TempDir dir;
  std::string path = dir.file("growing.wav");
  constexpr int kPieces = 4, kPieceFrames = 3000;
  auto pattern = [](int64_t frame, int channel) {
    // The values are multiples of 16, one 16-bit step at a full scale of 0x80000, and stay below
    // full scale, so they must come back exactly. The channels have opposite signs, so swapped
    // channels would show.
    return int((frame % 20000) + 1) * (channel ? -16 : 16);
  };

  LSoundSink file = LWaveFile::OpenSinkPCM(path.c_str(), 48000, 2, 16);
  ASSERT_FALSE(file.IsFailed());
  // Opened while the sink still has the file open and before a piece is written, so the source
  // starts out as streaming.
  LSoundSource source = LWaveFile::OpenSource(path.c_str());
  ASSERT_TRUE(source.IsStreaming());
  auto* sink = new WatchedSink;
  LPRSourceToSinkStreaming job("growing.wav", source, LSoundSink(sink));

  bool caughtUp = true;
  std::thread writer([&] {
    std::vector<int> piece(size_t(kPieceFrames) * 2);
    for (int p = 0; p < kPieces; ++p) {
      for (int f = 0; f < kPieceFrames; ++f)
        for (int c = 0; c < 2; ++c)
          piece[size_t(f) * 2 + c] = pattern(int64_t(p) * kPieceFrames + f, c);
      file.Write(piece.data(), kPieceFrames);
      // A timeout is only noted and the loop goes on, so the file is still closed and the pump can
      // finish.
      if (!sink->WaitFor(int64_t(p + 1) * kPieceFrames)) caughtUp = false;
    }
    file.Close();
  });
  RecordingProgress progress;
  LProcessResult result = Process(progress, job);
  // The join must come before caughtUp is read, because the writer thread sets it without a lock.
  writer.join();
  EXPECT_EQ(result, kLProcessCompleted);
  EXPECT_TRUE(caughtUp);
  ASSERT_EQ(sink->GetFramesWritten(), kPieces * kPieceFrames);
  // Gathered into one flag so that a fault gives a single failure instead of one for each of
  // 24,000 samples.
  bool same = true;
  for (int64_t f = 0; f < kPieces * kPieceFrames; ++f)
    for (int c = 0; c < 2; ++c) same = same && sink->samples[size_t(f * 2 + c)] == pattern(f, c);
  EXPECT_TRUE(same);
  EXPECT_FALSE(source.IsStreaming());
  // 12,000 frames at 48 kHz are only 250 ms, which the form without a fraction shows as 0:00:00.
  EXPECT_EQ(progress.status0.back(), "Read 0:00:00 of growing.wav");
}

// The source is half as long as expected, so the last value is 0.5: completing the copy does not
// push the progress to 1.
TEST(SourceToSinkStreaming, ReportsProgressAgainstTheExpectedLength) {
  auto* sink = new VectorSink(8000, 1);
  LPRSourceToSinkStreaming job(
      "Known",
      LSoundSource(new VectorSource(8000, 1, kLSoundMaxSample16, std::vector<int>(16000, 9))),
      LSoundSink(sink), LSoundTime(4000));
  RecordingProgress progress;
  EXPECT_EQ(Process(progress, job), kLProcessCompleted);
  // 8,192 frames are 1,024 ms, then all 2,000 ms.
  EXPECT_EQ(progress.progress, std::vector<double>({1024 / 4000.0, 2000 / 4000.0}));
}

// The pump asks about stopping at the top of a round and again after a piece is written. Stopping
// at the first ask therefore leaves the sink empty, while the second and third asks both come
// after exactly one piece of 8192 frames.
TEST(SourceToSinkStreaming, FailedEndsAndStops) {
  struct Case {
    bool failedSource, failedSink;
    int stopAfterAsks;
    LProcessResult result;
    size_t written;
  } cases[] = {{true, false, -1, kLProcessFailed, 0},
               {false, true, -1, kLProcessFailed, 0},
               {false, false, 0, kLProcessStopped, 0},
               {false, false, 1, kLProcessStopped, 8192},
               {false, false, 2, kLProcessStopped, 8192}};
  for (const Case& c : cases) {
    LSoundSource good(new VectorSource(8000, 1, kLSoundMaxSample16, std::vector<int>(20000, 9)));
    auto* raw = new VectorSink(8000, 1);
    LSoundSink goodSink(raw);
    LPRSourceToSinkStreaming job("Stop",
                                 c.failedSource ? LSoundSource(kLSoundErrorBadFormat) : good,
                                 c.failedSink ? LSoundSink() : goodSink);
    RecordingProgress progress;
    progress.stopAfterAsks = c.stopAfterAsks;
    EXPECT_EQ(Process(progress, job), c.result) << c.stopAfterAsks;
    // Where the job was given the failed sink instead, this sink was never handed over and must
    // stay empty.
    EXPECT_EQ(raw->samples.size(), c.written) << c.stopAfterAsks;
  }
}

}  // namespace

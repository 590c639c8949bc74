#include "llib/media/thread_video_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "llib/media/video_stage_test_support.h"

namespace {

using stagetest::Format;

// What the input did, kept beyond its life and read from the test's thread.
struct Probe {
  std::atomic<int> reads{0};
  std::atomic<int> fresh{0};  // reads into a frame without a picture to make the next in
  std::atomic<bool> destroyed{false};
  std::atomic<std::thread::id> messageThread{};
  LSignalObject readDone;  // set after every read
  std::mutex lock;
  std::vector<int> seeks;  // under lock
  int permits = 0;         // under lock; reads wait for one when gated
  LSignalObject permitGiven;

  void Permit(int n) {
    std::lock_guard<std::mutex> hold(lock);
    permits += n;
    permitGiven.Set();
  }
  // Waits until the input has made n reads (the worker is then ahead of the consumer).
  bool WaitForReads(int n) {
    for (;;) {
      readDone.Reset();
      if (reads.load() >= n) return true;
      if (readDone.WaitEvent(30000) <= 0) return false;
    }
  }
  std::vector<int> Seeks() {
    std::lock_guard<std::mutex> hold(lock);
    return seeks;
  }
};

// 25 fps, frame n at 40 n; a gated source waits for a permit per read through the
// reader's interface, so a stop request ends the wait; frame failAt fails once.
class SlowSource : public LVideoSourceBase {
public:
  SlowSource(std::shared_ptr<Probe> probe, int frames, bool gated, int failAt = -1)
      : probe_(std::move(probe)), frames_(frames), gated_(gated), failAt_(failAt) {
    format = Format(LPF_B8G8R8A8, 4, 2, 25);
    length = frames * 40;
  }
  ~SlowSource() override { probe_->destroyed = true; }

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned) override {
    if (gated_ && !TakePermit(process)) return false;
    bool read = false;
    if (next_ == failAt_) {
      failAt_ = -1;
    } else if (next_ < frames_) {
      if (!frame.IsValid()) ++probe_->fresh;
      stagetest::MakeFrame(frame, format, next_ * 40, next_ & 255);
      position = next_ * 40;
      ++next_;
      read = true;
    }
    ++probe_->reads;
    probe_->readDone.Set();
    return read;
  }
  bool Seek(int target) override {
    {
      std::lock_guard<std::mutex> hold(probe_->lock);
      probe_->seeks.push_back(target);
    }
    next_ = std::clamp(target / 40, 0, frames_);
    position = target;
    return true;
  }
  bool IsEnd() override { return next_ >= frames_; }
  bool ControlMessage(int id, void*) override {
    probe_->messageThread = std::this_thread::get_id();
    return id == 77;
  }

private:
  bool TakePermit(LProcessInterface& process) {
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(probe_->lock);
        if (probe_->permits > 0) {
          --probe_->permits;
          return true;
        }
        probe_->permitGiven.Reset();
      }
      if (process.ProcessWaitSignal(probe_->permitGiven, kLWaitForever) != kLWaitSignaled)
        return false;
    }
  }

  std::shared_ptr<Probe> probe_;
  int frames_;
  bool gated_;
  int failAt_;
  int next_ = 0;
};

struct ReadAhead {
  explicit ReadAhead(int frames, bool gated = false, int failAt = -1)
      : probe(std::make_shared<Probe>()),
        source(LThreadVideoSource::OpenSource(
            LVideoSource(new SlowSource(probe, frames, gated, failAt)), 5)) {}
  LThreadVideoSourceBase& base() { return *static_cast<LThreadVideoSourceBase*>(source.Get()); }
  // The position of the next frame, or -1 when the read fails.
  int Next(unsigned timeout = kLWaitForever) {
    return source.ReadFrame(process, frame, timeout) ? frame.position : -1;
  }

  std::shared_ptr<Probe> probe;
  LVideoSource source;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
};

// The consumer's pictures go back to the worker: the input makes its frames in them, not
// in a new picture for every frame (as the export's and the disc's read-ahead did).
TEST(ThreadVideoSource, PicturesAreReusedNotMadeForEveryFrame) {
  ReadAhead r(100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.Next(), 40 * i);
  // At most one for each place a picture can be: the ring's 5, the spares' 7, the
  // worker's and the consumer's.
  EXPECT_LE(r.probe->fresh.load(), 14) << "of 100 frames";
}

TEST(ThreadVideoSource, ATimeOutLosesNoFrame) {
  ReadAhead ahead(10, true);
  EXPECT_EQ(ahead.Next(20), -1) << "nothing decoded yet";
  EXPECT_FALSE(ahead.source.IsEnd());
  ahead.probe->Permit(1);
  EXPECT_EQ(ahead.Next(), 0);
  EXPECT_EQ(ahead.Next(10), -1);
  ahead.probe->Permit(1);
  ASSERT_TRUE(ahead.probe->WaitForReads(2));
  EXPECT_EQ(ahead.Next(), 40) << "the frame that came after a time-out";
  EXPECT_EQ(stagetest::Index(ahead.frame), 1);
  EXPECT_EQ(ahead.source.GetPosition(), 40);
  ahead.probe->Permit(100);
  for (int n = 2; n < 10; ++n) EXPECT_EQ(ahead.Next(), n * 40);
}

TEST(ThreadVideoSource, AfterTheEndASeekRestarts) {
  ReadAhead ahead(3);
  EXPECT_EQ(ahead.source.GetPosition(), 0);
  EXPECT_EQ(ahead.Next(), 0);
  EXPECT_EQ(ahead.Next(), 40);
  EXPECT_EQ(ahead.Next(), 80);
  EXPECT_EQ(ahead.Next(), -1);
  EXPECT_TRUE(ahead.source.IsEnd());
  EXPECT_EQ(ahead.Next(), -1);
  ASSERT_TRUE(ahead.source.Seek(0));
  EXPECT_FALSE(ahead.source.IsEnd());
  EXPECT_EQ(ahead.Next(), 0);
  EXPECT_EQ(ahead.probe->Seeks(), std::vector<int>{0});
}

TEST(ThreadVideoSource, AFailedReadThatIsNotTheEndFailsOnce) {
  ReadAhead ahead(4, false, 2);
  EXPECT_EQ(ahead.Next(), 0);
  EXPECT_EQ(ahead.Next(), 40);
  EXPECT_EQ(ahead.Next(), -1);
  EXPECT_FALSE(ahead.source.IsEnd());
  EXPECT_EQ(ahead.Next(), 80);
  EXPECT_EQ(ahead.Next(), 120);
}

TEST(ThreadVideoSource, ASeekWithAFullRingDiscardsTheQueuedFrames) {
  ReadAhead ahead(100);
  ASSERT_TRUE(ahead.base().StartBuffering());
  ASSERT_TRUE(ahead.probe->WaitForReads(5));
  ASSERT_TRUE(ahead.source.Seek(2000));
  EXPECT_EQ(ahead.probe->Seeks(), std::vector<int>{2000});
  EXPECT_EQ(ahead.source.GetPosition(), 0) << "the position follows the next frame";
  EXPECT_EQ(ahead.Next(), 2000);
  EXPECT_EQ(ahead.source.GetPosition(), 2000);
  EXPECT_EQ(ahead.Next(), 2040);
}

TEST(ThreadVideoSource, AControlMessageIsAnsweredOnTheWorkerAndQueuedFramesStay) {
  ReadAhead ahead(100);
  ASSERT_TRUE(ahead.base().StartBuffering());
  ASSERT_TRUE(ahead.probe->WaitForReads(5));
  EXPECT_TRUE(ahead.base().IsFrameAvailable());
  EXPECT_TRUE(ahead.source.ControlMessage(77, nullptr));
  EXPECT_FALSE(ahead.source.ControlMessage(78, nullptr));
  EXPECT_NE(ahead.probe->messageThread.load(), std::thread::id());
  EXPECT_NE(ahead.probe->messageThread.load(), std::this_thread::get_id());
  for (int n = 0; n < 8; ++n) EXPECT_EQ(ahead.Next(), n * 40);
  EXPECT_TRUE(ahead.probe->Seeks().empty());
}

TEST(ThreadVideoSource, AskedToStartItReadsAheadBeforeTheFirstRead) {
  ReadAhead ahead(100);
  // Through a stage in front of it, as a compositor's layer sends it.
  LVideoSource front(new LVideoProcessSourceBase(ahead.source));
  EXPECT_TRUE(front.ControlMessage(kLVideoMsgStartReadAhead, nullptr));
  ASSERT_TRUE(ahead.probe->WaitForReads(5));
  EXPECT_EQ(ahead.probe->messageThread.load(), std::thread::id()) << "the input is not asked";
  for (int n = 0; n < 8; ++n) EXPECT_EQ(ahead.Next(), n * 40);
}

TEST(ThreadVideoSource, DestructionStopsTheWorkerAfterAtMostTheReadInProgress) {
  {
    ReadAhead ahead(100);
    ASSERT_TRUE(ahead.base().StartBuffering());
    ASSERT_TRUE(ahead.probe->WaitForReads(5));
    std::shared_ptr<Probe> probe = ahead.probe;
    ahead.source.Close();
    EXPECT_TRUE(probe->destroyed) << "the worker has closed the input";
    EXPECT_EQ(probe->reads.load(), 5);
  }
  {
    // The worker waits inside a read that would never end on its own.
    ReadAhead ahead(100, true);
    ahead.probe->Permit(2);
    ASSERT_TRUE(ahead.base().StartBuffering());
    ASSERT_TRUE(ahead.probe->WaitForReads(2));
    std::shared_ptr<Probe> probe = ahead.probe;
    ahead.source.Close();
    EXPECT_TRUE(probe->destroyed);
  }
}

TEST(ThreadVideoSource, AnInputInErrorGivesAnErrorSource) {
  EXPECT_TRUE(LThreadVideoSource::OpenSource(LVideoSource(), 5).Error());
}

}  // namespace

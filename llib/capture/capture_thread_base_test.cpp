/*
 * Checks the state and sound mode shared by a capture thread and its controller, using a small
 * loop in place of a real capture. The first two tests leave the loop unstarted, so the values
 * they read are set by the test's own calls alone. The last one starts it and passes through the
 * full pause and resume cycle many times.
 */
#include "llib/capture/capture_thread_base.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// A capture loop in miniature: it answers a pause request and a resume request as the real
// threads do, reading the fields without a lock.
class LoopThread : public LCaptureThreadBase {
public:
  using LCaptureThreadBase::LCaptureThreadBase;
  bool IsActive() const override { return active_.load(); }
  void StopThreadSoon() override { stop_.store(true); }
  void WaitToStop() override {
    // The joinable check lets this be called on a thread that was not started, or a second time.
    if (thread_.joinable()) thread_.join();
  }
  void Start() {
    // Set before the thread exists, so IsActive is true as soon as Start returns; the loop clears
    // it as its last act.
    active_ = true;
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        if (iState.load() == kPauseRequested) iState.store(kPaused);
        if (iState.load() == kResumeRequested) iState.store(kCapturing);
        soundSeen_.store(iSoundMode.load());
        std::this_thread::yield();
      }
      active_ = false;
    });
  }
  void Set(int state) { iState.store(state); }
  int SoundSeen() const { return soundSeen_.load(); }

private:
  std::thread thread_;
  std::atomic<bool> active_{false}, stop_{false};
  // -1 is no sound mode, so it cannot be mistaken for a value the loop has seen.
  std::atomic<int> soundSeen_{-1};
};

TEST(CaptureThreadBase, ResumeAsksOnlyAPausedCapture) {
  NoReceiver handler;
  // Pairs of the state before and after Resume: only 2, paused, changes, to 3. A pause that is
  // requested but not yet reached stays a request.
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}};
  for (const auto& c : cases) {
    LoopThread thread(handler, 1);
    thread.Set(c[0]);
    thread.Resume();
    EXPECT_EQ(thread.GetState(), c[1]) << "from state " << c[0];
  }
}

TEST(CaptureThreadBase, SoundModesAndTheNotifyReceiver) {
  NoReceiver handler;
  LoopThread thread(handler, 2);
  EXPECT_EQ(thread.GetQueuedNotifyDataHandler(), &handler);
  EXPECT_EQ(thread.GetSoundMode(), 2);
  thread.SoundOn();
  EXPECT_EQ(thread.GetSoundMode(), 1);
  thread.SoundOff();
  EXPECT_EQ(thread.GetSoundMode(), 0);
  thread.SoundOutputSilence();
  EXPECT_EQ(thread.GetSoundMode(), 2);
}

// Under ThreadSanitizer this is where an unguarded field would show.
TEST(CaptureThreadBase, TheLoopReadsWhileAnotherThreadControls) {
  NoReceiver handler;
  LoopThread thread(handler, 0);
  thread.Start();
  for (int i = 0; i < 200; ++i) {
    thread.Set(LCaptureThreadBase::kPauseRequested);
    while (thread.GetState() != LCaptureThreadBase::kPaused) std::this_thread::yield();
    // Even rounds choose silence and odd ones sound. The last round, 199, leaves the mode at 1, so
    // the 0 awaited after the loop comes from SoundOff.
    i % 2 ? thread.SoundOn() : thread.SoundOutputSilence();
    thread.Resume();
    while (thread.GetState() != LCaptureThreadBase::kCapturing) std::this_thread::yield();
  }
  thread.SoundOff();
  while (thread.SoundSeen() != 0) std::this_thread::yield();
  EXPECT_TRUE(thread.IsActive());
  thread.StopThreadSoon();
  // The join is required before the object goes, as destroying a std::thread that is still
  // joinable ends the program.
  thread.WaitToStop();
  EXPECT_FALSE(thread.IsActive());
}

}  // namespace

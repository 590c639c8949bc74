/*
 * Runs the AAC encoder thread against a receiver that records packet times and the processor clock
 * of the thread delivering them. One test checks that a whole stream arrives with steady times and
 * that the thread then ends by itself. The other measures how much processor time the thread takes
 * while nothing is written. The receiver is called on the encoder's thread and read from the
 * test's, so its lock guards the times and the clock.
 */
#include "llib/media/sound_encoder_thread_aac.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "llib/media/sample_codecs.h"

namespace {

// Takes the packets on the encoder's thread, as the library writer does, and notes
// that thread's processor clock.
class Receiver : public LSoundEncoderThreadOutput {
public:
  bool WriteSoundPacket(LMediaPacket& packet) override {
    std::lock_guard<std::mutex> guard(lock_);
    // The clock can be had only from the delivering thread itself, so the first packet fetches it
    // for CpuMs to read from the test's thread.
    if (!haveClock_) haveClock_ = pthread_getcpuclockid(pthread_self(), &clock_) == 0;
    pts_.push_back(packet.pts);
    arrived.Set();
    return true;
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock_);
    return pts_.size();
  }
  std::vector<int64_t> Times() {
    std::lock_guard<std::mutex> guard(lock_);
    return pts_;
  }
  // Processor time of the delivering thread in ms; -1 before the first packet.
  double CpuMs() {
    std::lock_guard<std::mutex> guard(lock_);
    timespec t;
    if (!haveClock_ || clock_gettime(clock_, &t) != 0) return -1;
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  }
  // Until count packets have come, up to a minute.
  bool WaitFor(size_t count) {
    for (int i = 0; i < 600 && Count() < count; ++i) {
      arrived.WaitEvent(100);
      // A packet is counted before its event is set, so one that comes just before this reset is
      // still seen by the next Count.
      arrived.Reset();
    }
    return Count() >= count;
  }

  LSignalObject arrived;

private:
  std::mutex lock_;
  bool haveClock_ = false;
  clockid_t clock_{};
  std::vector<int64_t> pts_;
};

std::vector<int> Silence(int frames, int channels) { return std::vector<int>(size_t(frames) * channels, 0); }

TEST(SoundEncoderThreadFFMPEGAAC, DeliversEveryPacketFromItsThreadAndFinishes) {
  Receiver receiver;
  LSoundEncoderThreadFFMPEGAAC thread(receiver, kLQTAACLowComplexity, 48000, 2, 128,
                                      kLQTBitRateConstant, -1);
  ASSERT_FALSE(thread.IsError());
  EXPECT_EQ(thread.GetInputSamplesNumber(), 1024);
  LArray<unsigned char> config;
  ASSERT_EQ(thread.GetExtraInfo(config), 2);
  EXPECT_EQ(config[0], 0x11);
  EXPECT_EQ(config[1], 0x90);
  ASSERT_TRUE(thread.Start(LThread::kPriorityNormal));
  std::vector<int> frame = Silence(1024, 2);
  for (int i = 0; i < 20; ++i) thread.WriteSound(frame.data(), 1024);
  thread.EndOfStream();
  ASSERT_TRUE(thread.WaitToStop(60000u)) << "the thread ends once everything is handed on";
  EXPECT_TRUE(thread.IsFinished());
  std::vector<int64_t> times = receiver.Times();
  ASSERT_GE(times.size(), 20u);
  // Times count sample frames from 0, so the third packet is at 2048.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], int64_t(1024 * i));
}

TEST(SoundEncoderThreadFFMPEGAAC, AnIdleEncoderThreadTakesNoProcessorTime) {
  Receiver receiver;
  LSoundEncoderThreadFFMPEGAAC thread(receiver, kLQTAACLowComplexity, 48000, 2, 128,
                                      kLQTBitRateConstant, -1);
  ASSERT_TRUE(thread.Start(LThread::kPriorityNormal));
  std::vector<int> frame = Silence(1024, 2);
  for (int i = 0; i < 10; ++i) thread.WriteSound(frame.data(), 1024);
  // At least one packet must have come, or CpuMs would have no clock to read.
  ASSERT_TRUE(receiver.WaitFor(5));
  // Now nothing is written: the thread must sleep, not poll its queue.
  double before = receiver.CpuMs();
  // Nothing sets this event, so the wait is a plain sleep of one second.
  LSignalObject never;
  never.WaitEvent(1000);
  // Read before EndOfStream, while the thread whose clock it is still lives.
  double idle = receiver.CpuMs() - before;
  EXPECT_LT(idle, 100.0) << "ms of processor time in one idle second";
  thread.EndOfStream();
  EXPECT_TRUE(thread.WaitToStop(60000u));
}

}  // namespace

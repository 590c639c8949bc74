/*
 * Supplies the system's steady clock, cut to 32-bit milliseconds, as the playback clock.
 */
#include "ui/playback_clock.h"

#include <chrono>

namespace {

class MonotonicClock : public QMPlaybackClock {
public:
  uint32_t GetTick() override {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast drops the high bits, so the tick starts again from 0 about every 49.7 days;
    // unsigned differences stay right across that point.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  bool Sleep(LProcessInterface& thread, unsigned ms) override {
    return thread.ProcessWait(ms) != kLWaitStopRequested;
  }
};

}  // namespace

QMPlaybackClock& QMPlaybackClock::Monotonic() {
  // Built on the first call, which C++ makes thread-safe, and shared by all callers.
  static MonotonicClock clock;
  return clock;
}

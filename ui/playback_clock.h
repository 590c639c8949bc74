// QMPlaybackClock: where a playback engine takes its millisecond ticks and its short
// sleeps. The program plays on the monotonic clock; tests hand the engine a clock of their
// own, so that timing follows the test's steps and not the machine's load.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"

class QMPlaybackClock {
public:
  virtual ~QMPlaybackClock() = default;

  // Milliseconds, wrapping at 32 bits; only differences count.
  virtual uint32_t GetTick() = 0;
  // Sleeps through the thread, so that a stop request ends it: false then.
  virtual bool Sleep(LProcessInterface& thread, unsigned ms) = 0;

  // The steady clock of the system, never set back.
  static QMPlaybackClock& Monotonic();
};

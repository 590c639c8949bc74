// QMDeadlineProcess: a job's process interface with a deadline. Once it has passed, every
// wait ends at once as a stop and IsToStop is true, so a source that waits on its decoder
// gives up and the worker is free for the next job; a stop asked of the job still counts.
#pragma once

#include <algorithm>
#include <chrono>

#include "llib/gen/process_interface.h"

class QMDeadlineProcess : public LProcessInterface {
public:
  QMDeadlineProcess(LProcessInterface& job, unsigned ms)
      : job_(job), deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}

  bool Passed() const { return std::chrono::steady_clock::now() >= deadline_; }
  bool IsToStop() override { return Passed() || job_.IsToStop(); }
  // 1 once the deadline has passed.
  int ProcessWait(unsigned ms) override { return Ended(job_.ProcessWait(Limit(ms)), 0); }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return Ended(job_.ProcessWaitSignal(object, Limit(ms)), 2);
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return Ended(job_.ProcessWaitSignalObjectGroup(group, Limit(ms)), 2);
  }

private:
  int Ended(int result, int timedOut) const { return result == timedOut && Passed() ? 1 : result; }
  unsigned Limit(unsigned ms) const {
    // Rounded up, so that a wait cut short by the deadline ends past it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now()).count() + 1;
    return unsigned(std::clamp<long long>(left, 0, ms));
  }

  LProcessInterface& job_;
  std::chrono::steady_clock::time_point deadline_;
};

// A progress interface that never stops and shows nothing, for work that runs without a
// runner: its waits only sleep or wait on the event objects themselves.
#pragma once

#include "llib/gen/process_interface.h"

class LProcessInterfaceVoid : public LProcessInterface {
public:
  bool IsToStop() override { return false; }
  // Sleeps ms, also across interruptions; 0.
  int ProcessWait(unsigned ms) override;
  // 0 when signalled, 2 otherwise.
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override;
  // 0 when a member was signalled, 2 otherwise (an empty group at once).
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
};

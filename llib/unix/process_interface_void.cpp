/*
 * Waits without a runner: one plain sleep and two waits that turn an event's result into a wait
 * code.
 */
#include "llib/unix/process_interface_void.h"

#include <cerrno>
#include <ctime>

#include "llib/unix/signal_object_group.h"

int LProcessInterfaceVoid::ProcessWait(unsigned ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep leaves the unslept time in left, so an interrupted sleep resumes with the remainder,
  // not the full time.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return 0;
}

int LProcessInterfaceVoid::ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) {
  return object.WaitEvent(ms) > 0 ? kLWaitSignaled : kLWaitTimeout;
}

int LProcessInterfaceVoid::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) {
  return group.WaitEvent(ms) > 0 ? kLWaitSignaled : kLWaitTimeout;
}

// Event objects: a level-triggered flag that any thread sets and any number of threads
// wait on with a time-out in milliseconds, alone or together with others. Each is an
// eventfd (non-blocking, close-on-exec) watched with poll; it stays set until Reset.
#pragma once

#include <poll.h>

#include "llib/gen/process_interface.h"

// A view of an event object; owns nothing, so copies are free.
class LSignalObjectRef {
public:
  LSignalObjectRef() = default;

  void Set() const;
  void Reset() const;
  bool IsSignaled() const { return WaitEvent(0) > 0; }
  // The result of the static WaitEvent on this object alone.
  int WaitEvent(unsigned ms) const;
  int GetFileDescriptor() const { return fd_; }

  // Waits until one of the descriptors is readable, up to ms (0xFFFFFFFF: no limit).
  // Returns how many are, 0 on time-out, negative on error; an interruption by a signal
  // returns 1 as if one had been seen.
  static int WaitEvent(pollfd* fds, unsigned long count, unsigned ms);
  static pollfd MakePollFd(int fd) { return pollfd{fd, POLLIN, 0}; }
  // Tells the race detector that a descriptor reported readable carries the setter's writes.
  static void NoteSignaled(int fd);

protected:
  explicit LSignalObjectRef(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The owner of one event object; not signalled when new. A descriptor that cannot be made
// stays -1 and its waits end by time-out.
class LSignalObject : public LSignalObjectRef {
public:
  LSignalObject();
  ~LSignalObject();
  LSignalObject(const LSignalObject&) = delete;
  LSignalObject& operator=(const LSignalObject&) = delete;
};

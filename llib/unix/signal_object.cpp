#include "llib/unix/signal_object.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/eventfd.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
namespace {
// poll orders a setter's writes before the waiter's return, which the race detector
// cannot see; one sync address per descriptor number tells it.
char gSyncByFd[4096];
void* SyncAddress(int fd) { return &gSyncByFd[static_cast<unsigned>(fd) % sizeof gSyncByFd]; }
}  // namespace
#endif

void LSignalObjectRef::NoteSignaled([[maybe_unused]] int fd) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(SyncAddress(fd));
#endif
}

void LSignalObjectRef::Set() const {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(SyncAddress(fd_));
#endif
  const uint64_t one = 1;
  // Full counter (EAGAIN): the object simply stays signalled.
  while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void LSignalObjectRef::Reset() const {
  uint64_t count;
  while (read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

int LSignalObjectRef::WaitEvent(unsigned ms) const {
  pollfd fd = MakePollFd(fd_);
  return WaitEvent(&fd, 1, ms);
}

int LSignalObjectRef::WaitEvent(pollfd* fds, unsigned long count, unsigned ms) {
  timespec limit{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  int n = ppoll(fds, count, ms == 0xFFFFFFFFu ? nullptr : &limit, nullptr);
  if (n < 0)
    return errno == EINTR ? 1 : n;
  for (unsigned long i = 0; i < count && n > 0; ++i) {
    if (fds[i].revents & POLLIN)
      NoteSignaled(fds[i].fd);
  }
  return n;
}

LSignalObject::LSignalObject() : LSignalObjectRef(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

LSignalObject::~LSignalObject() {
  if (fd_ >= 0)
    close(fd_);
}

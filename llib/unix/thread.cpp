#include "llib/unix/thread.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "llib/unix/signal_object_group.h"

namespace {

// Time-sharing priorities map onto nice values, two steps of priority per nice step, so
// that a thread started at the starter's own priority gets the starter's nice value.
int NiceForPriority(int priority) { return std::clamp((LThread::kPriorityNormal - priority) / 2, -20, 19); }
int PriorityForNice(int nice) { return LThread::kPriorityNormal - 2 * nice; }

bool IsRealTimePolicy(int policy) { return policy == SCHED_RR || policy == SCHED_FIFO; }

}  // namespace

LThread::~LThread() {
  StopThreadNow();
  lock_.Lock();
  if (joinable_) {
    pthread_join(handle_, nullptr);
    joinable_ = false;
  }
  lock_.Unlock();
}

bool LThread::Start(int priority) {
  lock_.Lock();
  if (joinable_) {
    if (running_.load()) {
      lock_.Unlock();
      return true;
    }
    pthread_join(handle_, nullptr);
    joinable_ = false;
    kernelId_.store(-1);
  }
  stopRequest_.Reset();
  finished_.Reset();
  started_.Reset();
  running_.store(true);
  priority_ = priority;
  if (pthread_create(&handle_, nullptr, Callback, this) != 0) {
    running_.store(false);
    finished_.Set();
    lock_.Unlock();
    return false;
  }
  joinable_ = true;
  // Not the thread's own stop-aware wait: a stop request must not end it before the start.
  while (!started_.IsSignaled())
    started_.WaitEvent(kLWaitForever);
  lock_.Unlock();
  return true;
}

void* LThread::Callback(void* self) {
  auto* thread = static_cast<LThread*>(self);
  int kernelId = static_cast<int>(gettid());
  thread->kernelId_.store(kernelId);
  // Applied here, before the work begins, so no other thread renices a reused identifier.
  ApplyPriority(thread->priority_, pthread_self(), kernelId);
  thread->started_.Set();
  thread->ThreadFunction();
  thread->running_.store(false);
  thread->kernelId_.store(-1);
  thread->finished_.Set();
  return nullptr;
}

void LThread::StopThreadNow() {
  StopThreadSoon();
  WaitToStop();
}

void LThread::WaitToStop() { WaitToStop(kLWaitForever); }

bool LThread::WaitToStop(unsigned ms) {
  if (ms != kLWaitForever)
    return finished_.WaitEvent(ms) > 0;
  // A signal can end a wait early; without a limit, wait until it has really finished.
  while (!finished_.IsSignaled())
    finished_.WaitEvent(kLWaitForever);
  return true;
}

void LThread::SetPriority(int priority) {
  int kernelId = kernelId_.load();
  if (kernelId < 0)
    return;
  ApplyPriority(priority, handle_, kernelId);
}

void LThread::ApplyPriority(int priority, pthread_t thread, int kernelId) {
  // Through pthread_setschedparam, which keeps the C library's record of the policy true.
  sched_param param{};
  if (priority == kPriorityRealTime) {
    int lowest = sched_get_priority_min(SCHED_RR);
    int wanted = (lowest + sched_get_priority_max(SCHED_RR)) / 2;
    // An unprivileged user may be allowed a lower real-time priority than we ask for.
    rlimit limit{};
    if (geteuid() != 0 && getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(wanted) > limit.rlim_cur)
      wanted = std::max(lowest, static_cast<int>(limit.rlim_cur));
    param.sched_priority = wanted;
    pthread_setschedparam(thread, SCHED_RR, &param);  // refused: stays time-sharing
    return;
  }
  pthread_setschedparam(thread, SCHED_OTHER, &param);
  setpriority(PRIO_PROCESS, static_cast<id_t>(kernelId), NiceForPriority(priority));
}

int LThread::GetPriority(pthread_t thread) {
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(thread, &policy, &param) != 0)
    return 20;
  if (IsRealTimePolicy(policy))
    return kPriorityRealTime;
  if (!pthread_equal(thread, pthread_self()))
    return kPriorityNormal;
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (nice == -1 && errno != 0)
    return 20;
  return PriorityForNice(nice);
}

int LThread::WaitWithStopRequest(pollfd* fds, unsigned long count, unsigned ms) {
  // fds[0] is the stop request.
  int n = LSignalObjectRef::WaitEvent(fds, count, ms);
  if (n <= 0)
    return kLWaitTimeout;
  if (fds[0].revents & POLLIN)
    return kLWaitStopRequested;
  for (unsigned long i = 1; i < count; ++i) {
    if (fds[i].revents & POLLIN)
      return kLWaitSignaled;
  }
  return kLWaitStopRequested;  // interrupted by a signal
}

int LThread::ProcessWait(unsigned ms) {
  pollfd fd = LSignalObjectRef::MakePollFd(stopRequest_.GetFileDescriptor());
  return LSignalObjectRef::WaitEvent(&fd, 1, ms) > 0 ? kLWaitStopRequested : 0;
}

int LThread::ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) {
  pollfd fds[2] = {LSignalObjectRef::MakePollFd(stopRequest_.GetFileDescriptor()),
                   LSignalObjectRef::MakePollFd(object.GetFileDescriptor())};
  return WaitWithStopRequest(fds, 2, ms);
}

int LThread::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) {
  // Room for the stop request beside a full group, so a stop always ends the wait.
  pollfd fds[LSignalObjectGroup::kMaxMembers + 1];
  fds[0] = LSignalObjectRef::MakePollFd(stopRequest_.GetFileDescriptor());
  for (unsigned i = 0; i < group.GetCount(); ++i)
    fds[i + 1] = LSignalObjectRef::MakePollFd(group.GetMembers()[i]);
  return WaitWithStopRequest(fds, group.GetCount() + 1, ms);
}

// The base of every worker thread: a subclass supplies ThreadFunction, which runs on a new
// POSIX thread. The thread object is also the progress interface of the work it runs, so
// IsToStop and the waits of a long operation see the thread's stop request.
#pragma once

#include <atomic>
#include <pthread.h>

#include "llib/gen/process_interface.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"

class LThread : public LProcessInterface {
public:
  // Priority 91 asks for real-time scheduling (granted when the system permits it); other
  // values are time-sharing priorities where 31 is the normal one and lower runs behind.
  static constexpr int kPriorityRealTime = 91;
  static constexpr int kPriorityNormal = 31;

  // A thread never started counts as finished.
  LThread() { finished_.Set(); }
  explicit LThread(const char* name) : LThread() { (void)name; }
  LThread(const LThread&) = delete;
  LThread& operator=(const LThread&) = delete;
  // Stops and awaits a running thread. A subclass whose ThreadFunction uses its own members
  // stops the thread in its own destructor first.
  virtual ~LThread();

  // Returns once the thread runs; a thread already running is not started twice. False
  // when the system refused a thread: the running flag is then clear and nothing waits.
  bool Start(int priority);
  bool StartSame() { return Start(GetCurrentThreadPriority()); }
  void StopThreadSoon() { stopRequest_.Set(); }
  void StopThreadNow();
  void WaitToStop();
  // True when the thread never started or has finished within ms.
  bool WaitToStop(unsigned ms);
  void SetPriority(int priority);
  bool IsRunning() const { return running_.load(); }

  static int GetPriority(pthread_t thread);
  static int GetCurrentThreadPriority() { return GetPriority(pthread_self()); }

  bool IsToStop() override { return stopRequest_.IsSignaled(); }
  // 1 on a stop request (or an interruption by a signal), 0 when the time passed.
  int ProcessWait(unsigned ms) override;
  // A stop request wins over a signalled object.
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override;
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;

  LSignalObjectRef GetStopRequestEvent() const { return stopRequest_; }
  LSignalObjectRef GetFinishedEvent() const { return finished_; }

protected:
  virtual void ThreadFunction() = 0;

private:
  static void* Callback(void* self);
  static void ApplyPriority(int priority, pthread_t thread, int kernelId);
  int WaitWithStopRequest(pollfd* fds, unsigned long count, unsigned ms);

  pthread_t handle_{};
  bool joinable_ = false;  // under lock_
  std::atomic<int> kernelId_{-1};
  int priority_ = 0;
  std::atomic<bool> running_{false};
  LSignalObject stopRequest_;
  LSignalObject finished_;
  LSignalObject started_;
  LLockObject lock_;
};

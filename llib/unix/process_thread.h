// Runs a long operation on a worker thread while its runner waits through its own
// interface: every report the operation makes on the worker is copied to the main thread
// and handed to the runner's interface there, and the runner's stop request reaches the
// worker. Process(runner, LProcessThreadData<T>) runs Process(worker interface, T&).
#pragma once

#include <atomic>

#include "llib/gen/process_interface_nested.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread.h"

template <typename T>
class LProcessThreadData {
public:
  explicit LProcessThreadData(T& job) : job_(job) {}
  T& GetJob() const { return job_; }

private:
  T& job_;
};

// Notification codes from the worker-side interface to the process thread.
enum : unsigned {
  kLProcessNotifyError = 0,
  kLProcessNotifyStatus = 1,
  kLProcessNotifyProgress = 2,
  kLProcessNotifyIndeterminateOn = 3,
  kLProcessNotifyIndeterminateOff = 4,
};

// The interface the job sees on the worker: waits and stop requests go to the worker
// thread, reports also travel to the handler (none once the pointer is cleared).
class LProcessThreadInterface : public LProcessInterfaceNested, public LQueuedNotifyDataSender {
public:
  LProcessThreadInterface(LProcessInterface& parent, LQueuedNotifyDataHandler* handler)
      : LProcessInterfaceNested(parent), LQueuedNotifyDataSender(handler) {}

  void SetError(const char* text) override;
  void SetStatus(const char* text, int line) override;
  void SetProgress(double fraction) override;
  void SetProgressIndeterminateOn() override;
  void SetProgressIndeterminateOff() override;
};

// The part of a process thread that does not depend on the job's type.
class LProcessThreadBase : public LThread, public LQueuedNotifyDataHandler {
public:
  explicit LProcessThreadBase(LProcessInterface& runner) : runner_(&runner) {}
  ~LProcessThreadBase() override { StopThreadNow(); }

  // Starts the worker, waits through the runner and returns the job's result (1 when the
  // runner asked to stop, 2 when no worker could be started).
  LProcessResult Run();

  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override;

protected:
  virtual LProcessResult RunJob(LProcessInterface& worker) = 0;

private:
  void ThreadFunction() override;

  LProcessInterface* runner_;
  LSignalObject done_;
  std::atomic<LProcessResult> result_{kLProcessFailed};
};

template <typename T>
class LProcessThread : public LProcessThreadBase {
public:
  LProcessThread(LProcessInterface& runner, T& job) : LProcessThreadBase(runner), job_(&job) {}
  ~LProcessThread() override { StopThreadNow(); }

private:
  LProcessResult RunJob(LProcessInterface& worker) override { return Process(worker, *job_); }

  T* job_;
};

template <typename T>
LProcessResult Process(LProcessInterface& runner, LProcessThreadData<T>& data) {
  LProcessThread<T> thread(runner, data.GetJob());
  return thread.Run();
}

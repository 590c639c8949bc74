// The link between a long operation and whoever runs it: the operation asks it whether to
// stop, waits through it (so a stop request ends the wait) and reports its error, two
// status lines and progress to it. Runners are threads, progress dialogs and queues.
#pragma once

class LSignalObjectRef;
class LSignalObjectGroup;

// 0 completed, 1 stopped on request, 2 failed.
typedef int LProcessResult;
constexpr LProcessResult kLProcessCompleted = 0;
constexpr LProcessResult kLProcessStopped = 1;
constexpr LProcessResult kLProcessFailed = 2;

// Results of the waits, returned where an LProcessResult is expected.
constexpr int kLWaitSignaled = 0;
constexpr int kLWaitStopRequested = 1;
constexpr int kLWaitTimeout = 2;

// Time-out meaning "no limit".
constexpr unsigned kLWaitForever = 0xFFFFFFFFu;

class LProcessInterface {
public:
  virtual bool IsToStop() = 0;
  // 1 only when a stop was requested; what a time-out gives depends on the runner.
  virtual int ProcessWait(unsigned ms) = 0;
  // 0 signalled, 1 stop requested, 2 time-out or failure.
  virtual int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) = 0;
  virtual int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) = 0;
  virtual void SetError(const char* text);
  virtual void SetStatus(const char* text, int line);
  virtual void SetProgress(double fraction);
  virtual void SetProgressIndeterminateOn();
  virtual void SetProgressIndeterminateOff();

  void SetStatusF(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void SetErrorF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int ProcessWaitSignalForever(const LSignalObjectRef& object);

protected:
  LProcessInterface() = default;
  LProcessInterface(const LProcessInterface&) = default;
  LProcessInterface& operator=(const LProcessInterface&) = default;
  // Never deleted through this base.
  ~LProcessInterface() = default;
};

/*
 * Carries a job's reports from the worker thread to its runner. On the worker each report goes
 * through the nested interface and is then posted as a code with its bytes; on the main thread
 * EvQueuedNotifyData unpacks them and calls the matching method of the runner. Run starts the
 * worker, waits on done_ through the runner, and ends delivery before it returns.
 */
#include "llib/unix/process_thread.h"

#include <cstdint>
#include <cstring>


namespace {

constexpr size_t kStatusTextSize = 260;

struct StatusNotification {
  char text[kStatusTextSize];
  int32_t line;
};
static_assert(sizeof(StatusNotification) == 264);

}  // namespace

void LProcessThreadInterface::SetError(const char* text) {
  LProcessInterfaceNested::SetError(text);
  PostNotify(kLProcessNotifyError, text, std::strlen(text) + 1);
}

void LProcessThreadInterface::SetStatus(const char* text, int line) {
  LProcessInterfaceNested::SetStatus(text, line);
  // Zeroed first because strncpy adds no terminator when the text fills its 259 bytes: a text of
  // 300 characters arrives as its first 259.
  StatusNotification status{};
  std::strncpy(status.text, text, kStatusTextSize - 1);
  status.line = line;
  PostNotify(kLProcessNotifyStatus, &status, sizeof status);
}

void LProcessThreadInterface::SetProgress(double fraction) {
  LProcessInterfaceNested::SetProgress(fraction);
  PostNotify(kLProcessNotifyProgress, &fraction, sizeof fraction);
}

void LProcessThreadInterface::SetProgressIndeterminateOn() {
  LProcessInterfaceNested::SetProgressIndeterminateOn();
  PostNotify(kLProcessNotifyIndeterminateOn, nullptr, 0);
}

void LProcessThreadInterface::SetProgressIndeterminateOff() {
  LProcessInterfaceNested::SetProgressIndeterminateOff();
  PostNotify(kLProcessNotifyIndeterminateOff, nullptr, 0);
}

void LProcessThreadBase::ThreadFunction() {
  LProcessThreadInterface worker(*this, this);
  // The result is stored and the sender detached before done_ is set, because Run reads result_ as
  // soon as its wait ends.
  result_.store(RunJob(worker));
  worker.SetQueuedNotifyDataHandler(nullptr);
  done_.Set();
}

LProcessResult LProcessThreadBase::Run() {
  LProcessResult result;
  if (!StartSame()) {
    runner_->SetError("The operation could not be started: the system refused a new thread.");
    result = kLProcessFailed;
  } else if (runner_->ProcessWaitSignalForever(done_) == kLWaitStopRequested) {
    StopThreadSoon();
    runner_->SetStatus("Waiting for the process to stop", 0);
    // The worker still uses the job and this object, so Run stays until the thread has ended.
    // IsToStop is called for its side effect: it gives the runner a turn, for instance to dispatch
    // events.
    while (IsRunning()) {
      runner_->IsToStop();
      GetFinishedEvent().WaitEvent(10);
    }
    result = kLProcessStopped;
  } else {
    result = result_.load();
    // A runner on the main thread may see the job end before the job's last reports (its
    // error text above all) have been delivered: hand them over now instead of dropping them.
    if (done_.IsSignaled() && LIsMainThread())
      QueuedNotifyDataHandlerDeliverPending();
  }
  // Drops the reports still queued, so none reaches the runner after Run has returned.
  QueuedNotifyDataHandlerDestroy();
  return result;
}

void LProcessThreadBase::EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) {
  // Once a stop was requested, late reports are discarded.
  if (IsToStop())
    return;
  switch (code) {
    case kLProcessNotifyError:
      if (length > 0)
        runner_->SetError(static_cast<const char*>(data));
      break;
    case kLProcessNotifyStatus:
      if (length >= sizeof(StatusNotification)) {
        StatusNotification status;
        std::memcpy(&status, data, sizeof status);
        status.text[kStatusTextSize - 1] = '\0';
        runner_->SetStatus(status.text, status.line);
      }
      break;
    case kLProcessNotifyProgress:
      if (length >= sizeof(double)) {
        double fraction;
        std::memcpy(&fraction, data, sizeof fraction);
        runner_->SetProgress(fraction);
      }
      break;
    case kLProcessNotifyIndeterminateOn:
      runner_->SetProgressIndeterminateOn();
      break;
    case kLProcessNotifyIndeterminateOff:
      runner_->SetProgressIndeterminateOff();
      break;
    default:
      break;
  }
}

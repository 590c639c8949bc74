/*
 * Lets a job wait, notice a stop and report. The waits go through the stop source with abort_
 * added, so that one job can be ended without stopping its thread; with no source the job counts
 * as stopped and a wait returns a timeout at once. Reports fill record_ first and then call Post,
 * which sends it to the handler set at that moment.
 */
#include "engine/process_queue_interface.h"

#include <cstring>

#include "llib/unix/signal_object_group.h"

bool QMProcessQueueInterface::IsToStop() {
  return stopSource_ == nullptr || stopSource_->IsToStop() || abort_.IsSignaled();
}

int QMProcessQueueInterface::ProcessWait(unsigned ms) {
  if (stopSource_ == nullptr)
    return kLWaitTimeout;
  return stopSource_->ProcessWaitSignal(abort_, ms);
}

int QMProcessQueueInterface::ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) {
  if (stopSource_ == nullptr)
    return kLWaitTimeout;
  LSignalObjectGroup group;
  group.Add(abort_);
  group.Add(object);
  return stopSource_->ProcessWaitSignalObjectGroup(group, ms);
}

int QMProcessQueueInterface::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) {
  if (stopSource_ == nullptr)
    return kLWaitTimeout;
  LSignalObjectGroup all;
  all.Add(abort_);
  all.Add(group);
  return stopSource_->ProcessWaitSignalObjectGroup(all, ms);
}

// The text is cut and kept here even when no record is set. The record points at the caller's full
// text: of 400 characters, 259 are kept here.
void QMProcessQueueInterface::SetError(const char* text) {
  if (text == nullptr)
    text = "";
  size_t n = strnlen(text, sizeof errorText_ - 1);
  memcpy(errorText_, text, n);
  errorText_[n] = '\0';
  if (record_ == nullptr)
    return;
  record_->kind = QMProcessQueueNotificationData::kError;
  record_->errorText = text;
  Post();
}

void QMProcessQueueInterface::NotifyWithData(QMQueueItemNotifyCustomData* data) {
  if (record_ == nullptr || !HasHandler()) {
    delete data;
    return;
  }
  record_->kind = QMProcessQueueNotificationData::kCustomData;
  record_->customData = data;
  Post();
}

bool QMProcessQueueInterface::Post() {
  LQueuedNotifyDataHandler* handler = sender_->GetQueuedNotifyDataHandler();
  if (handler == nullptr || record_ == nullptr)
    return false;
  handler->PostNotifyFromSender(code_, record_, sizeof *record_);
  return true;
}

// The record that every queue job's reports travel in to the main window, and the job's
// progress interface that fills and posts it. The record is copied by value through the
// queued notifications and read on the main thread; it carries pointers, so it is no
// format of any file and nothing outside this process reads it.
#pragma once

#include <cstdint>

#include "engine/queue_item_notify_custom_data.h"
#include "llib/gen/process_interface.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

class QMQueueItemBase;

struct QMProcessQueueNotificationData {
  static constexpr int32_t kFinished = 0;
  static constexpr int32_t kStarted = 1;
  static constexpr int32_t kError = 2;
  static constexpr int32_t kCustomData = 3;

  void ClearData() { *this = QMProcessQueueNotificationData(); }

  int32_t kind = kFinished;
  // The queue's item type: in a finished record it passes to the receiver, which deletes
  // it; otherwise the worker still uses it.
  QMQueueItemBase* item = nullptr;
  // Read only in kind 3; then the receiver owns and deletes it.
  QMQueueItemNotifyCustomData* customData = nullptr;
  // Read only in kind 2; may be gone by the time the record arrives.
  const char* errorText = nullptr;
  LProcessResult result = 0;
};

// Posts go to the sender's handler at the moment of the post; without one nothing is
// posted and what the post would hand over (custom data) is freed here instead.
class QMProcessQueueInterface : public LProcessInterface {
public:
  QMProcessQueueInterface(LQueuedNotifyDataSender& sender, uint32_t code) : sender_(&sender), code_(code) {}
  QMProcessQueueInterface(const QMProcessQueueInterface&) = delete;
  QMProcessQueueInterface& operator=(const QMProcessQueueInterface&) = delete;

  bool IsToStop() override;
  int ProcessWait(unsigned ms) override;
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override;
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
  // Keeps at most 259 characters; the record gets the caller's address.
  void SetError(const char* text) override;
  // Status and progress of a queue job do not reach the user interface; a job that wants
  // to show progress posts custom data.
  void SetStatus(const char*, int) override {}
  void SetProgress(double) override {}
  void SetProgressIndeterminateOn() override {}
  void SetProgressIndeterminateOff() override {}

  // Takes ownership of data.
  void NotifyWithData(QMQueueItemNotifyCustomData* data);
  // The record as it stands, to the handler if there is one; true when posted.
  bool Post();

  void SetRecord(QMProcessQueueNotificationData* record) { record_ = record; }
  QMProcessQueueNotificationData* GetRecord() const { return record_; }
  void SetStopSource(LThread* source) { stopSource_ = source; }
  LSignalObjectRef GetAbortSignal() const { return abort_; }
  const char* GetErrorText() const { return errorText_; }
  bool HasHandler() const { return sender_->GetQueuedNotifyDataHandler() != nullptr; }

private:
  QMProcessQueueNotificationData* record_ = nullptr;
  LQueuedNotifyDataSender* sender_;
  uint32_t code_;
  LThread* stopSource_ = nullptr;
  LSignalObject abort_;
  char errorText_[260] = {};
};

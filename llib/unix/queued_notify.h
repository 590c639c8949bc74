// Receivers of notifications posted from any thread and delivered on the main thread: a
// plain notification calls EvNotify once per post; a data notification hands a code and a
// copy of the sender's bytes to EvQueuedNotifyData. Before a receiver goes away its owner
// stops delivery, which drops exactly that receiver's undelivered notifications.
#pragma once

#include "llib/unix/thread_run_on_main_thread.h"

class LThreadQueuedNotify {
public:
  LThreadQueuedNotify() = default;
  LThreadQueuedNotify(const LThreadQueuedNotify&) = delete;
  LThreadQueuedNotify& operator=(const LThreadQueuedNotify&) = delete;
  virtual ~LThreadQueuedNotify() { ThreadQueuedNotifyDestroy(); }

  // Any thread: EvNotify runs once on the main thread.
  void PostQueueNotify();
  void ThreadQueuedNotifyDestroy() { dispatcher_.Close(); }

  virtual void EvNotify() = 0;

private:
  LThreadRunOnMainThread dispatcher_;
};

class LQueuedNotifyDataHandler {
public:
  LQueuedNotifyDataHandler() = default;
  LQueuedNotifyDataHandler(const LQueuedNotifyDataHandler&) = delete;
  LQueuedNotifyDataHandler& operator=(const LQueuedNotifyDataHandler&) = delete;
  virtual ~LQueuedNotifyDataHandler() { QueuedNotifyDataHandlerDestroy(); }

  // Any thread: copies length bytes of data (none when data is null); the sender may reuse
  // its buffer at once. The copy lives until EvQueuedNotifyData returns.
  void PostNotifyFromSender(unsigned code, const void* data, unsigned long length);
  void QueuedNotifyDataHandlerDestroy() { dispatcher_.Close(); }
  // On the main thread: delivers the notifications still queued now, in order.
  void QueuedNotifyDataHandlerDeliverPending() { dispatcher_.RunQueuedNow(); }

  virtual void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) = 0;

private:
  LThreadRunOnMainThread dispatcher_;
};

// The base of a worker object that posts its notifications to one handler (none: null).
class LQueuedNotifyDataSender {
public:
  explicit LQueuedNotifyDataSender(LQueuedNotifyDataHandler* handler = nullptr) : handler_(handler) {}

  void SetQueuedNotifyDataHandler(LQueuedNotifyDataHandler* handler) { handler_ = handler; }
  LQueuedNotifyDataHandler* GetQueuedNotifyDataHandler() const { return handler_; }
  void PostNotify(unsigned code, const void* data, unsigned long length) {
    if (handler_ != nullptr)
      handler_->PostNotifyFromSender(code, data, length);
  }

private:
  LQueuedNotifyDataHandler* handler_;
};

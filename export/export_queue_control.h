// QMExportQueueControl: what the main window does with the background export queue and its
// window when it closes: ask whether exports still run, show the queue, cancel them all,
// or close it all down. QMExportQueueControlOver serves it over the queue itself; the
// queue's window joins through the same operations when it exists.
#pragma once

#include "export/export_queue.h"
#include "llib/unix/queued_notify.h"

class QMExportQueueControl {
public:
  virtual ~QMExportQueueControl() = default;
  // Reports go to the handler from then on.
  virtual void Start(LQueuedNotifyDataHandler& handler) = 0;
  virtual bool IsWorking() const = 0;
  virtual void ShowQueueWindow() = 0;
  // Clears the queue, stops its thread at once and hides its window.
  virtual void CancelAll() = 0;
  // Closes the window and stops the thread at once.
  virtual void Shutdown() = 0;
};

class QMExportQueueControlOver : public QMExportQueueControl {
public:
  explicit QMExportQueueControlOver(QMExportQueue& queue) : queue_(queue) {}
  void Start(LQueuedNotifyDataHandler& handler) override {
    queue_.SetQueuedNotifyDataHandler(&handler);
    queue_.Start(QMExportQueue::kThreadPriority);
  }
  bool IsWorking() const override { return queue_.IsStillProcessing(); }
  void ShowQueueWindow() override {}
  void CancelAll() override {
    queue_.Clear();
    queue_.StopQueue();
  }
  void Shutdown() override { queue_.StopQueue(); }

private:
  QMExportQueue& queue_;
};

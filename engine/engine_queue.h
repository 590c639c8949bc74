// QMEngineQueue: what the engine does with each of its background queues: start it with
// its notifications going to the main window, stop it (asked, then awaited) and empty it.
// QMEngineQueueOf puts a process queue behind it.
#pragma once

#include <cstdint>

#include "llib/unix/queued_notify.h"

class QMEngineQueue {
public:
  virtual ~QMEngineQueue() = default;
  virtual bool IsRunning() const = 0;
  // Binds the handler to the queue's sender, then starts its dispatcher.
  virtual void Start(LQueuedNotifyDataHandler& handler, int priority) = 0;
  virtual void StopThreadSoon() = 0;
  virtual void StopThreadNow() = 0;
  virtual void Clear() = 0;
  // Drops the waiting jobs made for the clip (its handle); a queue whose jobs name no clip
  // keeps them.
  virtual void RemoveItemsForClip(uint32_t /*clip*/) {}
};

template <class Queue>
class QMEngineQueueOf : public QMEngineQueue {
public:
  template <class... Args>
  explicit QMEngineQueueOf(Args&&... args) : queue(std::forward<Args>(args)...) {}
  bool IsRunning() const override { return queue.IsRunning(); }
  void Start(LQueuedNotifyDataHandler& handler, int priority) override {
    queue.SetQueuedNotifyDataHandler(&handler);
    queue.Start(priority);
  }
  void StopThreadSoon() override { queue.StopThreadSoon(); }
  void StopThreadNow() override { queue.StopThreadNow(); }
  void Clear() override { queue.Clear(); }
  void RemoveItemsForClip(uint32_t clip) override {
    if constexpr (requires { queue.RemoveItemsForClip(clip); })
      queue.RemoveItemsForClip(clip);
  }

  Queue queue;
};

// QMPlaybackVideoQueue: the requests on their way from a preview's engine to its playback
// thread, oldest first. The owner's thread pushes, the playback thread pops; the lock
// guards only the list, and a byte on the wake-up signal ends the thread's wait at once.
#pragma once

#include <memory>

#include "llib/gen/process_interface.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "ui/playback_video_request.h"

class QMPlaybackVideoQueue {
public:
  static constexpr unsigned kPopTimeout = 3000;  // ms

  QMPlaybackVideoQueue() = default;
  QMPlaybackVideoQueue(const QMPlaybackVideoQueue&) = delete;
  QMPlaybackVideoQueue& operator=(const QMPlaybackVideoQueue&) = delete;
  ~QMPlaybackVideoQueue();

  // Every queued request of the same state goes; this one joins at the tail.
  void PushUnique(std::unique_ptr<QMPlaybackVideoRequest> request);
  // Queued only into an empty queue; otherwise deleted.
  void PushUniqueIfEmpty(std::unique_ptr<QMPlaybackVideoRequest> request);
  // The oldest request, waiting for one; none on the thread's stop request or after
  // kPopTimeout without a push.
  std::unique_ptr<QMPlaybackVideoRequest> Pop(LProcessInterface& process);
  void RemoveRequest(QMPlaybackVideoState state);
  bool HasRequest(QMPlaybackVideoState state) const;
  bool IsEmpty() const;
  // The requests are deleted after the lock is let go, so a request's sinks and sources
  // may take their time going.
  void Clear();

private:
  void Append(QMPlaybackVideoRequest* request);
  QMPlaybackVideoRequest* Detach(QMPlaybackVideoRequest* previous, QMPlaybackVideoRequest* request);

  QMPlaybackVideoRequest* head_ = nullptr;
  QMPlaybackVideoRequest* tail_ = nullptr;
  LSignalObject wakeUp_;
  mutable LLockObject lock_;
};

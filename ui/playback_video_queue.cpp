/*
 * Keeps a singly linked list that owns its requests: a push releases the unique_ptr into the
 * links, and Pop wraps the head in a new one. Append and Detach do the linking and expect the
 * caller to hold lock_. Pushes set wakeUp_ and Pop resets it under that same lock, so no push goes
 * unnoticed between Pop's look at the list and its wait.
 */
#include "ui/playback_video_queue.h"

namespace {

QMPlaybackVideoRequest* Next(QMPlaybackVideoRequest* request) {
  return static_cast<QMPlaybackVideoRequest*>(request->next);
}

void DeleteAll(QMPlaybackVideoRequest* request) {
  while (request) {
    QMPlaybackVideoRequest* after = Next(request);
    delete request;
    request = after;
  }
}

}  // namespace

// Takes no lock, so no other thread may still be using the queue.
QMPlaybackVideoQueue::~QMPlaybackVideoQueue() { DeleteAll(head_); }

void QMPlaybackVideoQueue::Append(QMPlaybackVideoRequest* request) {
  request->next = nullptr;
  if (tail_)
    tail_->next = request;
  else
    head_ = request;
  tail_ = request;
}

// previous is the request just before this one, or null for the head. The follower is returned
// because the request's own link is cleared.
QMPlaybackVideoRequest* QMPlaybackVideoQueue::Detach(QMPlaybackVideoRequest* previous,
                                                    QMPlaybackVideoRequest* request) {
  QMPlaybackVideoRequest* after = Next(request);
  if (previous)
    previous->next = after;
  else
    head_ = after;
  // Removing the only request makes tail_ null, which sends the next Append to head_.
  if (tail_ == request) tail_ = previous;
  request->next = nullptr;
  return after;
}

void QMPlaybackVideoQueue::PushUnique(std::unique_ptr<QMPlaybackVideoRequest> request) {
  QMPlaybackVideoRequest* gone = nullptr;
  {
    LLockObjectScope scope(lock_);
    QMPlaybackVideoRequest* previous = nullptr;
    for (QMPlaybackVideoRequest* at = head_; at;) {
      if (at->state != request->state) {
        previous = at;
        at = Next(at);
        continue;
      }
      // previous stays put after a removal. Pushing seek 300 onto seek 100, play, seek 200 unlinks
      // both old seeks and leaves play, seek 300.
      QMPlaybackVideoRequest* after = Detach(previous, at);
      at->next = gone;
      gone = at;
      at = after;
    }
    Append(request.release());
    wakeUp_.Set();
  }
  DeleteAll(gone);
}

void QMPlaybackVideoQueue::PushUniqueIfEmpty(std::unique_ptr<QMPlaybackVideoRequest> request) {
  LLockObjectScope scope(lock_);
  if (head_) return;  // the request goes with its pointer, after the lock
  Append(request.release());
  wakeUp_.Set();
}

std::unique_ptr<QMPlaybackVideoRequest> QMPlaybackVideoQueue::Pop(LProcessInterface& process) {
  for (;;) {
    lock_.Lock();
    if (head_) {
      QMPlaybackVideoRequest* first = head_;
      Detach(nullptr, first);
      lock_.Unlock();
      return std::unique_ptr<QMPlaybackVideoRequest>(first);
    }
    // Reset under the lock: a push after this sets the signal again.
    wakeUp_.Reset();
    lock_.Unlock();
    if (process.ProcessWaitSignal(wakeUp_, kPopTimeout) != kLWaitSignaled) return nullptr;
  }
}

void QMPlaybackVideoQueue::RemoveRequest(QMPlaybackVideoState state) {
  QMPlaybackVideoRequest* gone = nullptr;
  {
    LLockObjectScope scope(lock_);
    QMPlaybackVideoRequest* previous = nullptr;
    // One match is enough, since neither push leaves two requests of the same state queued.
    for (QMPlaybackVideoRequest* at = head_; at; previous = at, at = Next(at))
      if (at->state == state) {
        Detach(previous, at);
        gone = at;
        break;
      }
  }
  delete gone;
}

bool QMPlaybackVideoQueue::HasRequest(QMPlaybackVideoState state) const {
  LLockObjectScope scope(lock_);
  for (QMPlaybackVideoRequest* at = head_; at; at = Next(at))
    if (at->state == state) return true;
  return false;
}

bool QMPlaybackVideoQueue::IsEmpty() const {
  LLockObjectScope scope(lock_);
  return head_ == nullptr;
}

void QMPlaybackVideoQueue::Clear() {
  QMPlaybackVideoRequest* all;
  {
    LLockObjectScope scope(lock_);
    all = head_;
    // tail_ must go too, or the next Append would link onto a deleted request.
    head_ = tail_ = nullptr;
  }
  DeleteAll(all);
}

// Hand-off of work to the main thread: a dispatcher posts work items from any thread to
// the main event loop, which runs and deletes them in posting order. Each receiver owns a
// dispatcher and, before it goes away, takes back exactly its own undelivered items.
#pragma once

#include "llib/unix/lock_object.h"

// A piece of work created with new by the poster and deleted by the dispatcher.
class LThreadRunOnMainThreadData {
public:
  virtual ~LThreadRunOnMainThreadData() = default;
  virtual void MainThreadFunction() = 0;
};

class LThreadRunOnMainThread {
public:
  LThreadRunOnMainThread() = default;
  LThreadRunOnMainThread(const LThreadRunOnMainThread&) = delete;
  LThreadRunOnMainThread& operator=(const LThreadRunOnMainThread&) = delete;
  // Closes delivery when the owner has not done so.
  virtual ~LThreadRunOnMainThread();

  // Start and end delivery for the whole program; called on the main thread while the
  // application object exists. Items posted outside that time are deleted unrun.
  static void Init();
  static void Destroy();

  // Takes the item; any thread. Deleted unrun when delivery is closed.
  void RunOnMainThread(LThreadRunOnMainThreadData* item);
  // On the main thread: runs the queued items now, in order, instead of in the event loop.
  void RunQueuedNow();
  // Stops delivery for good: queued items are deleted unrun. A second call does nothing.
  void Close();

  // Items posted and not yet run or removed.
  int GetOutstandingCount();
  void IncRefCount();
  void DecRefCount();

private:
  bool open_ = true;
  bool closing_ = false;
  LLockObject lock_;
  int outstanding_ = 0;
};

// True on the main (event-loop) thread.
bool LIsMainThread();

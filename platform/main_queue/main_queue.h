// The main thread's queue of posted work over Qt's posted events: any thread posts a job,
// the main thread's event loop (also its nested loops) runs the jobs in posting order, and
// the owner of a receiver can take back that receiver's jobs that have not run yet.
#pragma once

#include <functional>
#include <memory>

namespace platform::main_queue {

class MainThreadJob {
public:
  virtual ~MainThreadJob() = default;
  virtual void Run() = 0;
};

// Starts delivery; called on the main thread once the application object exists. False
// when there is no application object or the caller is not its thread.
bool OpenMainQueue();
// Stops delivery for good (until opened again); jobs still queued are destroyed unrun.
void CloseMainQueue();

// Queues job to run on the main thread after every job posted before it. receiver only
// tags it for FlushMainQueue. False when the queue is closed: the job is destroyed unrun.
bool PostToMainThread(const void* receiver, std::unique_ptr<MainThreadJob> job);
bool PostToMainThread(const void* receiver, std::function<void()> job);

// Destroys, unrun, every queued job of receiver; jobs of other receivers stay. Called
// from another thread, it also waits until no job of receiver is running. Returns how
// many jobs were removed.
int FlushMainQueue(const void* receiver);

// Destroys, unrun, every queued job (of any receiver) that match accepts; match runs under
// the queue's lock, so it only looks at the job. Returns how many were removed.
int FlushMainQueueIf(const std::function<bool(const MainThreadJob&)>& match);
// How many queued jobs match accepts.
int CountMainQueueIf(const std::function<bool(const MainThreadJob&)>& match);

// On the main thread: takes the earliest queued job that match accepts (match runs under
// the queue's lock) and runs it now; false when none is queued.
bool RunFirstQueuedIf(const std::function<bool(const MainThreadJob&)>& match);

// On the main thread: runs every queued job of receiver now, in posting order, so that
// none is left behind when the receiver's owner is about to flush. Returns how many ran.
int RunQueuedNow(const void* receiver);

// True on the thread that runs the application's event loop (without an application
// object: the process's first thread).
bool IsMainThread();

}  // namespace platform::main_queue

// QMProcessQueue: a dispatcher thread with a locked list of waiting items and a fixed set of
// worker threads (QMProcessQueueThread). The dispatcher hands one item at a time to an idle
// worker; the worker runs the item's job, Process (interface, item, repository), and posts
// a started and a finished record (and whatever the job posts) to the main window.
//
// Item types derive from QMQueueItemBase and have a copy constructor, operator== where the
// queue compares items, and a free Process function. Lock order: the queue lock before a
// worker lock, never the reverse.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/freed_memory.h"
#include "engine/process_queue_data_repository.h"
#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/ref_list.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/signal_object_group.h"
#include "llib/unix/thread.h"
#include "project/project.h"

// Workers for the asked count and the configured processors (0: unknown, then the asked
// count stands): one for one asked, else at most one fewer than the processors, but one.
unsigned QMProcessQueueWorkerCount(unsigned asked, long processors);
// The system's configured processors; 0 when it cannot tell.
long QMConfiguredProcessorCount();
// Stops a worker, saying once a second which job holds it up.
void QMProcessQueueStopWorker(LThread& worker, uint32_t queueId, unsigned index,
                              uint32_t (*currentHandle)(LThread&));

template <class T>
class QMProcessQueueThread : public LThread {
public:
  QMProcessQueueThread(LQueuedNotifyDataSender& sender, uint32_t queueId,
                       QMProcessQueueDataRepository& repository)
      : repository_(repository), job_(sender, queueId) {}
  ~QMProcessQueueThread() override {
    StopThreadSoon();
    work_.Set();
    StopThreadNow();
    // Handed over but never started: nobody else will free it.
    delete current_;
    delete currentCopy_;
  }

  // On the dispatcher's thread. Takes ownership of item.
  void ProcessAsync(LProcessInterface& parent, T* item, const QMProject* project = nullptr) {
    (void)parent;
    idle_.store(false);
    current_ = item;
    currentHandle_.store(item->handle);
    T* copy = new T(*item);
    T* old;
    {
      LLockObjectScope hold(lock_);
      old = currentCopy_;
      currentCopy_ = copy;
    }
    delete old;
    if (project != nullptr) {
      if (!projectCopy_)
        projectCopy_.Assign(new QMProject());
      projectCopy_->CopyFrom(*project);
    }
    lastResult_.store(kLProcessFailed);
    work_.Set();
    if (!IsRunning())
      StartSame();
  }

  bool IsProcessingItem(const T& item) const {
    LLockObjectScope hold(lock_);
    return currentCopy_ != nullptr && *currentCopy_ == item;
  }
  // By the copy's handle: only items whose copies keep their id (exports) match.
  bool IsProcessingItem(uint32_t handle) const {
    LLockObjectScope hold(lock_);
    return currentCopy_ != nullptr && currentCopy_->handle == handle;
  }
  // A copy of the running job's item into out; out stays as it was while idle.
  void CopyCurrentItem(LPtr<T>& out) const {
    LLockObjectScope hold(lock_);
    if (currentCopy_ != nullptr)
      out.Assign(new T(*currentCopy_));
  }
  // The handle of the item handed over (its copy has an id of its own); 0 when idle.
  uint32_t GetCurrentHandle() const { return currentHandle_.load(); }
  bool IsIdle() const { return idle_.load(); }
  // On the dispatcher's thread, under the queue's lock: busy from the hand-off on.
  void Reserve() { idle_.store(false); }
  LProcessResult GetLastResult() const { return lastResult_.load(); }
  QMProcessQueueInterface& GetJobInterface() { return job_; }
  LSignalObjectRef GetDoneSignal() const { return done_; }

protected:
  void ThreadFunction() override {
    while (!IsToStop()) {
      if (ProcessWaitSignalForever(work_) != kLWaitSignaled)
        continue;
      work_.Reset();
      if (current_ == nullptr)
        continue;
      record_.ClearData();
      job_.GetAbortSignal().Reset();
      job_.SetRecord(&record_);
      record_.kind = QMProcessQueueNotificationData::kStarted;
      record_.item = current_;
      job_.Post();
      QMFreedMemory::Get().JobStarted();
      LProcessResult result = Process(job_, *current_, repository_);
      QMFreedMemory::Get().JobEnded();
      lastResult_.store(result);
      record_.kind = QMProcessQueueNotificationData::kFinished;
      record_.result = result;
      if (!job_.Post())
        delete current_;
      current_ = nullptr;
      T* copy;
      {
        LLockObjectScope hold(lock_);
        copy = currentCopy_;
        currentCopy_ = nullptr;
      }
      delete copy;
      currentHandle_.store(0);
      idle_.store(true);
      done_.Set();
    }
    // Stopped between a hand-off and its start: the item goes unposted, and the worker is
    // idle again for the next start.
    T* unstarted = std::exchange(current_, nullptr);
    if (unstarted != nullptr) {
      T* copy;
      {
        LLockObjectScope hold(lock_);
        copy = std::exchange(currentCopy_, nullptr);
      }
      delete copy;
      delete unstarted;
      currentHandle_.store(0);
      idle_.store(true);
      done_.Set();
    }
  }

private:
  T* current_ = nullptr;
  T* currentCopy_ = nullptr;  // under lock_
  std::atomic<LProcessResult> lastResult_{kLProcessFailed};
  mutable LLockObject lock_;
  LSignalObject done_;
  LSignalObject work_;
  // Written by the worker and the hand-off, read by the dispatcher and IsStillProcessing.
  std::atomic<bool> idle_{true};
  std::atomic<uint32_t> currentHandle_{0};
  QMProcessQueueNotificationData record_;
  QMProcessQueueDataRepository& repository_;
  QMProcessQueueInterface job_;
  LPtr<QMProject> projectCopy_;
};

template <class T>
class QMProcessQueue : public LThread, public LQueuedNotifyDataSender {
public:
  using Worker = QMProcessQueueThread<T>;

  QMProcessQueue(uint32_t queueId, QMProcessQueueDataRepository& repository, unsigned workersAsked,
                 long processors = QMConfiguredProcessorCount())
      : own_(*this, queueId), repository_(repository), queueId_(queueId) {
    own_.SetStopSource(this);
    unsigned count = QMProcessQueueWorkerCount(workersAsked, processors);
    for (unsigned i = 0; i < count; ++i) {
      workers_.emplace_back(new Worker(*this, queueId, repository));
      workers_.back()->GetJobInterface().SetStopSource(this);
    }
  }
  ~QMProcessQueue() override { StopQueue(); }
  QMProcessQueue(const QMProcessQueue&) = delete;
  QMProcessQueue& operator=(const QMProcessQueue&) = delete;

  // Ends the dispatcher and the workers and deletes the waiting items. A queue that
  // overrides the choices below calls it in its own destructor, so the dispatcher never
  // runs on a half-destroyed queue.
  void StopQueue() {
    // The dispatcher ends first and stops its workers as it ends, so none is deleted under
    // it. The workers are not asked from here: a stop request that meets the dispatcher's
    // start of a worker cuts LThread::Start's wait short, and the worker's thread would
    // then run after WaitToStop had passed it by.
    StopThreadSoon();
    StopThreadNow();
    for (unsigned i = 0; i < workers_.size(); ++i)
      QMProcessQueueStopWorker(*workers_[i], queueId_, i, &CurrentHandle);
    LLockObjectScope hold(lock_);
    items_.Clear();
  }

  // Takes ownership; a refused merge deletes the item, and the wake signal is set anyway.
  void AddItem(T* item, bool front) {
    {
      LLockObjectScope hold(lock_);
      if (MergeItem(*item)) {
        if (front)
          items_.AddTop(item);
        else
          items_.AddBottom(item);
        item = nullptr;
      }
    }
    delete item;
    wake_.Set();
  }
  void AddItem(const T& item, bool front) { AddItem(new T(item), front); }
  // Empties list; every item taken goes to the head, so a, b, c end as c, b, a.
  void AddItems(LList<T>& list) {
    bool linked = false;
    for (auto it = list.begin(); it.IsValid();) {
      T* item = list.Detach(it);
      LLockObjectScope hold(lock_);
      if (MergeItem(*item)) {
        items_.AddTop(item);
        linked = true;
      } else {
        delete item;
      }
    }
    if (linked)
      wake_.Set();
  }
  // Without force, an equal item running or waiting keeps the copy out. With force an
  // equal running job is aborted, equal waiting items go, and the copy goes first.
  bool AddItemUnique(const T& item, bool force) {
    if (!force) {
      for (auto& worker : workers_) {
        if (!worker->GetJobInterface().IsToStop() && worker->IsProcessingItem(item))
          return false;
      }
      LLockObjectScope hold(lock_);
      for (const T& waiting : items_) {
        if (waiting == item)
          return false;
      }
    }
    {
      LLockObjectScope hold(lock_);
      T* copy = new T(item);
      if (RemoveItemInt(item))
        items_.AddTop(copy);
      else
        items_.AddBottom(copy);
    }
    wake_.Set();
    return true;
  }
  bool RemoveItem(const T& item) {
    LLockObjectScope hold(lock_);
    return RemoveItemInt(item);
  }
  // The export queue's removal by handle: aborts the job that runs it, else deletes the
  // first waiting item with it.
  void RemoveItem(uint32_t handle) {
    LLockObjectScope hold(lock_);
    for (auto& worker : workers_) {
      if (worker->IsProcessingItem(handle)) {
        worker->GetJobInterface().GetAbortSignal().Set();
        return;
      }
    }
    for (auto it = items_.begin(); it.IsValid(); ++it) {
      if (it->handle == handle) {
        items_.Delete(it);
        return;
      }
    }
  }
  // Deletes the waiting items the predicate picks; running jobs go on. Their count.
  template <class Pick>
  int RemoveWaitingItemsIf(Pick pick) {
    LLockObjectScope hold(lock_);
    int removed = 0;
    for (auto it = items_.begin(); it.IsValid();) {
      if (pick(static_cast<const T&>(*it))) {
        items_.Delete(it);
        ++removed;
      } else {
        ++it;
      }
    }
    return removed;
  }
  // Copies of the waiting items, in list order.
  void CopyWaitingItems(LList<T>& out) const {
    LLockObjectScope hold(lock_);
    for (const T& item : items_)
      out.AddBottom(new T(item));
  }
  // Copies of the running jobs' items, each put at the head; true when out is not empty.
  bool CopyCurrentItems(LList<LListablePtr<T>>& out) const {
    LLockObjectScope hold(lock_);
    for (auto& worker : workers_) {
      LPtr<T> copy;
      worker->CopyCurrentItem(copy);
      if (copy)
        out.AddTop(new LListablePtr<T>(copy.Detach()));
    }
    return !out.IsEmpty();
  }
  // Aborts every running job and deletes every waiting item; the dispatcher, finding its
  // abort flag still set at its loop test, ends as on a stop request.
  void Clear() {
    LList<T> removed;
    {
      LLockObjectScope hold(lock_);
      for (auto& worker : workers_) {
        if (worker->IsRunning())
          worker->GetJobInterface().GetAbortSignal().Set();
      }
      removed.Assign(items_);
      own_.GetAbortSignal().Set();
    }
  }
  bool IsStillProcessing() const {
    LLockObjectScope hold(lock_);
    if (!items_.IsEmpty())
      return true;
    for (auto& worker : workers_) {
      if (!worker->IsIdle())
        return true;
    }
    return false;
  }

  unsigned GetWorkerCount() const { return static_cast<unsigned>(workers_.size()); }
  Worker& GetWorker(unsigned index) { return *workers_[index]; }
  uint32_t GetQueueId() const { return queueId_; }
  size_t GetWaitingCount() const {
    LLockObjectScope hold(lock_);
    return items_.GetCount();
  }
  // How often the dispatcher has woken up; an idle queue's stays still.
  uint64_t GetWakeCount() const { return wakeCount_.load(std::memory_order_relaxed); }

protected:
  // With the lock held; must not block on other threads.
  virtual T* GetNextProcessItem(const QMProject& project) {
    (void)project;
    T* last = nullptr;
    for (T& item : items_)
      last = &item;
    return last;
  }
  virtual bool MergeItem(const T& item) {
    (void)item;
    return true;
  }
  // For the overrides above.
  LList<T>& Items() { return items_; }
  // The snapshot that GetNextProcessItem is given, shared (null when it was given none): an
  // override may keep what it works out of it for as long as the same snapshot comes again.
  const std::shared_ptr<const QMProject>& NextItemSnapshot() const { return nextSnapshot_; }
  void SetNextItemSnapshot(std::shared_ptr<const QMProject> snapshot) { nextSnapshot_ = std::move(snapshot); }

  void ThreadFunction() override {
    for (auto& worker : workers_)
      worker->StartSame();
    own_.GetAbortSignal().Reset();
    while (!own_.IsToStop()) {
      LSignalObjectGroup group;
      // With every worker busy only a done signal can let an item out: the wake signal,
      // which stays set while items wait, would only spin the loop.
      if (FindIdleWorker() != nullptr)
        group.Add(wake_);
      for (auto& worker : workers_)
        group.Add(worker->GetDoneSignal());
      if (ProcessWaitSignalObjectGroup(group, kLWaitForever) != kLWaitSignaled)
        break;
      wakeCount_.fetch_add(1, std::memory_order_relaxed);
      // Every done signal goes, not only the chosen worker's: one left set, from a worker
      // that is not the one picked, would end each later wait at once. A worker marks
      // itself idle before it signals, so nothing is lost.
      for (auto& each : workers_)
        each->GetDoneSignal().Reset();
      Worker* worker = FindIdleWorker();
      if (worker == nullptr)
        continue;
      record_.ClearData();
      own_.GetAbortSignal().Reset();
      own_.SetRecord(&record_);
      {
        LLockObjectScope hold(lock_);
        if (items_.IsEmpty()) {
          // Nothing to hand out: the snapshot copy would be thrown away.
          wake_.Reset();
          continue;
        }
      }
      // Shared, not copied: a copy of a large project for each item handed out would cost
      // far more than the items.
      std::shared_ptr<const QMProject> snapshot = repository_.GetSnapshot();
      const QMProject none(false);
      T* next = nullptr;
      {
        LLockObjectScope hold(lock_);
        SetNextItemSnapshot(snapshot);
        next = items_.IsEmpty() ? nullptr : GetNextProcessItem(snapshot ? *snapshot : none);
        SetNextItemSnapshot(nullptr);
        if (next != nullptr) {
          LListIterator<T> at(next);
          next = items_.Detach(at);
          // Busy before the lock goes: between the list and the worker the item would
          // otherwise be in neither, and IsStillProcessing would say the queue is done.
          worker->Reserve();
        } else {
          // Nothing that may go now: sleep until an item is added or a job ends.
          wake_.Reset();
        }
      }
      if (next != nullptr)
        worker->ProcessAsync(own_, next);
    }
    for (auto& worker : workers_)
      worker->StopThreadSoon();
    for (unsigned i = 0; i < workers_.size(); ++i)
      QMProcessQueueStopWorker(*workers_[i], queueId_, i, &CurrentHandle);
    {
      LLockObjectScope hold(lock_);
      items_.Clear();
    }
    wake_.Reset();
  }

private:
  // The lock is held by the caller.
  bool RemoveItemInt(const T& item) {
    bool found = false;
    for (auto& worker : workers_) {
      if (worker->IsProcessingItem(item)) {
        worker->GetJobInterface().GetAbortSignal().Set();
        found = true;
        break;
      }
    }
    for (auto it = items_.begin(); it.IsValid();) {
      if (*it == item) {
        items_.Delete(it);
        found = true;
      } else {
        ++it;
      }
    }
    return found;
  }
  Worker* FindIdleWorker() {
    for (auto& worker : workers_) {
      if (worker->IsIdle())
        return worker.get();
    }
    return nullptr;
  }
  static uint32_t CurrentHandle(LThread& worker) { return static_cast<Worker&>(worker).GetCurrentHandle(); }

  mutable LLockObject lock_;
  LList<T> items_;  // under lock_, head first
  std::shared_ptr<const QMProject> nextSnapshot_;  // under lock_
  std::vector<std::unique_ptr<Worker>> workers_;
  QMProcessQueueInterface own_;
  QMProcessQueueNotificationData record_;
  QMProcessQueueDataRepository& repository_;
  uint32_t queueId_;
  LSignalObject wake_;
  std::atomic<uint64_t> wakeCount_{0};
};

// The modal wait until a queue is idle: 0 once it is, 1 when the user cancelled.
template <class T>
struct QMProcessQueueWaitProcessData {
  QMProcessQueue<T>* queue;
  const char* statusText;
};

template <class T>
LProcessResult Process(LProcessInterface& process, QMProcessQueueWaitProcessData<T>& data) {
  process.SetStatus(data.statusText, 0);
  process.SetStatus("Please wait...", 1);
  process.SetProgressIndeterminateOn();
  while (data.queue->IsStillProcessing()) {
    if (process.ProcessWait(100) == kLWaitStopRequested)
      return kLProcessStopped;
  }
  return kLProcessCompleted;
}

#include "llib/unix/thread_run_on_main_thread.h"

#include <memory>

#include "platform/main_queue/main_queue.h"

namespace {

// Runs or, when taken back, only deletes the item; either way the count drops once. It
// drops before the item runs, because the item may destroy its own receiver.
class ItemJob : public platform::main_queue::MainThreadJob {
public:
  ItemJob(LThreadRunOnMainThread* dispatcher, LThreadRunOnMainThreadData* item)
      : dispatcher_(dispatcher), item_(item) {}
  ~ItemJob() override {
    if (dispatcher_ != nullptr)
      dispatcher_->DecRefCount();
  }
  void Run() override {
    dispatcher_->DecRefCount();
    dispatcher_ = nullptr;
    item_->MainThreadFunction();
  }

private:
  LThreadRunOnMainThread* dispatcher_;
  std::unique_ptr<LThreadRunOnMainThreadData> item_;
};

}  // namespace

LThreadRunOnMainThread::~LThreadRunOnMainThread() { Close(); }

void LThreadRunOnMainThread::Init() { platform::main_queue::OpenMainQueue(); }

void LThreadRunOnMainThread::Destroy() { platform::main_queue::CloseMainQueue(); }

void LThreadRunOnMainThread::RunOnMainThread(LThreadRunOnMainThreadData* item) {
  lock_.Lock();
  bool accepting = open_ && !closing_;
  if (accepting)
    ++outstanding_;
  lock_.Unlock();
  if (!accepting) {
    delete item;
    return;
  }
  // A refused post destroys the job, which deletes the item and takes the count back.
  platform::main_queue::PostToMainThread(this, std::make_unique<ItemJob>(this, item));
}

void LThreadRunOnMainThread::RunQueuedNow() { platform::main_queue::RunQueuedNow(this); }

void LThreadRunOnMainThread::Close() {
  lock_.Lock();
  bool wasOpen = open_;
  closing_ = true;
  lock_.Unlock();
  if (!wasOpen)
    return;
  platform::main_queue::FlushMainQueue(this);
  lock_.Lock();
  open_ = false;
  lock_.Unlock();
}

int LThreadRunOnMainThread::GetOutstandingCount() {
  lock_.Lock();
  int count = outstanding_;
  lock_.Unlock();
  return count;
}

void LThreadRunOnMainThread::IncRefCount() {
  lock_.Lock();
  ++outstanding_;
  lock_.Unlock();
}

void LThreadRunOnMainThread::DecRefCount() {
  lock_.Lock();
  --outstanding_;
  lock_.Unlock();
}

bool LIsMainThread() { return platform::main_queue::IsMainThread(); }

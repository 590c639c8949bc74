/*
 * Turns each post into an object of its own that the dispatcher runs on the main thread, where it
 * calls back into the receiver.
 */
#include "llib/unix/queued_notify.h"

#include <cstring>
#include <memory>

namespace {

class LThreadQueuedNotifyData : public LThreadRunOnMainThreadData {
public:
  explicit LThreadQueuedNotifyData(LThreadQueuedNotify* receiver) : receiver_(receiver) {}
  void MainThreadFunction() override { receiver_->EvNotify(); }

private:
  // A bare pointer: the receiver must close its dispatcher before it goes away, or a queued call
  // would reach a dead object.
  LThreadQueuedNotify* receiver_;
};

class LQueuedNotifyDataHandlerData : public LThreadRunOnMainThreadData {
public:
  LQueuedNotifyDataHandlerData(LQueuedNotifyDataHandler* handler, unsigned code, const void* data,
                               unsigned long length)
      : handler_(handler), code_(code), length_(length) {
    // The bytes are copied on the posting thread, before the post returns, which frees the
    // sender's buffer. With null data the handler gets a null pointer, together with the length as
    // it was given.
    if (data != nullptr) {
      copy_ = std::make_unique<unsigned char[]>(length);
      std::memcpy(copy_.get(), data, length);
    }
  }
  void MainThreadFunction() override { handler_->EvQueuedNotifyData(code_, copy_.get(), length_); }

private:
  LQueuedNotifyDataHandler* handler_;
  unsigned code_;
  std::unique_ptr<unsigned char[]> copy_;
  unsigned long length_;
};

}  // namespace

void LThreadQueuedNotify::PostQueueNotify() { dispatcher_.RunOnMainThread(new LThreadQueuedNotifyData(this)); }

void LQueuedNotifyDataHandler::PostNotifyFromSender(unsigned code, const void* data, unsigned long length) {
  dispatcher_.RunOnMainThread(new LQueuedNotifyDataHandlerData(this, code, data, length));
}

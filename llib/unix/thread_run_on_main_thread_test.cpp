/*
 * Posts counted items and notifications, then drives a TestMainLoop on the test's own thread and
 * checks what was run, what was only deleted, and in which order. Items posted straight to a
 * dispatcher report to a Tally, which must outlive them because even an unrun item reports its
 * deletion. The receiver tests go through the queued-notify classes instead and look at the calls
 * that arrive. Posts made inside a loop's lifetime wait until the test runs it, so the state
 * between posting and delivery can be checked too.
 */
#include "llib/unix/thread_run_on_main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "llib/unix/queued_notify.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

// Counts how often it ran and was deleted, and whether it ran on the main thread.
struct Tally {
  std::atomic<int> runs{0};
  // Atomic because an item that a closed dispatcher turns away is deleted on the posting thread,
  // which need not be the main one.
  std::atomic<int> deletions{0};
  std::atomic<int> offMainThread{0};
  std::vector<int> order;  // main thread only
};

class CountedItem : public LThreadRunOnMainThreadData {
public:
  CountedItem(Tally& tally, int number) : tally_(tally), number_(number) {}
  ~CountedItem() override { ++tally_.deletions; }
  void MainThreadFunction() override {
    ++tally_.runs;
    if (!LIsMainThread())
      ++tally_.offMainThread;
    tally_.order.push_back(number_);
  }

private:
  Tally& tally_;
  int number_;
};

class Recorder : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override {
    codes.push_back(code);
    // The explicit length keeps zero bytes in the text, and null gets its own marker so that it
    // differs from an empty buffer.
    texts.push_back(data == nullptr ? std::string("(null)") : std::string(static_cast<const char*>(data), length));
  }
  std::vector<unsigned> codes;
  std::vector<std::string> texts;
};

TEST(MainThreadHandOff, JobsFromAWorkerRunOnTheMainThreadInOrder) {
  TestMainLoop loop;
  EXPECT_TRUE(LIsMainThread());
  LThreadRunOnMainThread dispatcher;
  Tally tally;
  constexpr int kJobs = 2000;
  std::thread worker([&] {
    EXPECT_FALSE(LIsMainThread());
    for (int i = 0; i < kJobs; ++i)
      dispatcher.RunOnMainThread(new CountedItem(tally, i));
  });
  // The loop starts while the worker may still be posting, so posting and delivery overlap here.
  ASSERT_TRUE(loop.RunUntil([&] { return tally.runs.load() == kJobs; }));
  worker.join();
  EXPECT_EQ(tally.deletions.load(), kJobs);
  EXPECT_EQ(tally.offMainThread.load(), 0);
  std::vector<int> expected(kJobs);
  for (int i = 0; i < kJobs; ++i)
    expected[i] = i;
  EXPECT_EQ(tally.order, expected);
  EXPECT_EQ(dispatcher.GetOutstandingCount(), 0);
}

TEST(MainThreadHandOff, NotificationDataIsACopyDeliveredOnce) {
  TestMainLoop loop;
  Recorder recorder;
  std::thread sender([&] {
    char buffer[4];
    std::memcpy(buffer, "abc", 4);
    recorder.PostNotifyFromSender(1, buffer, 4);
    std::memcpy(buffer, "xyz", 4);  // reused at once
    recorder.PostNotifyFromSender(2, buffer, 4);
    recorder.PostNotifyFromSender(3, nullptr, 0);
  });
  // Joining first means the sender's buffer is gone before the main thread delivers anything, so
  // the right texts can come only from copies.
  sender.join();
  ASSERT_TRUE(loop.RunUntil([&] { return recorder.codes.size() == 3; }));
  // Drains whatever is left, so a notification delivered twice would show up as a fourth code.
  loop.RunPending();
  EXPECT_EQ(recorder.codes, std::vector<unsigned>({1, 2, 3}));
  EXPECT_EQ(recorder.texts, std::vector<std::string>({std::string("abc", 4), std::string("xyz", 4), "(null)"}));
  recorder.QueuedNotifyDataHandlerDestroy();
}

TEST(MainThreadHandOff, StoppingDeliveryRemovesOnlyThatReceiversItems) {
  TestMainLoop loop;
  Tally stopped, other;
  LThreadRunOnMainThread stoppedDispatcher, otherDispatcher;
  // The posts alternate, so Close has to pick its own three items out from between the other
  // dispatcher's.
  for (int i = 0; i < 3; ++i) {
    stoppedDispatcher.RunOnMainThread(new CountedItem(stopped, i));
    otherDispatcher.RunOnMainThread(new CountedItem(other, i));
  }
  EXPECT_EQ(stoppedDispatcher.GetOutstandingCount(), 3);
  stoppedDispatcher.Close();
  EXPECT_EQ(stopped.deletions.load(), 3);
  EXPECT_EQ(stoppedDispatcher.GetOutstandingCount(), 0);
  // The dispatcher deletes this item inside the call, so the count reaches 4 without the loop
  // running.
  stoppedDispatcher.RunOnMainThread(new CountedItem(stopped, 9));  // posts nothing now
  EXPECT_EQ(stopped.deletions.load(), 4);
  ASSERT_TRUE(loop.RunUntil([&] { return other.runs.load() == 3; }));
  loop.RunPending();
  EXPECT_EQ(stopped.runs.load(), 0);
  EXPECT_EQ(other.order, std::vector<int>({0, 1, 2}));
  stoppedDispatcher.Close();  // a second call does nothing
}

TEST(MainThreadHandOff, AStoppedPlainReceiverGetsNoMoreCalls) {
  TestMainLoop loop;
  struct Counter : LThreadQueuedNotify {
    void EvNotify() override { ++calls; }
    int calls = 0;
  } counter, witness;
  // The witness posts last. With delivery in posting order, its call shows that the counter's turn
  // has passed, so a missing call is really missing and not just late.
  counter.PostQueueNotify();
  counter.PostQueueNotify();
  witness.PostQueueNotify();
  ASSERT_TRUE(loop.RunUntil([&] { return witness.calls == 1; }));
  EXPECT_EQ(counter.calls, 2);  // each post gives one call
  counter.ThreadQueuedNotifyDestroy();
  counter.PostQueueNotify();
  witness.PostQueueNotify();
  ASSERT_TRUE(loop.RunUntil([&] { return witness.calls == 2; }));
  EXPECT_EQ(counter.calls, 2);
}

TEST(MainThreadHandOff, AReceiverMayDestroyItselfWhenNotified) {
  TestMainLoop loop;
  struct SelfDeleting : LThreadQueuedNotify {
    explicit SelfDeleting(bool& gone) : gone_(gone) {}
    ~SelfDeleting() override { gone_ = true; }
    void EvNotify() override { delete this; }
    // Refers to a local of the test, since the receiver itself can't be asked once it is deleted.
    bool& gone_;
  };
  bool gone = false;
  auto* receiver = new SelfDeleting(gone);
  receiver->PostQueueNotify();
  ASSERT_TRUE(loop.RunUntil([&] { return gone; }));
}

TEST(MainThreadHandOff, AfterTheLoopHasFinishedPostingRunsNothing) {
  // The tally and the dispatcher are declared outside the loop's scope, because the item still
  // queued at its end touches both when it is deleted.
  Tally tally;
  LThreadRunOnMainThread dispatcher;
  {
    TestMainLoop loop;
    dispatcher.RunOnMainThread(new CountedItem(tally, 0));  // still queued at the end
  }
  EXPECT_EQ(tally.deletions.load(), 1);
  // Close was not called on this dispatcher, so it still accepts and counts the item. The refusal
  // comes from the main queue, and destroying the job deletes the item and brings the count back
  // to 0.
  dispatcher.RunOnMainThread(new CountedItem(tally, 1));
  EXPECT_EQ(tally.runs.load(), 0);
  EXPECT_EQ(tally.deletions.load(), 2);
  EXPECT_EQ(dispatcher.GetOutstandingCount(), 0);
}

}  // namespace

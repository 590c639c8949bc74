/*
 * Runs the process queue with fake jobs whose timing the tests control. An added FakeItem reaches
 * Process on a worker, which logs the key in a JobLog, posts custom data if asked, waits at the
 * gate and logs its result. Tests keep the gate shut to hold a job busy while they add, remove,
 * clear or stop, or open it first so that jobs run straight through. Live counts of items and
 * custom data show whether the last owner freed them. Each log is declared before its queue, so it
 * outlives the workers that write to it.
 */
#include "engine/process_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_queue/test_main_loop.h"

namespace {

// What the fake jobs share with a test: the order they ran in, their results, and a gate
// that holds them until the test opens it (or their interface aborts them).
struct JobLog {
  // Guards started and ended, which workers append to while a test polls the counts. Tests read a
  // vector without it only when no job can append to that vector any more, because the jobs have
  // ended or are held at the gate.
  std::mutex mutex;
  std::vector<int> started;
  std::vector<std::pair<int, LProcessResult>> ended;
  LSignalObject gate;
  // Atomic because the test creates items while workers or the receiver may delete others. Copies
  // count too, so zero means that no item and no copy is left.
  std::atomic<int> alive{0};
  // Workers read this without the mutex, so a test sets it before it starts a queue.
  int customPosts = 0;

  size_t StartedCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return started.size();
  }
  size_t EndedCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return ended.size();
  }
};

struct FakeItem : QMQueueItemBase {
  FakeItem(JobLog& jobLog, int itemKey) : log(&jobLog), key(itemKey) { ++log->alive; }
  // Copies keep the id, as export items do, so the handle operations can be tried.
  FakeItem(const FakeItem& other) : QMQueueItemBase(other), log(other.log), key(other.key) { ++log->alive; }
  ~FakeItem() override { --log->alive; }
  // Equality goes by key alone, so a temporary FakeItem with the same key is enough to find a
  // waiting or running job.
  bool operator==(const FakeItem& other) const { return key == other.key; }
  JobLog* log;
  int key;
};

struct FakeCustomData : QMQueueItemNotifyCustomData {
  explicit FakeCustomData(std::atomic<int>& live) : count(live) { ++count; }
  ~FakeCustomData() override { --count; }
  std::atomic<int>& count;
};

// Shared by the tests: one that left an object alive would also upset the count in those after it.
std::atomic<int> liveCustomData{0};

// The start is logged before the wait, so StartedCount tells a test that a job now occupies a
// worker. The wait's return value is ignored because IsToStop decides the result: a job aborted
// with the gate already open still ends as stopped. The end is logged before the worker gets the
// result back, which is why tests that count live items also wait for IsStillProcessing or for the
// queue's end.
LProcessResult Process(QMProcessQueueInterface& process, FakeItem& item, QMProcessQueueDataRepository&) {
  JobLog& log = *item.log;
  {
    std::lock_guard<std::mutex> hold(log.mutex);
    log.started.push_back(item.key);
  }
  for (int i = 0; i < log.customPosts; ++i)
    process.NotifyWithData(new FakeCustomData(liveCustomData));
  process.ProcessWaitSignal(log.gate, kLWaitForever);
  LProcessResult result = process.IsToStop() ? kLProcessStopped : kLProcessCompleted;
  std::lock_guard<std::mutex> hold(log.mutex);
  log.ended.emplace_back(item.key, result);
  return result;
}

// Waits on the worker's own terms: no sleeps of fixed length decide a test.
bool WaitFor(const std::function<bool()>& done) {
  // 30000 tries with a sleep of 1 ms each allow a slow machine at least 30 seconds, while a fast
  // one goes on about a millisecond after the condition holds. The condition is called many times,
  // so it must not change anything.
  for (int i = 0; i < 30000; ++i) {
    if (done())
      return true;
    usleep(1000);
  }
  return false;
}

using FakeQueue = QMProcessQueue<FakeItem>;

// The expected counts leave one processor free but keep at least one worker: 4 asked on 4
// processors give 3, and 4 asked on 2 give 1. With 0 processors the request is taken as it is, so
// 4 asked give 4.
TEST(ProcessQueueWorkers, CountFollowsProcessorsAndRequest) {
  struct Case {
    unsigned asked;
    long processors;
    unsigned expected;
  } cases[] = {
      {1, 1, 1}, {2, 1, 1}, {4, 1, 1}, {1, 2, 1}, {2, 2, 1}, {4, 2, 1},
      {1, 4, 1}, {2, 4, 2}, {4, 4, 3}, {4, 0, 4}, {2, 0, 2}, {1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QMProcessQueueWorkerCount(c.asked, c.processors), c.expected)
        << c.asked << " asked on " << c.processors << " processors";
    QMProcessQueueDataRepository repository;
    FakeQueue queue(1, repository, c.asked, c.processors);
    EXPECT_EQ(queue.GetWorkerCount(), c.expected);
  }
}

TEST(ProcessQueue, ItemsAddedBeforeStartRunInOrderAfterStart) {
  JobLog log;
  log.gate.Set();
  {
    QMProcessQueueDataRepository repository;
    FakeQueue queue(1, repository, 1, 4);
    // At the head: first in, first out; at the tail: runs next.
    queue.AddItem(new FakeItem(log, 1), true);
    queue.AddItem(new FakeItem(log, 2), true);
    queue.AddItem(new FakeItem(log, 3), true);
    // From head to tail the list now reads 3, 2, 1, 4. The next job is taken from the tail, which
    // gives the run order 4, 1, 2, 3.
    queue.AddItem(new FakeItem(log, 4), false);
    // Gives a job that ran before Start 20 ms to show up in the log.
    usleep(20000);
    EXPECT_EQ(log.StartedCount(), 0u);
    ASSERT_TRUE(queue.Start(0));
    ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 4; }));
    EXPECT_TRUE(WaitFor([&] { return !queue.IsStillProcessing(); }));
    EXPECT_EQ(log.started, (std::vector<int>{4, 1, 2, 3}));
  }
  // No handler was bound: the workers freed the finished items.
  EXPECT_EQ(log.alive.load(), 0);
}

// An export waits until the sound queue says it is done, then reads the clips' sounds: the
// queue may not say so while an item is between its list and its worker.
TEST(ProcessQueue, AnItemBeingHandedOverCountsAsProcessing) {
  JobLog log;
  log.gate.Set();
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 1, 4);
  ASSERT_TRUE(queue.Start(0));
  // Lookers on other threads too, so that one asks just as the dispatcher lets go.
  std::atomic<int> early{0};
  std::atomic<size_t> added{0};
  std::atomic<bool> over{false};
  auto look = [&] {
    while (!over.load()) {
      // The order of the three reads matters. Every item counted in before was already added when
      // the queue is asked, so an idle answer with fewer jobs ended means that one was overlooked.
      // A job that ends between the question and the last read only raises the ended count, so it
      // can hide an early answer but not raise a false alarm.
      const size_t before = added.load();
      if (!queue.IsStillProcessing() && log.EndedCount() < before) ++early;
    }
  };
  std::vector<std::thread> lookers;
  for (int i = 0; i < 2; ++i) lookers.emplace_back(look);
  for (int i = 0; i < 500; ++i) {
    queue.AddItem(new FakeItem(log, i), true);
    // Raised only after AddItem returns, so a looker never expects an item that the queue has not
    // been given yet.
    added.fetch_add(1);
    // One item at a time: each of the 500 rounds gives the lookers a new handover with no other
    // job around to make the queue look busy.
    ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == size_t(i) + 1; }));
  }
  over.store(true);
  for (std::thread& t : lookers) t.join();
  EXPECT_EQ(early.load(), 0) << "times the queue said it was done before its item ran";
}

TEST(ProcessQueue, AddItemUniqueAgainstBusyAndWaitingItems) {
  JobLog log;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 1, 4);
  ASSERT_TRUE(queue.Start(0));
  queue.AddItem(new FakeItem(log, 7), true);
  ASSERT_TRUE(WaitFor([&] { return log.StartedCount() == 1; }));

  // The shut gate keeps 7 running, so its equal is refused although the waiting list is empty.
  EXPECT_FALSE(queue.AddItemUnique(FakeItem(log, 7), false));
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
  EXPECT_TRUE(queue.AddItemUnique(FakeItem(log, 8), false));
  EXPECT_FALSE(queue.AddItemUnique(FakeItem(log, 8), false));
  EXPECT_EQ(queue.GetWaitingCount(), 1u);

  // With force the running job is aborted and the copy goes first.
  EXPECT_TRUE(queue.AddItemUnique(FakeItem(log, 7), true));
  ASSERT_TRUE(WaitFor([&] { return log.EndedCount() >= 1; }));
  // The gate is still shut and would hold 8, so the aborted 7 is the only job that can have ended.
  EXPECT_EQ(log.ended[0], std::make_pair(7, kLProcessStopped));
  log.gate.Set();
  ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 3; }));
  // The forced copy of 7 does not overtake 8, which was already waiting.
  EXPECT_EQ(log.started, (std::vector<int>{7, 8, 7}));
}

TEST(ProcessQueue, RunningCopiesAndRemovalByHandle) {
  JobLog log;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(7, repository, 2, 4);
  ASSERT_TRUE(queue.Start(0));
  LList<LListablePtr<FakeItem>> running;
  EXPECT_FALSE(queue.CopyCurrentItems(running));
  queue.AddItem(new FakeItem(log, 1), false);
  queue.AddItem(new FakeItem(log, 2), false);
  ASSERT_TRUE(WaitFor([&] { return log.StartedCount() == 2; }));
  auto* waiting = new FakeItem(log, 3);
  // Read before AddItem, because the item belongs to the queue from then on and may be deleted at
  // any time.
  uint32_t waitingHandle = waiting->handle;
  queue.AddItem(waiting, false);
  EXPECT_TRUE(queue.CopyCurrentItems(running));
  std::vector<int> keys;
  for (const auto& copy : running)
    keys.push_back(copy->key);
  // Which worker took which item is not fixed, so the keys are sorted before they are compared.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<int>{1, 2}));
  queue.RemoveItem(waitingHandle);
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
  // A running job is found by its copy's handle.
  queue.RemoveItem(running.GetFirst()->Get()->handle);
  ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 1; }));
  EXPECT_EQ(log.ended[0].second, kLProcessStopped);
  log.gate.Set();
}

TEST(ProcessQueue, ClearAbortsBusyJobsAndDeletesWaitingOnes) {
  JobLog log;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 2, 4);
  ASSERT_EQ(queue.GetWorkerCount(), 2u);
  ASSERT_TRUE(queue.Start(0));
  queue.AddItem(new FakeItem(log, 1), false);
  queue.AddItem(new FakeItem(log, 2), false);
  ASSERT_TRUE(WaitFor([&] { return log.StartedCount() == 2; }));
  // Both workers are held at the gate, so 3, 4 and 5 have to stay in the list.
  for (int key = 3; key <= 5; ++key)
    queue.AddItem(new FakeItem(log, key), false);
  EXPECT_EQ(queue.GetWaitingCount(), 3u);

  queue.Clear();
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
  ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 2; }));
  // The gate was never opened, so only Clear's aborts can have ended these two jobs.
  for (const auto& [key, result] : log.ended)
    EXPECT_EQ(result, kLProcessStopped) << key;
  EXPECT_TRUE(WaitFor([&] { return !queue.IsStillProcessing(); }));
  EXPECT_EQ(log.StartedCount(), 2u);
  EXPECT_EQ(log.alive.load(), 0);
}

TEST(ProcessQueue, StopDeletesWaitingItemsAndStartsAgain) {
  JobLog log;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 1, 4);
  // The second round shows that a stopped queue can start again and that the first stop does not
  // end the new jobs early. In each round the first item is held at the gate and the other two
  // wait; the stop aborts the first and deletes the others before they run, so only 1 and 11 ever
  // start.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(queue.Start(0));
    queue.AddItem(new FakeItem(log, 10 * round + 1), false);
    ASSERT_TRUE(WaitFor([&] { return log.StartedCount() == static_cast<size_t>(round + 1); }));
    queue.AddItem(new FakeItem(log, 10 * round + 2), true);
    queue.AddItem(new FakeItem(log, 10 * round + 3), true);
    queue.StopThreadSoon();
    queue.StopThreadNow();
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_EQ(queue.GetWaitingCount(), 0u);
    EXPECT_FALSE(queue.IsStillProcessing());
    EXPECT_EQ(log.alive.load(), 0) << "round " << round;
  }
  EXPECT_EQ(log.started, (std::vector<int>{1, 11}));
  ASSERT_EQ(log.ended.size(), 2u);
  for (const auto& [key, result] : log.ended)
    EXPECT_EQ(result, kLProcessStopped) << key;
}

TEST(ProcessQueue, IdleQueueWithFinishedWorkersSleeps) {
  // The second worker finishes last, so that the worker the dispatcher picks first when it
  // wakes is not the one whose done signal woke it.
  JobLog first, second;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 2, 4);
  ASSERT_EQ(queue.GetWorkerCount(), 2u);
  ASSERT_TRUE(queue.Start(0));
  queue.AddItem(new FakeItem(first, 1), false);
  ASSERT_TRUE(WaitFor([&] { return first.StartedCount() == 1; }));
  queue.AddItem(new FakeItem(second, 2), false);
  ASSERT_TRUE(WaitFor([&] { return second.StartedCount() == 1; }));
  first.gate.Set();
  // Worker 0 is expected to have the first job, which was added while both workers were free.
  // Seeing it idle before the second gate opens fixes which worker finishes last.
  ASSERT_TRUE(WaitFor([&] { return queue.GetWorker(0).IsIdle(); }));
  second.gate.Set();
  ASSERT_TRUE(WaitFor([&] { return !queue.IsStillProcessing(); }));
  // Time for the dispatcher to take the last done signal (longer on a loaded machine: it
  // is taken once the count rests a while); then nothing may wake it. A dispatcher that
  // keeps waking never rests.
  uint64_t before = queue.GetWakeCount();
  // Ends as soon as the count stays the same over 100 ms, and after 20 rounds at the latest. For a
  // dispatcher that keeps waking, before is then just the latest count, and the check after the
  // next 200 ms fails.
  for (int tries = 0; tries < 20; ++tries) {
    usleep(100000);
    const uint64_t now = queue.GetWakeCount();
    if (now == before) break;
    before = now;
  }
  usleep(200000);
  EXPECT_EQ(queue.GetWakeCount(), before);
  // Still awake to new work.
  queue.AddItem(new FakeItem(second, 3), false);
  ASSERT_TRUE(WaitFor([&] { return second.EndedCount() == 2; }));
}

// Ignores every stop for a while, as a job stuck in a long call would.
struct StuckItem : QMQueueItemBase {
  StuckItem() = default;
  // The base is built anew instead of copied, so the source's handle is not passed on as it is for
  // a FakeItem.
  StuckItem(const StuckItem&) : QMQueueItemBase() {}
  bool operator==(const StuckItem&) const { return false; }
};
std::atomic<bool> stuckStarted{false};
LProcessResult Process(QMProcessQueueInterface&, StuckItem&, QMProcessQueueDataRepository&) {
  stuckStarted = true;
  // 1.3 seconds is long enough for the stopping queue to report the job it waits for, yet short
  // enough that it does so only once; the test compares the whole output, so a second report would
  // fail it.
  usleep(1300 * 1000);
  return kLProcessCompleted;
}

TEST(ProcessQueue, StopWaitingOnAStuckJobSaysWhichJob) {
  QMProcessQueueDataRepository repository;
  stuckStarted = false;
  QMProcessQueue<StuckItem> queue(6, repository, 1, 4);
  ASSERT_TRUE(queue.Start(0));
  auto* item = new StuckItem();
  uint32_t handle = item->handle;
  queue.AddItem(item, true);
  // The job has to be running before the stop. While still waiting it would be deleted with the
  // list, and there would be nothing to report.
  ASSERT_TRUE(WaitFor([] { return stuckStarted.load(); }));
  testing::internal::CaptureStderr();
  queue.StopThreadSoon();
  queue.StopThreadNow();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "queue 6: worker 0 still runs job " + std::to_string(handle) + "\n");
}

// Refuses odd keys and runs the head first.
class MergingQueue : public FakeQueue {
public:
  using FakeQueue::FakeQueue;
  // The queue has to stop while this class still exists: once its destructor is done, virtual
  // calls from the queue's threads would no longer reach the overrides below.
  ~MergingQueue() override { StopQueue(); }

protected:
  FakeItem* GetNextProcessItem(const QMProject&) override { return Items().GetFirst(); }
  bool MergeItem(const FakeItem& item) override { return item.key % 2 == 0; }
};

TEST(ProcessQueue, OverriddenMergeAndNextItem) {
  JobLog log;
  log.gate.Set();
  QMProcessQueueDataRepository repository;
  MergingQueue queue(1, repository, 1, 4);
  LList<FakeItem> list;
  for (int key = 1; key <= 6; ++key)
    list.AddBottom(new FakeItem(log, key));
  queue.AddItems(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(queue.GetWaitingCount(), 3u);
  queue.AddItem(new FakeItem(log, 9), false);
  EXPECT_EQ(queue.GetWaitingCount(), 3u);
  ASSERT_TRUE(queue.Start(0));
  ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 3; }));
  // The merge refused 1, 3 and 5, and later 9. The last one added is at the head, so the list
  // reads 6, 4, 2, and this queue takes from the head instead of the tail.
  EXPECT_EQ(log.started, (std::vector<int>{6, 4, 2}));
}

// The main window's side: records every post and frees what a post hands over.
class Receiver : public LQueuedNotifyDataHandler {
public:
  struct Post {
    unsigned code;
    int32_t kind;
    int key;
    LProcessResult result;
    QMQueueItemNotifyCustomData* custom;
  };
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override {
    ASSERT_EQ(length, sizeof(QMProcessQueueNotificationData));
    const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
    auto* item = static_cast<FakeItem*>(record.item);
    // The key is copied now because a finished record's item is deleted below. The custom data
    // pointer is kept only to compare addresses; its object is gone when this call returns.
    posts.push_back({code, record.kind, item->key, record.result,
                     record.kind == QMProcessQueueNotificationData::kCustomData ? record.customData : nullptr});
    if (record.kind == QMProcessQueueNotificationData::kCustomData)
      delete record.customData;
    if (record.kind == QMProcessQueueNotificationData::kFinished)
      delete item;
  }
  std::vector<Post> posts;
};

TEST(ProcessQueueNotifications, ArriveInOrderOnTheMainLoop) {
  TestMainLoop loop;
  JobLog log;
  log.customPosts = 2;
  log.gate.Set();
  Receiver receiver;
  {
    QMProcessQueueDataRepository repository;
    FakeQueue thumbs(1, repository, 1, 4);
    FakeQueue sound(2, repository, 1, 4);
    thumbs.SetQueuedNotifyDataHandler(&receiver);
    sound.SetQueuedNotifyDataHandler(&receiver);
    thumbs.AddItem(new FakeItem(log, 1), true);
    thumbs.AddItem(new FakeItem(log, 2), true);
    sound.AddItem(new FakeItem(log, 3), true);
    ASSERT_TRUE(thumbs.Start(0));
    ASSERT_TRUE(sound.Start(0));
    // Three jobs each post a started record, two custom data records and a finished record, which
    // makes 12.
    ASSERT_TRUE(loop.RunUntil([&] { return receiver.posts.size() == 12; }));
  }
  std::vector<std::string> byQueue[3];
  std::vector<QMQueueItemNotifyCustomData*> custom;
  for (const auto& post : receiver.posts) {
    // Posts are grouped by queue because the two queues run on threads of their own, so the order
    // between them is not fixed, while the order within one is. Each entry reads key:kind:result,
    // so 1:3:0 is custom data from job 1. The codes are 1 and 2, which leaves the first of the
    // three groups empty.
    byQueue[post.code].push_back(std::to_string(post.key) + ":" + std::to_string(post.kind) + ":" +
                                 std::to_string(post.result));
    if (post.custom != nullptr)
      custom.push_back(post.custom);
  }
  EXPECT_EQ(byQueue[1], (std::vector<std::string>{"1:1:0", "1:3:0", "1:3:0", "1:0:0", "2:1:0", "2:3:0",
                                                  "2:3:0", "2:0:0"}));
  EXPECT_EQ(byQueue[2], (std::vector<std::string>{"3:1:0", "3:3:0", "3:3:0", "3:0:0"}));
  ASSERT_EQ(custom.size(), 6u);
  EXPECT_NE(custom[0], custom[1]);
  EXPECT_EQ(liveCustomData.load(), 0);
  EXPECT_EQ(log.alive.load(), 0);
}

TEST(ProcessQueueNotifications, RemovedRunningJobStillHandsOverItsItem) {
  TestMainLoop loop;
  JobLog log;
  Receiver receiver;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(3, repository, 1, 4);
  queue.SetQueuedNotifyDataHandler(&receiver);
  ASSERT_TRUE(queue.Start(0));
  queue.AddItem(new FakeItem(log, 5), true);
  ASSERT_TRUE(WaitFor([&] { return log.StartedCount() == 1; }));
  // The temporary item matches the running job by key. The gate stays shut, so this removal is
  // what ends the job.
  EXPECT_TRUE(queue.RemoveItem(FakeItem(log, 5)));
  EXPECT_FALSE(queue.RemoveItem(FakeItem(log, 6)));
  // The two posts are the started and the finished record. The second hands the item to the
  // receiver, which deletes it even though the job was removed.
  ASSERT_TRUE(loop.RunUntil([&] { return receiver.posts.size() == 2; }));
  EXPECT_EQ(receiver.posts[1].kind, QMProcessQueueNotificationData::kFinished);
  EXPECT_EQ(receiver.posts[1].key, 5);
  EXPECT_EQ(receiver.posts[1].result, kLProcessStopped);
  // The worker drops its private copy right after the post.
  EXPECT_TRUE(WaitFor([&] { return !queue.IsStillProcessing(); }));
  EXPECT_EQ(log.alive.load(), 0);
}

TEST(ProcessQueueNotifications, WithoutHandlerCustomDataIsFreedBySender) {
  JobLog log;
  log.customPosts = 3;
  log.gate.Set();
  {
    QMProcessQueueDataRepository repository;
    FakeQueue queue(1, repository, 1, 4);
    queue.AddItem(new FakeItem(log, 1), true);
    ASSERT_TRUE(queue.Start(0));
    ASSERT_TRUE(WaitFor([&] { return log.EndedCount() == 1; }));
  }
  // The queue is gone by now, so its worker can no longer hold an item or custom data when the
  // counts are read.
  EXPECT_EQ(liveCustomData.load(), 0);
  EXPECT_EQ(log.alive.load(), 0);
}

TEST(ProcessQueueInterface, ErrorTextIsCutAndWaitsWithoutStopSource) {
  LQueuedNotifyDataSender sender;
  QMProcessQueueInterface job(sender, 4);
  // With no stop source set, the job counts as stopped, and a wait reports a timeout.
  EXPECT_TRUE(job.IsToStop());
  EXPECT_EQ(job.ProcessWait(0), kLWaitTimeout);
  QMProcessQueueNotificationData record;
  job.SetRecord(&record);
  std::string longText(400, 'x');
  job.SetError(longText.c_str());
  EXPECT_EQ(std::string(job.GetErrorText()), std::string(259, 'x'));
  EXPECT_EQ(record.kind, QMProcessQueueNotificationData::kError);
  // This compares addresses, not text: the record points at the caller's 400 characters, while the
  // job's own copy ends after 259.
  EXPECT_EQ(record.errorText, longText.c_str());
}

TEST(ProcessQueueWait, EndsWhenIdleOrCancelled) {
  JobLog log;
  QMProcessQueueDataRepository repository;
  FakeQueue queue(1, repository, 1, 4);
  ASSERT_TRUE(queue.Start(0));
  queue.AddItem(new FakeItem(log, 1), true);
  QMProcessQueueWaitProcessData<FakeItem> data{&queue, "Waiting"};
  struct Cancelling : LProcessInterface {
    bool IsToStop() override { return true; }
    int ProcessWait(unsigned) override { return kLWaitStopRequested; }
    int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitStopRequested; }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitStopRequested; }
  } cancelling;
  // The shut gate keeps the queue busy, so only the cancel can end this wait.
  EXPECT_EQ(Process(cancelling, data), kLProcessStopped);
  log.gate.Set();
  struct Patient : LProcessInterface {
    bool IsToStop() override { return false; }
    int ProcessWait(unsigned ms) override {
      // Sleeps a tenth of the time asked for, since usleep takes microseconds: 50 ms become 5 ms.
      // The timeout it returns lets the wait look at the queue again.
      usleep(ms * 100);
      return kLWaitTimeout;
    }
    int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitTimeout; }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  } patient;
  EXPECT_EQ(Process(patient, data), kLProcessCompleted);
  EXPECT_FALSE(queue.IsStillProcessing());
}

}  // namespace

/*
 * Tests how the engine starts, stops and empties its background queues, and how it reads the size
 * of a video. Most queue tests give the engine fakes that write each call to one shared log, so
 * the order across queues can be compared as a list of strings. One test puts a real process queue
 * behind the engine to check the handler and the dispatcher. The repository that passes project
 * snapshots to the queues is tested by itself.
 */
#include "engine/engine.h"

#include "engine/process_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// Stands in for a queue: records what the engine asks of it.
class FakeQueue : public QMEngineQueue {
public:
  // All fakes hold a reference to the same log, which must outlive them.
  FakeQueue(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
  bool IsRunning() const override { return running_; }
  // Setting running_ lets a test see whether the engine asks IsRunning before it starts a queue
  // again.
  void Start(LQueuedNotifyDataHandler&, int priority) override {
    running_ = true;
    log_.push_back("start " + name_ + " " + std::to_string(priority));
  }
  // Being asked to stop leaves running_ true; only the awaited stop below clears it.
  void StopThreadSoon() override { log_.push_back("soon " + name_); }
  void StopThreadNow() override {
    running_ = false;
    log_.push_back("now " + name_);
  }
  void Clear() override { log_.push_back("clear " + name_); }

private:
  std::vector<std::string>& log_;
  std::string name_;
  bool running_ = false;
};

// The engine takes its handler by reference, so there must be one even where no notification
// matters.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Answers each wait with a timeout at once, so a process under test never blocks, and keeps the
// status texts and progress it is given.
struct Recorder : LProcessInterface {
  bool IsToStop() override { return stop; }
  int ProcessWait(unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  // The line number goes in front of the text, as in "0:Cancelling queued processes".
  void SetStatus(const char* text, int line) override { statuses.push_back(std::to_string(line) + ":" + text); }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  bool stop = false;
  std::vector<std::string> statuses;
  std::vector<double> progress;
};

class EngineTest : public ::testing::Test {
protected:
  // The factory passed to the engine calls MakeQueues on this fixture, which needs log to be
  // constructed already.
  EngineTest() : engine(handler, [this](QMProcessQueueDataRepository&) { return MakeQueues(); }, (dir.path() + "/cache").c_str(), (dir.path() + "/cache.cmdt").c_str()) {}
  QMEngineQueues MakeQueues() {
    QMEngineQueues queues;
    queues.sound.reset(new FakeQueue(log, "sound"));
    queues.preview.reset(new FakeQueue(log, "preview"));
    queues.image.reset(new FakeQueue(log, "image"));
    queues.storyboardThumbs.reset(new FakeQueue(log, "storyboard"));
    queues.clipListThumbs.reset(new FakeQueue(log, "cliplist"));
    queues.thumbFrames.reset(new FakeQueue(log, "thumbs"));
    return queues;
  }
  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse, so the directory, the log and the handler exist before the engine and outlast its
  // queues.
  qmtest::TempDir dir;
  std::vector<std::string> log;
  NoReceiver handler;
  QMEngine engine;
};

// The second call must add nothing to the log, as the queues are running by then. The starting
// order is the engine's own: image comes before preview, though MakeQueues fills them the other
// way round.
TEST_F(EngineTest, StartsEachQueueOnceInOrderAtItsPriority) {
  engine.StartAllQueuedThreads();
  engine.StartAllQueuedThreads();
  EXPECT_EQ(log, (std::vector<std::string>{"start sound 4", "start image 4", "start preview 4", "start storyboard 0",
                                           "start cliplist 0", "start thumbs 0"}));
}

// Every queue is asked before the first is awaited, so they can wind down side by side. The
// thumbnail frames are asked first and awaited last. No queue was started here, and the stops
// still reach each one.
TEST_F(EngineTest, StopsAllAskedFirstThenAwaitedAndCancels) {
  engine.StopAllQueuedThreads();
  engine.CancelAllQueueItems();
  EXPECT_EQ(log, (std::vector<std::string>{"soon thumbs", "soon sound", "soon preview", "soon image", "soon storyboard",
                                           "soon cliplist", "now sound", "now preview", "now image", "now storyboard",
                                           "now cliplist", "now thumbs", "clear sound", "clear preview", "clear image",
                                           "clear storyboard", "clear cliplist", "clear thumbs"}));
}

// Stopping alone reports one half, stopping and restarting reports one and two thirds, and without
// a stop there is no progress and the queues keep running.
TEST_F(EngineTest, StopProcessReportsItsStepsAndRestartsOnRequest) {
  struct Case {
    bool stop, restart;
    std::vector<double> progress;
    bool runningAfter;
  } cases[] = {
      {true, false, {0.5}, false},
      {true, true, {1.0 / 3, 2.0 / 3}, true},
      {false, true, {}, true},
  };
  for (const Case& c : cases) {
    // Each case begins with running queues, also after the first one has left them stopped.
    engine.StartAllQueuedThreads();
    Recorder process;
    QMEngineThreadStopProcessData data{&engine, &handler, c.stop, c.restart};
    EXPECT_EQ(Process(process, data), kLProcessCompleted);
    EXPECT_EQ(process.progress, c.progress);
    EXPECT_EQ(engine.queues.sound->IsRunning(), c.runningAfter);
    EXPECT_EQ(engine.queues.thumbFrames->IsRunning(), c.runningAfter);
    EXPECT_EQ(process.statuses.front(), "0:Cancelling queued processes");
  }
  Recorder stopped;
  // The stop is requested before the process begins, so it must return as stopped without touching
  // a queue.
  stopped.stop = true;
  QMEngineThreadStopProcessData data{&engine, &handler, true, true};
  // The cases above have filled the log; it has to be empty for the last check to mean anything.
  log.clear();
  EXPECT_EQ(Process(stopped, data), kLProcessStopped);
  EXPECT_TRUE(log.empty());
}

// An empty factory leaves the engine without queues. There is nothing to compare: the test passes
// if none of the three calls goes through a null pointer.
TEST(EngineWithoutQueues, PassesOverMissingQueues) {
  qmtest::TempDir dir;
  NoReceiver handler;
  QMEngine engine(handler, {}, (dir.path() + "/cache").c_str(), (dir.path() + "/cache.cmdt").c_str());
  engine.StartAllQueuedThreads();
  engine.CancelAllQueueItems();
  engine.StopAllQueuedThreads();
}

struct NopItem : QMQueueItemBase {
  // Has to be declared, because the copy constructor below suppresses the implicit default one.
  NopItem() = default;
  // The base is built afresh instead of copied, so a copy takes over none of its state.
  NopItem(const NopItem&) : QMQueueItemBase() {}
};
// Lies in the same namespace as NopItem, where argument-dependent lookup from a template can find
// it.
LProcessResult Process(QMProcessQueueInterface&, NopItem&, QMProcessQueueDataRepository&) { return kLProcessCompleted; }

TEST(EngineWithAProcessQueue, BindsTheHandlerAndStartsAndStopsTheDispatcher) {
  qmtest::TempDir dir;
  NoReceiver handler;
  // Only a way to look at the queue: the engine's queues own it, so it is valid no longer than the
  // engine.
  QMEngineQueueOf<QMProcessQueue<NopItem>>* image = nullptr;
  auto makeQueues = [&image](QMProcessQueueDataRepository& repository) {
    QMEngineQueues queues;
    // The arguments go through QMEngineQueueOf unchanged to the constructor of the process queue.
    image = new QMEngineQueueOf<QMProcessQueue<NopItem>>(5, repository, 2);
    queues.image.reset(image);
    return queues;
  };
  QMEngine engine(handler, makeQueues, (dir.path() + "/cache").c_str(), (dir.path() + "/cache.cmdt").c_str());
  // Construction binds no handler; Start does, just before it starts the dispatcher.
  EXPECT_EQ(image->queue.GetQueuedNotifyDataHandler(), nullptr);
  engine.StartAllQueuedThreads();
  EXPECT_EQ(image->queue.GetQueuedNotifyDataHandler(), &handler);
  EXPECT_TRUE(image->queue.IsRunning());
  engine.StopAllQueuedThreads();
  EXPECT_FALSE(image->queue.IsRunning());
  // A stopped queue can be started again, which the restart after a stop process depends on.
  engine.StartAllQueuedThreads();
  EXPECT_TRUE(image->queue.IsRunning());
}

// A new QMProject(true) holds one clip and an empty one holds none, so the clip count tells which
// snapshot a reader got.
TEST(ProcessQueueDataRepository, KeepsOnlyTheNewestUnreadPublication) {
  QMProcessQueueDataRepository repository;
  QMProject reader(true);
  ASSERT_EQ(reader.GetCurrentData()->clips.GetCount(), 1u);
  repository.GetProject(reader);
  EXPECT_EQ(reader.GetCurrentData()->clips.GetCount(), 1u) << "nothing published yet";

  QMProject withSequence(true);
  QMProject empty;
  // Both are published before a read. Were they handed out one by one, the reader would get the
  // first, with its one clip, instead of 0.
  repository.SetProject(withSequence);
  repository.SetProject(empty);
  repository.GetProject(reader);
  EXPECT_EQ(reader.GetCurrentData()->clips.GetCount(), 0u);

  // A second reader with nothing new pending still gets the current snapshot.
  QMProject other(true);
  // This reader starts with one clip, so a count of 0 proves that its data was replaced.
  repository.GetProject(other);
  EXPECT_EQ(other.GetCurrentData()->clips.GetCount(), 0u);
}

}  // namespace

// Reading a size needs no queues, so the engine is made without them.
TEST(EngineVideoDimensions, AreTheSizeOfTheFilesPictureAndZeroForWhatDoesNotOpen) {
  qmtest::TempDir dir;
  NoReceiver handler;
  QMEngine engine(handler, {}, (dir.path() + "/cache").c_str(), (dir.path() + "/cache.cmdt").c_str());
  const std::string video = dir.file("pan.mp4");
  qmtest::ToolResult made =
      qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=640x480:d=1", video});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // This file exists under a video's name but does not open as one, unlike the third case, where
  // there is no file at all.
  qmtest::WriteFile(dir.file("text.mp4"), "not a video\n");
  struct Case {
    std::string path;
    int width, height;
  } cases[] = {{video, 640, 480}, {dir.file("text.mp4"), 0, 0}, {dir.file("missing.mp4"), 0, 0}};
  for (const Case& c : cases) {
    // Starting from -1 shows that the zeros are written by the call and not left over.
    int width = -1, height = -1;
    engine.GetVideoDimensions(c.path.c_str(), width, height);
    EXPECT_EQ(width, c.width) << c.path;
    EXPECT_EQ(height, c.height) << c.path;
  }
}

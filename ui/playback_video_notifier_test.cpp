// The playback notifier: the order in which a delivery calls the listeners, the sink
// error that ends a delivery, the latest value winning, and a thread posting while the
// main thread delivers.
#include "ui/playback_video_notifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/main_queue/test_main_loop.h"

namespace {

class Listener : public QMPlaybackVideoNotify, public LSoundPlayerNotify {
public:
  void qmntfTime(int position) override { calls.push_back("time " + std::to_string(position)); }
  void qmntfEndOfStream() override { calls.push_back("end"); }
  void qmntfSinkError() override { calls.push_back("sink error"); }
  void qmntfPlay() override { calls.push_back("play"); }
  void qmntfStop(int position) override { calls.push_back("stop " + std::to_string(position)); }
  void qmntfSoundPlayerError() override { calls.push_back("sound error"); }
  void qmntfVideoSourceOpened(int length) override { calls.push_back("opened " + std::to_string(length)); }
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) override {
    calls.push_back("level " + std::to_string(levels.GetChannelCount()) + " " + std::to_string(levels[1].GetDB()));
  }
  void spntfPlay(intptr_t) override { calls.push_back("sound play"); }
  void spntfStop(intptr_t) override { calls.push_back("sound stop"); }

  std::vector<std::string> calls;
};

class PlaybackNotifier : public ::testing::Test {
protected:
  PlaybackNotifier() {
    notifier.SetNotify(&listener);
    notifier.SetSoundNotify(&listener);
  }
  // One delivery, run by hand as the posted call would.
  std::vector<std::string> Deliver() {
    listener.calls.clear();
    notifier.EvNotify();
    return listener.calls;
  }
  void RaiseAll() {
    LDBMultiChannel<LdB<signed char>> levels;
    levels.SetChannelCount(2);
    levels[1] = LdB<signed char>(-6);
    // Raised in reverse of the delivery order: the order is the notifier's, not the posts'.
    notifier.spntfStop();
    notifier.spntfPlay();
    notifier.spntfLevel(levels);
    notifier.qmntfVideoSourceOpened(9000);
    notifier.qmntfSoundPlayerError();
    notifier.qmntfEndOfStream();
    notifier.qmntfStop(1500);
    notifier.qmntfPlay();
  }

  TestMainLoop loop;
  Listener listener;
  QMPlaybackVideoNotifier notifier;
};

TEST_F(PlaybackNotifier, OneDeliveryCallsEveryFlagSetInTheFixedOrder) {
  RaiseAll();
  notifier.qmntfTime(1200);
  const std::vector<std::string> want = {"play",        "time 1200",  "stop 1200",  "end",       "sound error",
                                         "opened 9000", "level 2 -6", "sound play", "sound stop"};
  EXPECT_EQ(Deliver(), want);  // time and stop share one position: the one posted last
  EXPECT_TRUE(Deliver().empty());
}

TEST_F(PlaybackNotifier, ASinkErrorEndsTheDeliveryAndTheNextBringsTheRest) {
  RaiseAll();
  notifier.qmntfSinkError();
  EXPECT_EQ(Deliver(), (std::vector<std::string>{"play", "stop 1500", "end", "sink error"}));
  EXPECT_EQ(Deliver(), (std::vector<std::string>{"sound error", "opened 9000", "level 2 -6", "sound play",
                                                 "sound stop"}));
}

TEST_F(PlaybackNotifier, TwoTimesBeforeADeliveryGiveOneCallWithTheLater) {
  notifier.qmntfTime(100);
  notifier.qmntfTime(140);
  ASSERT_TRUE(loop.RunUntil([&] { return !listener.calls.empty(); }));
  loop.RunPending();
  EXPECT_EQ(listener.calls, std::vector<std::string>{"time 140"});  // the second post finds nothing left
}

TEST_F(PlaybackNotifier, ThePlacingTravelsWithThePositionPostedWithIt) {
  struct PlacedListener : QMPlaybackVideoNotify {
    void qmntfPlacedTime(int position, uint32_t placing) override { Note("time", position, placing); }
    void qmntfPlacedStop(int position, uint32_t placing) override { Note("stop", position, placing); }
    void Note(const char* what, int position, uint32_t placing) {
      calls.push_back(std::string(what) + " " + std::to_string(position) + " of " + std::to_string(placing));
    }
    std::vector<std::string> calls;
  } placed;
  notifier.SetNotify(&placed);
  notifier.qmntfTime(100, 3);
  notifier.qmntfStop(140, 4);
  notifier.EvNotify();
  EXPECT_EQ(placed.calls, (std::vector<std::string>{"time 140 of 4", "stop 140 of 4"}));
  placed.calls.clear();
  notifier.qmntfTime(-5, 0xFFFFFFFFu);
  notifier.EvNotify();
  EXPECT_EQ(placed.calls, std::vector<std::string>{"time -5 of 4294967295"});
}

TEST_F(PlaybackNotifier, AnInvalidatedListenerHearsNothing) {
  notifier.InvalidateNotify();
  notifier.InvalidateSoundNotify();
  RaiseAll();
  EXPECT_TRUE(Deliver().empty());
}

// A playback thread posting times while the main thread delivers: every time delivered is
// one that was posted, they never go back (a value may be read once early and again with
// its own flag), and the last one arrives.
TEST_F(PlaybackNotifier, APostingThreadAndTheMainThreadShareTheNotifier) {
  constexpr int kPosts = 20000;
  std::vector<int> times;
  struct TimeListener : QMPlaybackVideoNotify {
    explicit TimeListener(std::vector<int>& t) : times(t) {}
    void qmntfTime(int position) override { times.push_back(position); }
    void qmntfStop(int position) override { times.push_back(-position); }
    std::vector<int>& times;
  } timeListener(times);
  notifier.SetNotify(&timeListener);
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 1; i <= kPosts; ++i) notifier.qmntfTime(i);
    done = true;
  });
  ASSERT_TRUE(loop.RunUntil([&] { return done && !times.empty() && times.back() == kPosts; }));
  poster.join();
  loop.RunPending();
  for (size_t i = 1; i < times.size(); ++i) ASSERT_LE(times[i - 1], times[i]);
  for (int t : times) ASSERT_TRUE(t >= 1 && t <= kPosts) << t;
  EXPECT_EQ(times.back(), kPosts);
  EXPECT_LE(times.size(), size_t(kPosts));
}

}  // namespace

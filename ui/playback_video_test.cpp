// The playback engine on a clock of the test's own: the seek step and its black frames,
// seeks that replace each other, requests that need no thread, plays to the end and to a
// stop time, what resumes a play, slow reads and drift, the sink changes and Close.
#include "ui/playback_video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/video_file_manager.h"
#include "llib/media/sound_test_support.h"
#include "platform/main_queue/test_main_loop.h"
#include "ui/playback_video_test_support.h"

namespace {

using playtest::Written;

class Listener : public QMPlaybackVideoNotify {
public:
  void qmntfTime(int position) override { Note("time", position); }
  void qmntfEndOfStream() override { Note("end"); }
  void qmntfSinkError() override { Note("sink error"); }
  void qmntfPlay() override { Note("play"); }
  void qmntfStop(int position) override { Note("stop", position); }
  void qmntfVideoSourceOpened(int length) override { Note("opened", length); }
  void qmntfSoundPlayerError() override { Note("sound error"); }

  bool Heard(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  int Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
  }
  std::vector<std::string> calls;

private:
  void Note(const std::string& kind, int value) {
    calls.push_back(kind + " " + std::to_string(value));
  }
  void Note(const std::string& kind) { calls.push_back(kind); }
};

class PlaybackVideoTest : public testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    script->clock = &clock;
    engine.Init(sink, false, false);
    engine.SetNotify(listener);
  }
  void TearDown() override {
    clock.Release();
    engine.Destroy();
  }
  void Open(int position = 0) {
    listener.calls.clear();
    engine.SetSource(playtest::TimedPlayback(script, 7), script->format, position);
    ASSERT_TRUE(Poll([&] { return listener.Heard("time " + std::to_string(position)); }));
  }
  bool Until(const std::string& call) {
    return Poll([&] { return listener.Heard(call); });
  }
  // The main loop's posts run meanwhile; a sink's write posts nothing, so the condition
  // is looked at every millisecond.
  bool Poll(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30); !done();) {
      if (std::chrono::steady_clock::now() > end) return false;
      loop.RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until a hold after the count began: the engine waits in a play.
  bool UntilHeld(int count) {
    return Poll([&] { return clock.holds.load() > count; });
  }
  std::vector<int> Positions() {
    std::vector<int> all;
    for (const Written& w : recorder->Frames()) all.push_back(w.position);
    return all;
  }

  TestMainLoop loop;
  playtest::StepClock clock;
  std::shared_ptr<playtest::Script> script = std::make_shared<playtest::Script>();
  playtest::RecordingSink* recorder = new playtest::RecordingSink(clock, script->format);
  LVideoSink sink{recorder};
  Listener listener;
  QMPlaybackVideo engine{clock};
};

TEST_F(PlaybackVideoTest, RequestsThatNeedNoThreadStartNone) {
  engine.StopPlayback();
  engine.CloseSource();
  engine.Close();
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_FALSE(engine.AreSourcesOpen());
  engine.Seek(0);
  EXPECT_TRUE(engine.IsRunning());
}

TEST_F(PlaybackVideoTest, ASeekShowsItsFrameAndASourceThatFailsShowsOpaqueBlack) {
  Open(0);
  EXPECT_TRUE(listener.Heard("opened 2000"));
  EXPECT_TRUE(engine.AreSourcesOpen());
  engine.Seek(520);
  ASSERT_TRUE(Until("time 520"));
  Written last = recorder->Frames().back();
  EXPECT_EQ(last.position, 520);
  EXPECT_EQ(last.tag, 520);

  script->unopenable = true;
  engine.SetSource(playtest::TimedPlayback(script, 8), script->format, 300);
  ASSERT_TRUE(Poll([&] { return recorder->Frames().back().tag != 520; }));
  last = recorder->Frames().back();
  EXPECT_EQ(last.tag, int(0xFF000000u));  // black, alpha 255
  EXPECT_EQ(last.alpha, 255);
}

// "Go to end" puts the ruler on the length: the picture is the last frame, not black.
TEST_F(PlaybackVideoTest, ASeekToTheEndShowsTheLastFrame) {
  Open(0);
  engine.Seek(2000);
  ASSERT_TRUE(Until("time 2000"));
  EXPECT_EQ(recorder->Frames().back().tag, 1960);
}

TEST_F(PlaybackVideoTest, SeeksReplaceEachOtherAndAStaleStepReportsNoTime) {
  Open(0);
  {
    std::lock_guard hold(script->lock);
    script->holdAt = {400, 1200};
  }
  engine.Seek(400);
  ASSERT_TRUE(script->AwaitHeld(400));
  engine.Seek(800);
  engine.Seek(1200);  // replaces 800 in the queue
  script->Let(400);
  ASSERT_TRUE(script->AwaitHeld(1200));
  for (int i = 0; i < 5; ++i) loop.RunPending();
  EXPECT_FALSE(listener.Heard("time 400"));
  script->Let(1200);
  ASSERT_TRUE(Until("time 1200"));
  EXPECT_EQ(Positions(), (std::vector<int>{0, 400, 1200}));
  EXPECT_FALSE(listener.Heard("time 800"));
}

TEST_F(PlaybackVideoTest, APlayShowsEachFrameWhenDueAndEndsOnTheLastPosition) {
  for (bool buffering : {false, true}) {
    SCOPED_TRACE(buffering ? "read ahead" : "read in turn");
    engine.EnableBuffering(buffering);
    Open(0);
    recorder->Clear();
    engine.StartPlayback(0, -1);
    ASSERT_TRUE(Until("end"));
    EXPECT_TRUE(listener.Heard("play"));
    EXPECT_TRUE(listener.Heard("stop 1999"));
    EXPECT_FALSE(engine.IsPlayback());
    std::vector<Written> frames = recorder->Frames();
    ASSERT_GE(frames.size(), 50u);
    // Every frame once it is due (the first one at once, in every pass until it is), in
    // order, and the last frame shown again at the end.
    const int start = frames.front().tick;
    int expected = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      if (frames[i].position == 0) continue;
      EXPECT_GE(frames[i].tick - start + 40, frames[i].position) << i;
      if (frames[i].position != expected) {
        expected += 40;
        EXPECT_EQ(frames[i].position, expected) << i;
      }
    }
    EXPECT_EQ(expected, 1960);
    EXPECT_EQ(frames.back().tag, 1960);
    engine.Close();
  }
}

// The read-ahead of a paused preview fills by itself: 30 frames far normally, only a few
// while an export runs (its frames would sit beside the export's). A read held at the ninth
// frame is reached only by the long read-ahead.
TEST_F(PlaybackVideoTest, WhileAnExportRunsThePreviewReadsOnlyAFewFramesAhead) {
  static_assert(QMPlaybackVideo::kReadAheadExporting + 2 < 8 && QMPlaybackVideo::kReadAhead > 8);
  const int ninth = 8 * 40;
  engine.EnableBuffering(true);
  EXPECT_EQ(QMPlaybackVideo::ReadAheadFrames(), QMPlaybackVideo::kReadAhead);
  {
    std::lock_guard hold(script->lock);
    script->holdAt = {ninth};
    script->holdOnlyAfterASeek = true;
  }
  Open(0);
  EXPECT_TRUE(script->AwaitHeld(ninth)) << "the usual read-ahead reaches the ninth frame";
  script->Let(ninth);
  {
    QMVideoFileManagerDisableSourceCacheScoped exporting;
    EXPECT_EQ(QMPlaybackVideo::ReadAheadFrames(), QMPlaybackVideo::kReadAheadExporting);
    {
      std::lock_guard hold(script->lock);
      script->holdAt = {ninth};
    }
    Open(0);  // a source opened while the export runs
    // Waits its ten seconds: a slow machine only makes the reads fewer.
    EXPECT_FALSE(script->AwaitHeld(ninth)) << "the short read-ahead stops before the ninth frame";
    script->Let(ninth);
  }
  EXPECT_EQ(QMPlaybackVideo::ReadAheadFrames(), QMPlaybackVideo::kReadAhead) << "back once the export ends";
}

TEST_F(PlaybackVideoTest, AStopTimeShowsNothingAtOrAfterItThenItsFrame) {
  Open(0);
  recorder->Clear();
  engine.StartPlayback(200, 1000);
  ASSERT_TRUE(Until("end"));
  std::vector<int> shown = Positions();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 200);
  EXPECT_EQ(shown.back(), 1000);
  shown.pop_back();
  EXPECT_LT(*std::max_element(shown.begin(), shown.end()), 1000);
  EXPECT_TRUE(listener.Heard("stop 1000"));
  auto stop = std::find(listener.calls.begin(), listener.calls.end(), "stop 1000");
  EXPECT_NE(std::find(stop, listener.calls.end(), "end"), listener.calls.end());
}

TEST_F(PlaybackVideoTest, ASeekWhilePlayingResumesFromTheNewPosition) {
  script->length = 6000;
  struct Case {
    const char* name;
    int start, end, seek;
    const char* stop;  // the play's last stop notification
  } cases[] = {
      {"inside the range: the stop time stays", 0, 3000, 2000, "stop 3000"},
      {"after the stop time: it goes", 0, 3000, 4000, "stop 5999"},
      {"before the play start: it goes", 1000, 3000, 400, "stop 5999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(0);
    listener.calls.clear();
    int held = clock.HoldAfter(200);
    engine.StartPlayback(c.start, c.end);
    ASSERT_TRUE(UntilHeld(held));
    recorder->Clear();
    engine.Seek(c.seek);
    clock.Release();
    ASSERT_TRUE(Until("end"));
    EXPECT_TRUE(listener.Heard(c.stop));
    // The frame that waited is shown as its wait ends; then the seek's.
    std::vector<int> shown = Positions();
    auto seek = std::find(shown.begin(), shown.end(), c.seek);
    ASSERT_NE(seek, shown.end());
    EXPECT_LE(seek - shown.begin(), 1);
    EXPECT_TRUE(std::is_sorted(seek, shown.end() - 1));
    EXPECT_GT(shown.end() - seek, 10);
    EXPECT_GE(listener.Count("play"), 2);
  }
}

TEST_F(PlaybackVideoTest, TheSameSourceResumesAPlayAndAnotherEndsIt) {
  script->length = 6000;
  for (uint32_t handle : {7u, 9u}) {
    SCOPED_TRACE(handle);
    Open(0);
    listener.calls.clear();
    int held = clock.HoldAfter(200);
    engine.StartPlayback(0, -1);
    ASSERT_TRUE(UntilHeld(held));
    engine.SetSource(playtest::TimedPlayback(script, handle), script->format, 1000);
    clock.Release();
    if (handle == 7) {
      ASSERT_TRUE(Until("end"));
      EXPECT_EQ(listener.Count("play"), 2);
    } else {
      ASSERT_TRUE(Poll([&] { return engine.IsIdle(); }));
      EXPECT_EQ(listener.Count("play"), 1);
      EXPECT_FALSE(listener.Heard("end"));
    }
    engine.Close();
  }
}

TEST_F(PlaybackVideoTest, AnotherEngineStartingEndsThisPlay) {
  script->length = 60000;
  Open(0);
  int held = clock.HoldAfter(200);
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(UntilHeld(held));
  QMPlaybackVideo other(clock);
  other.Init(LVideoSink(), false, false);
  Listener otherListener;
  other.SetNotify(otherListener);
  other.SetSource(playtest::TimedPlayback(script, 3), script->format, 0);
  other.StartPlayback(0, 100);
  clock.Release();
  ASSERT_TRUE(Until("end"));
  ASSERT_TRUE(Poll([&] { return !engine.IsPlayback(); }));
  other.Destroy();
}

TEST_F(PlaybackVideoTest, RewriteShowsTheFrameAgainPausedAndResumesPlaying) {
  script->length = 6000;
  Open(0);
  engine.Seek(440);
  ASSERT_TRUE(Until("time 440"));
  size_t before = recorder->Count();
  engine.RewriteLastFrame();
  ASSERT_TRUE(Poll([&] { return recorder->Count() > before; }));
  EXPECT_EQ(recorder->Frames().back().position, 440);

  listener.calls.clear();
  int held = clock.HoldAfter(400);
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(UntilHeld(held));
  recorder->Clear();
  engine.RewriteLastFrame();
  clock.Release();
  ASSERT_TRUE(Until("end"));
  EXPECT_EQ(listener.Count("play"), 2);
  std::vector<int> shown = Positions();
  ASSERT_GE(shown.size(), 3u);
  // The running clock's frame, then the play again from there.
  EXPECT_NEAR(shown.front(), 400, 60);
  EXPECT_GT(shown.back(), 5900);
}

TEST_F(PlaybackVideoTest, ASlowReadSkipsAheadBehindThePlaceholder) {
  script->length = 10000;
  engine.Init(sink, false, true);
  {
    std::lock_guard hold(script->lock);
    script->slowAt[800] = 600;
  }
  Open(0);
  recorder->Clear();
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(Until("end"));
  std::vector<Written> frames = recorder->Frames();
  // The read of 800 took 600 ms: 3 s on from the clock, behind the placeholder.
  // The read of 800 began once 760 was due, near 720 on the clock.
  int skipTo = 0;
  for (int seek : script->Seeks())
    if (seek > 3000 && seek < 9000) skipTo = std::max(skipTo, seek);
  ASSERT_GE(skipTo, 3720);
  EXPECT_LT(skipTo, 4000);
  bool placeholder = false, after = false;
  for (const Written& w : frames) {
    if (w.tag != w.position) {
      placeholder = true;
      EXPECT_FALSE(after) << "placeholder after the skip at " << w.position;
      EXPECT_LT(w.position, skipTo);
    } else if (w.position > 800) {
      EXPECT_GE(w.position, skipTo - 40);
      after = true;
    }
  }
  EXPECT_TRUE(placeholder);
  EXPECT_TRUE(after);
}

TEST_F(PlaybackVideoTest, DriftFromTheSoundSeeksAheadJumpingAtMostOnceIn6Seconds) {
  script->length = 60000;
  Open(0);
  int held = clock.HoldAfter(400);
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(UntilHeld(held));
  engine.NoteSoundTime(8000);
  held = clock.HoldAfter(4000);
  ASSERT_TRUE(UntilHeld(held));
  std::vector<int> first = script->Seeks();
  engine.NoteSoundTime(13500);  // 5.5 s of sound after the first jump
  held = clock.HoldAfter(2000);
  ASSERT_TRUE(UntilHeld(held));
  std::vector<int> second = script->Seeks();
  clock.Release();
  engine.StopPlayback();

  auto seeksIn = [](const std::vector<int>& seeks, size_t from, int low, int high) {
    return std::count_if(seeks.begin() + long(from), seeks.end(),
                         [&](int s) { return s >= low && s < high; });
  };
  // 8000, the jump of 3000 and two average cycles.
  EXPECT_EQ(seeksIn(first, 0, 11000, 12000), 1);
  // No second jump: 13500 and two average cycles, nothing near 16500.
  EXPECT_EQ(seeksIn(second, first.size(), 13500, 14500), 1);
  EXPECT_EQ(seeksIn(second, first.size(), 14500, 60000), 0);
}

TEST_F(PlaybackVideoTest, AFailedSinkWriteEndsThePlay) {
  Open(0);
  recorder->failWrites = true;
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(Until("sink error"));
  ASSERT_TRUE(Poll([&] { return engine.IsIdle() && !engine.IsPlayback(); }));
  EXPECT_FALSE(listener.Heard("end"));
}

TEST_F(PlaybackVideoTest, SinksChangeHandsOnTheMainThread) {
  Open(0);
  auto* other = new playtest::RecordingSink(clock, script->format);
  LVideoSink otherSink(other);
  engine.SetMainSink(otherSink);
  engine.Seek(800);
  ASSERT_TRUE(Poll([&] { return other->Count() > 0; }));
  EXPECT_EQ(other->Frames().back().position, 800);

  auto* previous = new playtest::RecordingSink(clock, script->format);
  auto* next = new playtest::RecordingSink(clock, script->format);
  LVideoSink previousSink(previous), nextSink(next);
  engine.ShowPrevNextFrames(true);
  engine.SetPrevNextSink(previousSink, nextSink);
  engine.Seek(1200);
  ASSERT_TRUE(Poll([&] { return next->Count() > 0 && listener.Heard("time 1200"); }));
  EXPECT_EQ(previous->Frames().back().tag, 1120);  // 1200 - 41 lies in the frame of 1120
  EXPECT_EQ(next->Frames().back().tag, 1240);
  EXPECT_EQ(other->Frames().back().tag, 1200);
}

TEST_F(PlaybackVideoTest, CloseEndsThoughTheMainThreadNeverServesASwap) {
  Open(0);
  engine.SetMainSink(LVideoSink());
  auto began = std::chrono::steady_clock::now();
  engine.Close();  // the main loop does not run meanwhile
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_FALSE(engine.AreSourcesOpen());
  EXPECT_GT(seconds, 1.0);  // the swap's own bound ran out first
  EXPECT_LT(seconds, QMPlaybackVideo::kSinkSwapTimeout / 1000.0 + 3);
}

TEST_F(PlaybackVideoTest, CloseEndsWhenTheThreadEndedBeforeClosing) {
  Open(0);
  engine.StopThreadSoon();
  engine.Close();
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_FALSE(engine.AreSourcesOpen());
}

TEST_F(PlaybackVideoTest, AControlMessageWhilePlayingIsHeardAtOnce) {
  constexpr int kRate = 48000;
  auto* sound = new soundtest::VectorSource(kRate, 2, kLSoundMaxSample16,
                                            std::vector<int>(size_t(kRate) * 2 * 20, 1000));
  LSoundSource soundSource(sound);
  script->length = 20000;
  engine.SetSource(playtest::TimedPlayback(script, 7, soundSource), script->format, 0);
  ASSERT_TRUE(Until("time 0"));
  long value = 0;
  EXPECT_FALSE(engine.SoundControlMessageWithResync(4098, &value));  // not handled, not playing
  EXPECT_EQ(sound->lastMessage, 4098);

  sound->offsetFactor = 2;  // before the feeding thread reads the source
  engine.StartPlayback(0, -1);
  ASSERT_TRUE(Poll([&] { return engine.IsPlayback(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the sound runs
  int32_t offset = 10;
  EXPECT_TRUE(engine.SoundControlMessageWithResync(kLSoundMsgConvertOffset,
                                                   reinterpret_cast<long*>(&offset)));
  EXPECT_EQ(offset, 20);
  engine.StopPlayback();
}

// With no sound device the play went on silently and nobody heard of it.
TEST_F(PlaybackVideoTest, APlayWhoseSoundCannotBeOpenedGoesOnAndSaysSo) {
  setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
  constexpr int kRate = 48000;
  LSoundSource soundSource(new soundtest::VectorSource(kRate, 2, kLSoundMaxSample16,
                                                       std::vector<int>(size_t(kRate) * 2 * 5, 1000)));
  script->length = 5000;
  engine.SetSource(playtest::TimedPlayback(script, 7, soundSource), script->format, 0);
  ASSERT_TRUE(Until("time 0"));
  engine.StartPlayback(0, -1);
  EXPECT_TRUE(Until("sound error"));
  EXPECT_TRUE(engine.IsPlayback());
  engine.StopPlayback();
  EXPECT_EQ(listener.Count("sound error"), 1);
}

}  // namespace

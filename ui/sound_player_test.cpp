/*
 * Tests the preview's sound player on SDL's dummy driver, and once on its disk driver, which
 * writes what would be heard to a file. The sounds are made so that a frame shows which part of
 * the source it came from. The tests follow the player from start through scrub moves to its end,
 * checking the window placed for each position, the release of the source and how soon a move is
 * heard.
 */
#include "ui/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/sound_test_support.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kRate = 48000, kLevel = 0x40000;

// Stereo frames that say where they came from: left and right equal up to `split`, right
// inverted from `inverted` on, so a frame mixed from both parts has unequal channels.
LSoundSource Tagged(int seconds, int split, int inverted, soundtest::VectorSource** raw = nullptr) {
  // Frames between split and inverted stay silent. Tagged(12, 3 * kRate, 8 * kRate) has equal
  // channels for 3 s, silence up to 8 s and inverted channels from there to 12 s.
  std::vector<int> data(size_t(kRate) * seconds * 2, 0);
  for (int64_t f = 0; f < int64_t(kRate) * seconds; ++f) {
    if (f < split) data[f * 2] = data[f * 2 + 1] = kLevel;
    if (f >= inverted) data[f * 2] = kLevel, data[f * 2 + 1] = -kLevel;
  }
  auto* source = new soundtest::VectorSource(kRate, 2, kLSoundMaxSample16, data);
  if (raw) *raw = source;
  return LSoundSource(source);
}

class PreviewSoundPlayerTest : public testing::Test {
protected:
  // The dummy driver lets the output run without sound hardware.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // The capture test sets this variable. The driver name needs no reset here, since SetUp puts it
  // back to dummy for the next test.
  void TearDown() override { unsetenv("SDL_DISKAUDIOFILE"); }

  TestMainLoop loop;
  qmtest::TempDir dir;
};

TEST_F(PreviewSoundPlayerTest, StartsAtThePositionAndRefusesErrorSources) {
  QMSoundPlayer player;
  LSoundSource error(kLSoundErrorUnreadable);
  EXPECT_FALSE(player.Start(error, 0));
  EXPECT_FALSE(player.ScrubStart(error, 0));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.GetScrub().IsActive());
  player.Scrub(100, 4800);  // before any scrub: nothing to move

  LSoundSource source = Tagged(3, 3 * kRate, 3 * kRate);
  ASSERT_TRUE(player.Start(source, 500)) << player.GetErrorText();
  EXPECT_TRUE(player.IsPlaying());
  LSoundPlayerResyncScope hold(player);
  // 500 ms at 48000 is sample 24000, and by now playing can only have gone on from there.
  EXPECT_GE(player.GetPlayer()._GetPositionSample(), kRate / 2);
}

TEST_F(PreviewSoundPlayerTest, ScrubWindowsFollowTheMovesAtThePreviewRate) {
  QMSoundPlayer player;
  LSoundSource source = Tagged(12, 12 * kRate, 12 * kRate);
  // A window is centred on its position but does not start before 0: 1000 ms with 9600 samples
  // starts at 48000 - 4800 = 43200. The expected numbers hold for a preview rate of 48000.
  struct Case {
    const char* name;
    int ms, samples;  // samples < 0: ScrubStart at ms
    int64_t start;
    int length;
  } cases[] = {
      {"a start at 0 places the window at 0", 0, -1, 0, 5000},
      {"the first move replaces the start's window", 1000, 9600, kRate - 4800, 9600},
      {"a short window is raised to 100 ms", 2000, 1000, 2 * kRate - 2400, 4800},
      {"a start mid-way centres its window", 3000, -1, 3 * kRate - 2500, 5000},
  };
  // The cases share one player and depend on their order: the moves need the scrub that the first
  // case started, and the last case starts again while one is active.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.samples < 0)
      ASSERT_TRUE(player.ScrubStart(source, c.ms));
    else
      player.Scrub(c.ms, c.samples);
    ASSERT_NE(player.GetScrub().GetScrubSource(), nullptr);
    EXPECT_EQ(player.GetScrub().GetScrubSource()->GetWindowStart(), c.start);
    EXPECT_EQ(player.GetScrub().GetScrubSource()->GetWindowLength(), c.length);
  }
  // The window plays once and the output ends; moves then wait for a new start.
  ASSERT_TRUE(loop.RunUntil([&] { return !player.IsPlaying(); }));
  player.Scrub(4000, 4800);
  EXPECT_FALSE(player.GetScrub().IsActive());
  EXPECT_EQ(player.GetScrub().GetScrubSource(), nullptr);
  // A new start opens the output again after it ended by itself.
  EXPECT_TRUE(player.ScrubStart(source, 4000));
  player.ScrubStop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.GetScrub().IsActive());
}

TEST_F(PreviewSoundPlayerTest, DestroyingAScrubbingPlayerLetsItsSourceGo) {
  // The count is compared with its value from before the player, so sources left alive elsewhere
  // do not matter.
  int before = soundtest::VectorSource::live.load();
  {
    // Declared before the source, the player is destroyed after it and while still scrubbing, so
    // its destructor has to let go of what the scrub holds.
    QMSoundPlayer player;
    LSoundSource source = Tagged(2, 2 * kRate, 2 * kRate);
    ASSERT_TRUE(player.ScrubStart(source, 1000));
    player.Scrub(1000, 48000);
  }
  EXPECT_EQ(soundtest::VectorSource::live.load(), before);
}

TEST_F(PreviewSoundPlayerTest, AMoveIsHeardFromTheNewWindowWithinOneBuffer) {
  ASSERT_TRUE(qmtest::RequirePythonModule("numpy", "python3-numpy"));
  std::string capture = dir.file("capture.raw");
  // Both variables have to be set before the player opens its output, as SDL reads them then.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  int64_t heard = 0, kept = 0;
  double moveSeconds = 0;
  {
    QMSoundPlayer player;
    LSoundSource source = Tagged(12, 3 * kRate, 8 * kRate);
    ASSERT_TRUE(player.ScrubStart(source, 0)) << player.GetErrorText();
    // This window is 2 s long, so it is still sounding when the move comes half a second later. It
    // covers 0 to 2 s, where the channels are equal.
    player.Scrub(0, 2 * kRate);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    {
      LSoundPlayerResyncScope hold(player);
      heard = player.GetPlayer()._GetPositionSample();
    }
    const auto moveStart = std::chrono::steady_clock::now();
    // The new window runs from 9 s to 11 s, wholly in the inverted part, so the first frame with
    // unequal channels marks where the move is heard.
    player.Scrub(10000, 2 * kRate);
    moveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - moveStart).count();
    kept = player.GetPlayer().GetKeptFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    player.ScrubStop();
  }
  // The first frame sounded, and the first with some of the new window in it.
  const char* script = R"(
import sys, numpy as np
x = np.fromfile(sys.stdin.read().strip(), dtype='<i4').reshape(-1, 2).astype(np.int64)
moved = np.nonzero(x[:, 0] != x[:, 1])[0]
print(np.nonzero(np.any(x != 0, axis=1))[0][0], moved[0] if len(moved) else len(x))
)";
  // The script gets the path of the capture on its input and prints two frame numbers. Without any
  // frame of the new window the second is the length of the file, which then fails the upper limit
  // below.
  std::vector<std::string> lines = qmtest::PythonLines(script, capture);
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream numbers(lines[0]);
  int64_t first = 0, moved = 0;
  numbers >> first >> moved;
  ASSERT_GT(heard, kRate / 10) << "the old window was sounding at the move";
  ASSERT_LT(heard, 2 * kRate);
  // The frames reported as heard before the move must be in the file as old frames.
  EXPECT_GE(moved - first, heard);
  // The kept frames, a render at each edge of the move (a quarter of them each), and what
  // sounded while the move was made, which a slow build makes long.
  ASSERT_GT(kept, 0);
  // With 4096 kept frames and a move that took 0.01 s, up to 4096 + 2048 + 480 = 6624 old frames
  // may follow.
  EXPECT_LE(moved - first - heard, kept + kept / 2 + int64_t(moveSeconds * kRate))
      << "old frames heard after the move: " << moved - first - heard << ", the move took " << moveSeconds << " s";
}

}  // namespace

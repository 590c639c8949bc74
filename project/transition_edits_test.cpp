/*
 * Checks the transition lengths on a fresh project for each row, with clip A always 3000 ms long
 * and its fade-in 1000 ms. The rows vary only where the neighbour starts and how long it is.
 */
#include "project/transition_edits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"

namespace {

TEST(TransitionEdits, RoomIsTheClipLessItsFadeInDoubledByATouchingNeighbour) {
  struct Case {
    int neighbourAt, neighbourLength, room, roomWithoutFadeIn;
  } cases[] = {
      {3000, 10000, 4000, 6000},  // 2 x min(3 s - 1 s, 10 s)
      {-1, 0, 2000, 3000},        // alone
      {3500, 10000, 2000, 3000},  // a gap: not clip B
      {3000, 1500, 3000, 3000},   // 2 x the shorter neighbour
  };
  for (const Case& c : cases) {
    QMProject project(true);
    QMSequence& sequence = *project.GetSequence();
    // Starts from no tracks, so that the clips placed below are alone in the sequence.
    sequence.tracks.Clear();
    const uint32_t track = sequence.AddTrack(kQMTrackVideo);
    const QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 60000);
    QMTrackClip& a = qmtest::Place(sequence, video, track, 0, 0, 3000);
    a.fadeInDuration = 1000;
    const QMTrackClip* b =
        c.neighbourAt >= 0 ? &qmtest::Place(sequence, video, track, c.neighbourAt, 0, c.neighbourLength) : nullptr;
    EXPECT_EQ(GetMaxTransitionDuration(sequence, a.handle), c.room) << c.neighbourAt;
    EXPECT_EQ(QMTransitionRoom(*sequence.GetTrack(track), a, false), c.roomWithoutFadeIn) << c.neighbourAt;
    // The row at 3500 does place a clip, yet null is expected, because a neighbour counts only
    // when it starts exactly at 3000.
    EXPECT_EQ(QMTransitionClipB(*sequence.GetTrack(track), a), c.neighbourAt == 3000 ? b : nullptr);
    if (b != nullptr) {
      EXPECT_EQ(QMTransitionHalf(0, a, *b), 0);
      EXPECT_EQ(QMTransitionHalf(-4, a, *b), 0);
      // 20001 is more than twice the shorter clip in every row, so the half equals that clip's
      // length, even across the gap, which this function does not look at.
      EXPECT_EQ(QMTransitionHalf(20001, a, *b), std::min(3000, c.neighbourLength));
      // An odd total rounds down: 3 / 2 gives 1.
      EXPECT_EQ(QMTransitionHalf(3, a, *b), 1);
    }
    EXPECT_EQ(GetMaxTransitionDuration(sequence, 12345), 0);
  }
}

}  // namespace

/*
 * Runs moves of selected clips on a small sequence and compares each track, written as
 * start-end@source start, with the expected text. A fixture sets up two video tracks and one audio
 * track. The tests place clips that all show the same media, select some, move them and read the
 * tracks back.
 */
#include "project/sequence_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  std::string V1() { return Layout(*Sequence().GetTrack(v1)); }
  std::string V2() { return Layout(*Sequence().GetTrack(v2)); }
  QMTrackClip& Put(uint32_t track, int at, int length, bool select) {
    QMTrackClip& clip = Place(Sequence(), video, track, at, 0, length);
    if (select) Sequence().SelectClip(clip.handle);
    return clip;
  }
  // Declared before video: members are initialised in this order, and video's initialiser adds the
  // media to this project.
  QMProject project{true};
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000, "v");
  uint32_t v1 = 0, v2 = 0, a1 = 0;
};

TEST(SequenceMove, RippleInsertsAtTheTargetAndClosesTheGapLeftBehind) {
  Fixture f;
  QMTrackClip& a = f.Put(f.v1, 0, 1000, true);
  f.Put(f.v1, 1000, 1000, false);
  f.Put(f.v1, 2000, 1000, false);
  // Kept by value, so that the clip is looked up afresh after the move.
  uint32_t moved = a.handle;
  // The target 2000 is counted before the gap at 0-1000 closes, so the moved clip ends up at 1000.
  ASSERT_TRUE(MoveSelectedClips(f.project, f.Sequence(), 2000, 0, true));
  EXPECT_EQ(f.V1(), "0-1000@0 1000-2000@0 2000-3000@0");
  EXPECT_EQ(f.Sequence().GetTrackClip(moved)->offset, 1000);
  EXPECT_EQ(f.Sequence().GetMainSelection(), moved);
}

TEST(SequenceMove, GapsInsideTheMovedBlockStay) {
  Fixture f;
  f.Put(f.v1, 0, 1000, true);
  f.Put(f.v1, 1500, 1000, true);
  f.Put(f.v1, 3000, 1000, false);
  // The block spans 0-2500 with its 500 ms gap, so its removal brings the third clip from 3000 to
  // 500 and the target from 4000 to 1500. The second moved clip still starts 1500 ms after the
  // first, at 3000.
  ASSERT_TRUE(MoveSelectedClips(f.project, f.Sequence(), 4000, 0, true));
  EXPECT_EQ(f.V1(), "500-1500@0 1500-2500@0 3000-4000@0");
}

TEST(SequenceMove, WithoutRippleTheClipsOverwriteAndLeaveTheirPlaceEmpty) {
  Fixture f;
  f.Put(f.v1, 0, 1000, true);
  f.Put(f.v1, 2000, 2000, false);
  // The clip lands on 2500-3500, inside the one at 2000-4000, which is cut in two; the right piece
  // starts 1500 ms into its source.
  ASSERT_TRUE(MoveSelectedClips(f.project, f.Sequence(), 2500, 0, false));
  EXPECT_EQ(f.V1(), "2000-2500@0 2500-3500@0 3500-4000@1500");
}

// 1000 - 1500 would put the clip at -500. With ripple the clip on the other track goes right by
// the missing 500; without it the moved clip is held at 0 and the others stay.
TEST(SequenceMove, BeforeTheStartEverythingMakesRoomUnlessATrackIsLocked) {
  struct Case {
    bool locked;
    const char* v1;
    const char* v2;
  } cases[] = {
      {false, "0-1000@0 2500-3500@0", "500-1000@0"},
      {true, "0-1000@0 3000-4000@0", "0-500@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 1000, 1000, true);
    f.Put(f.v1, 3000, 1000, false);
    f.Put(f.v2, 0, 500, false);
    f.Sequence().GetTrack(f.a1)->locked = c.locked;
    // Ripple is the caller's call: a locked track means no ripple.
    ASSERT_TRUE(MoveSelectedClips(f.project, f.Sequence(), -1500, 0, !c.locked));
    EXPECT_EQ(f.V1(), c.v1) << c.locked;
    EXPECT_EQ(f.V2(), c.v2) << c.locked;
  }
}

TEST(SequenceMove, RowsMoveTheClipsAcrossTracksButNeverAboveTheFirst) {
  struct Case {
    int rows;
    int videoShift;
    const char* v1;
    const char* v2;
    int videoTracks;
  } cases[] = {
      {1, 1, "", "0-1000@0", 2},
      {-3, 0, "0-1000@0", "", 2},
      {2, 2, "", "", 3},  // a row past the tracks adds one
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 1000, true);
    int videoShift = 0, audioShift = 0;
    // Asked before the move, since the shift depends on the tracks the selected clips are on now.
    GetMoveRowShifts(f.Sequence(), c.rows, videoShift, audioShift);
    EXPECT_EQ(videoShift, c.videoShift);
    ASSERT_TRUE(MoveSelectedClips(f.project, f.Sequence(), 0, c.rows, false));
    EXPECT_EQ(f.V1(), c.v1) << c.rows;
    EXPECT_EQ(f.V2(), c.v2) << c.rows;
    EXPECT_EQ(f.Sequence().GetTrackCount(kQMTrackVideo), c.videoTracks) << c.rows;
  }
}

TEST(SequenceMove, AClipThatCannotGoToTheTargetStaysWhereItWas) {
  Fixture f;
  QMTrackClip& a = f.Put(f.v1, 1000, 1000, true);
  uint32_t handle = a.handle;
  f.video.SetProcessingState(2);  // its file went missing
  EXPECT_FALSE(MoveSelectedClips(f.project, f.Sequence(), 500, 0, true));
  EXPECT_EQ(f.V1(), "1000-2000@0");
  EXPECT_NE(f.Sequence().GetTrackClip(handle), nullptr);
  EXPECT_TRUE(f.Sequence().IsClipSelected(handle));
}

}  // namespace

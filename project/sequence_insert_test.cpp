/*
 * Checks the insertion engine on small timelines built by one fixture: how a set is made from bin
 * clips or from a selection, which tracks it goes to, what counts as a conflict, what is refused
 * and what the sequence holds afterwards. The table tests build a fresh Fixture for each case
 * where tracks are locked or added, so one case cannot change the next. Expected layouts are text:
 * start-end@source start for a track, offset/track index for a set.
 */
#include "project/sequence_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// Two video and two audio tracks, a linked video and sound in the bins.
struct Fixture {
  // The project's own tracks are cleared first, so v1 and a1 have index 0 and v2 and a2 index 1
  // within their kind; the cases below count on those numbers.
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    a2 = s.AddTrack(kQMTrackAudio);
    video.LinkClip(&sound);
    sound.LinkClip(&video);
  }
  QMSequence& Sequence() { return *project.GetSequence(); }
  QMTrack& Track(uint32_t handle) { return *Sequence().GetTrack(handle); }
  // A set of the bin clips, to go to the given first tracks.
  void SetOf(QMSequenceCopyInsertObject& set, std::vector<uint32_t> clips, uint32_t video1, uint32_t audio1) {
    QMHandleList list;
    // Filled from the back, since AddHandle puts a handle at the head: the set then follows the
    // order the caller wrote.
    for (auto it = clips.rbegin(); it != clips.rend(); ++it) list.AddHandle(*it);
    ASSERT_TRUE(MakeSetFromClips(project, list, set));
    set.firstVideoTrack = video1;
    set.firstAudioTrack = audio1;
  }
  // Must stay ahead of the clip references: they are initialised from it, and members are
  // initialised in the order they are declared.
  QMProject project{true};
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 2000, "v");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 2000, "s");
  QMClipVideo& other = AddMedia<QMClipVideo>(project, 10000, "other");
  QMClipSound& music = AddMedia<QMClipSound>(project, 3000, "music");
  uint32_t v1 = 0, v2 = 0, a1 = 0, a2 = 0;
};

TEST(SequenceInsert, ASetOfBinClipsLaysVideoAndItsSoundSideBySide) {
  Fixture f;
  QMSequenceCopyInsertObject set;
  f.SetOf(set, {f.video.handle, f.sound.handle, f.music.handle, f.other.handle}, f.v1, f.a1);
  std::string text;
  for (const QMSequenceCopyInsertItem& item : set.items) {
    text += std::string(item.sound ? "a" : "v") + std::to_string(item.offset) + " ";
  }
  // The linked sound comes once, with its video; the music follows on the sound cursor;
  // the other video on the video cursor.
  EXPECT_EQ(text, "v0 a0 a2000 v2000 ");
  EXPECT_EQ(set.videoLength, 12000);
  // The music runs from 2000 to 5000, yet the sound length is 12000: it matches the last video's
  // end (2000 + 10000), not the end of the last sound item.
  EXPECT_EQ(set.soundLength, 12000);
  EXPECT_EQ(set.length, 12000);
}

TEST(SequenceInsert, InsertOntoOccupiedTracksPushesEveryTrackByTheLongestLength) {
  Fixture f;
  QMSequence& s = f.Sequence();
  // This clip spans the insertion time, so it is split: 0-1000 stays, and the rest, whose source
  // starts at 1000, moves by the inserted 2000 to 3000-6000.
  Place(s, f.other, f.v1, 0, 0, 4000);
  Place(s, f.other, f.v2, 1000, 0, 2000);  // a track the set does not touch
  Place(s, f.music, f.a2, 3000, 0, 1000);
  QMSequenceCopyInsertObject set;
  f.SetOf(set, {f.video.handle}, f.v1, f.a1);
  QMHandleList added;
  ASSERT_TRUE(InsertClipsIntoSequence(f.project, s, set, 1000, kQMAddInsert, false, &added, 0));
  EXPECT_EQ(Layout(f.Track(f.v1)), "0-1000@0 1000-3000@0 3000-6000@1000");
  EXPECT_EQ(Layout(f.Track(f.v2)), "3000-5000@0");
  EXPECT_EQ(Layout(f.Track(f.a1)), "1000-3000@0");
  EXPECT_EQ(Layout(f.Track(f.a2)), "5000-6000@0");
  ASSERT_EQ(added.GetCount(), 2u);
  // The new picture clip is the main selection, its sound selected with it.
  const QMTrackClip* main = s.GetTrackClip(s.GetMainSelection());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->shownClip, f.video.handle);
  EXPECT_EQ(s.GetSelectedClipsSize(), 2u);
  const QMTrackClip* partner = s.GetTrackClip(main->GetLinkedClip());
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->GetLinkedClip(), main->handle);
  EXPECT_EQ(s.GetMaxDuration(false), 6000);
}

// An expected index equal to the number of video tracks stands for a track still to be made: with
// two tracks, 1 is the last one and 2 a new one.
TEST(SequenceInsert, OverlayTakesTheLastTrackOnlyWhenFreeAndNotAlone) {
  struct Case {
    int videoTracks;
    bool lastOccupied, lastLocked;
    int expectedVideo;
  } cases[] = {
      {1, false, false, 1},  // one video track: always a new one
      {2, false, false, 1},
      {2, true, false, 2},
      {2, false, true, 2},
      {3, false, false, 2},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    if (c.videoTracks == 1) s.DeleteTrack(f.v2);
    if (c.videoTracks == 3) s.AddTrack(kQMTrackVideo);
    uint32_t last = s.GetTrackAtIndex(unsigned(c.videoTracks - 1), kQMTrackVideo, false);
    if (c.lastOccupied) Place(s, f.other, last, 500, 0, 1000);
    s.GetTrack(last)->locked = c.lastLocked;
    QMSequenceCopyInsertObject set;
    f.SetOf(set, {f.video.handle}, 0, 0);
    int video = -1, audio = -1;
    ASSERT_TRUE(GetTracksToPasteTo(f.project, s, set, 1000, kQMAddOverlay, 0, video, audio));
    EXPECT_EQ(video, c.expectedVideo) << c.videoTracks << c.lastOccupied << c.lastLocked;
    EXPECT_EQ(audio, 1);
    int before = s.GetTrackCount(kQMTrackVideo);
    ASSERT_TRUE(InsertClipsIntoSequence(f.project, s, set, 1000, kQMAddOverlay, false, nullptr, 0));
    EXPECT_EQ(s.GetTrackCount(kQMTrackVideo), before + (c.expectedVideo == before ? 1 : 0));
  }
}

TEST(SequenceInsert, PastedTimelineClipsStartFromTheSelectedTrackOrTheirOwn) {
  // The set is copied from the second video and audio tracks.
  enum Current { kNone, kV1, kV2, kA2 };
  // The current track's index is used for both kinds: v1 gives 0 and 0, a2 gives 1 and 1, although
  // the set came from index 1 of each.
  struct Case {
    Current current;
    bool currentLocked;
    bool contextMenu;
    bool found;
    int video, audio;
  } cases[] = {
      {kV1, false, false, true, 0, 0},
      {kA2, false, false, true, 1, 1},
      {kV1, true, false, true, 1, 1},   // locked: back to the set's own tracks
      {kNone, false, false, true, 1, 1},
      {kV1, true, true, false, -1, -1}, // with a context menu open there is no fallback
      {kNone, false, true, false, -1, -1},
      {kV2, false, true, true, 1, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    QMTrackClip& v = Place(s, f.video, f.v2, 0, 0, 2000);
    QMTrackClip& a = Place(s, f.sound, f.a2, 0, 0, 2000);
    v.LinkClip(&a);
    a.LinkClip(&v);
    s.SelectClip(a.handle);
    s.SelectClip(v.handle);
    QMSequenceCopyInsertObject set;
    CopyClipsFromSequence(f.project, s, set, false);
    ASSERT_TRUE(set.copied);
    ASSERT_EQ(set.firstVideoTrack, f.v2);
    uint32_t current = c.current == kV1 ? f.v1 : c.current == kV2 ? f.v2 : c.current == kA2 ? f.a2 : 0;
    s.currentTrack = current;
    if (current) s.GetTrack(current)->locked = c.currentLocked;
    int video = -1, audio = -1;
    // With no current track the menu is opened on v1, which is free and unlocked, and the case
    // still expects no placement: the menu track does not stand in for the current one.
    uint32_t menuTrack = c.contextMenu ? (current ? current : f.v1) : 0;
    EXPECT_EQ(GetTracksToPasteTo(f.project, s, set, 5000, kQMAddOverwrite, menuTrack, video, audio), c.found)
        << int(c.current) << c.currentLocked << c.contextMenu;
    EXPECT_EQ(video, c.video);
    EXPECT_EQ(audio, c.audio);
  }
}

// A conflict is a finding, not a refusal in itself: the push test above inserts into the middle of
// a clip and still succeeds.
TEST(SequenceInsert, ConflictsAreLockedTargetsOrOccupiedPlaces) {
  struct Case {
    QMSequenceAddClipsMode mode;
    int time;
    bool lockAudio;
    bool conflict;
  } cases[] = {
      {kQMAddInsert, 500, false, true},     // on the clip at 0..1000
      {kQMAddInsert, 1000, false, false},   // right after it
      {kQMAddOverwrite, 500, false, true},
      {kQMAddInsert, 5000, true, true},     // the sound's track is locked
      {kQMAddOverlay, 500, true, false},    // overlay never conflicts
  };
  for (const Case& c : cases) {
    Fixture f;
    QMSequence& s = f.Sequence();
    Place(s, f.other, f.v1, 0, 0, 1000);
    // Only a1 is locked; the overlay case goes to the last tracks, v2 and a2, which are free.
    s.GetTrack(f.a1)->locked = c.lockAudio;
    QMSequenceCopyInsertObject set;
    f.SetOf(set, {f.video.handle}, f.v1, f.a1);
    EXPECT_EQ(WillInsertConflict(f.project, s, set, c.time, c.mode, -1, -1, 0), c.conflict)
        << int(c.mode) << " at " << c.time;
  }
}

TEST(SequenceInsert, ASequenceNeverGoesIntoItselfOrWhatHoldsIt) {
  Fixture f;
  QMSequence& current = f.Sequence();
  QMSequence& outer = *f.project.AddSequence();
  QMSequence& unrelated = *f.project.AddSequence();
  f.project.SetSelectedSequence(current.handle);
  uint32_t outerVideo = outer.GetTrackAtIndex(0, kQMTrackVideo, true);
  // From here the outer sequence holds the current one; putting it into the current one would nest
  // the two in each other without end.
  Place(outer, current, outerVideo, 0);
  QMClipVideo& missing = AddMedia<QMClipVideo>(f.project, 1000, "gone");
  missing.SetProcessingState(2);
  QMTrackClip& placed = Place(current, f.other, f.v1, 0, 0, 1000);
  QMTrackClip orphan(f.other, 0);
  orphan.shownClip = 987654;
  struct Case {
    const QMClip* clip;
    bool allowed;
    const char* what;
  } cases[] = {
      {&f.other, true, "a video"},
      {&unrelated, true, "another sequence"},
      {&current, false, "itself"},
      {&outer, false, "the sequence that holds it"},
      {&missing, false, "a clip whose file is missing"},
      {&placed, true, "a track clip of a video"},
      {&orphan, false, "a track clip without its clip"},
      {nullptr, false, "nothing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanClipBeAddedToSequence(f.project, current.handle, c.clip), c.allowed) << c.what;
  }
  // Also inside a bin.
  uint32_t bin = f.project.AddFolder("Mixed", 0);
  f.other.SetFolder(bin);
  EXPECT_TRUE(CanFolderBeAddedToSequence(f.project, current.handle, f.project.GetFolder(bin)));
  outer.SetFolder(bin);
  // The bin still holds the video that passed just above; one clip that may not go in is enough to
  // refuse the whole bin.
  EXPECT_FALSE(CanFolderBeAddedToSequence(f.project, current.handle, f.project.GetFolder(bin)));
  // A set holding the sequence itself is refused and changes nothing.
  QMSequenceCopyInsertObject set;
  QMHandleList list;
  // MakeSetFromClips accepts the outer sequence, as it is not told the target; the refusal comes
  // at the insertion, because that sequence holds the target.
  list.AddHandle(outer.handle);
  ASSERT_TRUE(MakeSetFromClips(f.project, list, set));
  set.firstVideoTrack = f.v1;
  std::string before = qmtest::Describe(f.project);
  EXPECT_FALSE(InsertClipsIntoSequence(f.project, current, set, 0, kQMAddInsert, false, nullptr, 0));
  EXPECT_EQ(qmtest::Describe(f.project), before);
}

TEST(SequenceInsert, ACutTakesTheSelectionOutAndTellsTheHookFirst) {
  Fixture f;
  QMSequence& s = f.Sequence();
  QMTrackClip& a = Place(s, f.other, f.v1, 1000, 0, 1000);
  QMTrackClip& b = Place(s, f.other, f.v2, 2500, 0, 1000);
  QMTrackClip& c = Place(s, f.music, f.a1, 0, 0, 500);
  // Handles are kept by value because the cut removes the clips that a and b refer to; those
  // references must not be used after it.
  uint32_t ah = a.handle, bh = b.handle, ch = c.handle;
  auto* group = new QMGroup;
  group->AddClip(ah);
  // The sound clip is grouped but not selected, and the cut goes by the selection: c stays, and
  // the set records no audio track.
  group->AddClip(ch);
  s.groups.AddBottom(group);
  s.SelectClip(bh);
  s.SelectClip(ah);
  std::vector<uint32_t> told;
  SetTrackClipDeleteHook([&](uint32_t handle) {
    told.push_back(handle);
    EXPECT_NE(f.Sequence().GetTrackClip(handle), nullptr);
  });
  QMSequenceCopyInsertObject set;
  CopyClipsFromSequence(f.project, s, set, true);
  // The lambda holds references to locals of this test, so the hook is cleared before they go out
  // of scope.
  SetTrackClipDeleteHook(nullptr);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(s.GetTrackClip(ah), nullptr);
  EXPECT_EQ(s.GetTrackClip(bh), nullptr);
  EXPECT_NE(s.GetTrackClip(ch), nullptr);
  EXPECT_EQ(s.GetSelectedClipsSize(), 0u);
  EXPECT_TRUE(s.groups.IsEmpty());  // a group of one left is none
  EXPECT_EQ(set.firstVideoTrack, f.v1);
  EXPECT_EQ(set.firstAudioTrack, 0u);
  // Offsets count from the earliest selected clip, at 1000, not from the sound at 0: b at 2500
  // becomes 1500, and with its length of 1000 the set is 2500 long.
  EXPECT_EQ(set.videoLength, 2500);
  EXPECT_EQ(set.length, 2500);
  std::string items;
  for (const QMSequenceCopyInsertItem& item : set.items) {
    items += std::to_string(item.offset) + "/" + std::to_string(item.trackIndex) + " ";
  }
  // Each item goes to the head: the main selection ends last.
  EXPECT_EQ(items, "1500/1 0/0 ");
}

TEST(SequenceInsert, TimesNearTheEndOfTheRangeStayInIt) {
  // The arguments are 64-bit, so the sum itself does not wrap: 2147483647 + 1000 is held to
  // 2147483647 instead of turning into a negative time.
  EXPECT_EQ(AddTimes(INT32_MAX, 1000), INT32_MAX);
  EXPECT_EQ(AddTimes(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(AddTimes(5, -7), -2);
}

}  // namespace

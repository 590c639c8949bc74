// Moves that carry a clip's group or linked partner along, and the passes built on them
// (closing gaps, opening room at a split), pinned over seeded sequences of several tracks
// with linked sounds, groups across tracks and overlaps.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "project/clip_video.h"
#include "project/group.h"
#include "project/project_test_support.h"
#include "project/random_sequence_test_support.h"
#include "project/sequence.h"
#include "project/sequence_clip_index.h"
#include "project/sequence_gaps.h"
#include "project/sequence_split.h"

namespace {

using qmtest::AddMedia;
using qmtest::CaseText;
using qmtest::Digest;
using qmtest::Layout;
using qmtest::Place;
using qmtest::RandomSequence;

constexpr unsigned kSeeds = 40;

int ClipsOf(unsigned seed) { return 6 + int(seed % 6) * 10; }

TEST(OffsetGroupedClips, AGroupMovesOnOtherTracksOnlyAndIsTrimmedAtTheStart) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t v1 = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t v2 = sequence.AddTrack(kQMTrackVideo);
  const uint32_t a1 = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
  QMTrackClip& moved = Place(sequence, shown, v1, 3000, 0, 2000);
  QMTrackClip& sameTrack = Place(sequence, shown, v1, 6000, 0, 2000);
  QMTrackClip& other = Place(sequence, shown, v2, 1000, 0, 4000);
  QMTrackClip& below = Place(sequence, shown, a1, 8000, 0, 1000);
  QMTrackClip& gone = Place(sequence, shown, a1, 500, 0, 1000);
  auto* group = new QMGroup;
  for (const QMTrackClip* member : {&moved, &sameTrack, &other, &below, &gone}) group->AddClip(member->handle);
  sequence.groups.AddBottom(group);
  const uint32_t goneHandle = gone.handle;
  QMHandleList done, carried;
  done.AddHandle(below.handle);
  sequence.OffsetGroupedClips(moved, -2000, done, carried);
  // The clip's own track is the caller's; below was done; the piece before 0 is cut off,
  // and a member left with nothing goes.
  EXPECT_EQ(Layout(*sequence.GetTrack(v1)), "3000-5000@0 6000-8000@0");
  EXPECT_EQ(Layout(*sequence.GetTrack(v2)), "0-3000@1000");
  EXPECT_EQ(Layout(*sequence.GetTrack(a1)), "8000-9000@0");
  EXPECT_EQ(sequence.GetTrackClip(goneHandle), nullptr);
  EXPECT_TRUE(carried.DoesExist(other.handle));
  EXPECT_FALSE(carried.DoesExist(below.handle));
}

// A pass of many group moves works the length out once, at its end: the sequence ends where
// its last clip now ends, and a play region that stood on the end follows it, one inside
// stays. The indexed moves leave the length to their pass.
TEST(OffsetGroupedClips, AClosedGapsGroupsLeaveTheSequencesLengthAndRegionRight) {
  for (bool onEnd : {true, false}) {
    SCOPED_TRACE(onEnd);
    QMProject project(true);
    QMSequence& sequence = *project.GetSequence();
    const uint32_t v1 = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    const uint32_t v2 = sequence.AddTrack(kQMTrackVideo);
    QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
    Place(sequence, shown, v1, 0, 0, 2000);
    QMTrackClip& later = Place(sequence, shown, v1, 5000, 0, 2000);
    QMTrackClip& member = Place(sequence, shown, v2, 6000, 0, 3000);
    auto* group = new QMGroup;
    for (const QMTrackClip* each : {&later, &member}) group->AddClip(each->handle);
    sequence.groups.AddBottom(group);
    sequence.UpdateDuration(true);
    if (!onEnd) sequence.SetOut(4000);
    ASSERT_EQ(sequence.GetMaxDuration(true), 9000);

    std::unordered_set<uint32_t> done{later.handle};
    std::vector<uint32_t> moved;
    QMSequenceClipIndex index(sequence);
    EXPECT_TRUE(sequence.OffsetGroupedClips(later, -1000, done, moved, index));
    EXPECT_EQ(Layout(*sequence.GetTrack(v2)), "5000-8000@0");
    EXPECT_EQ(sequence.GetMaxDuration(true), 9000);  // the pass's to work out
    EXPECT_FALSE(sequence.OffsetGroupedClips(*sequence.GetTrack(v1)->clips.GetFirst(), 500, {}, moved, index));

    sequence.CloseGap(*sequence.GetTrack(v1), 2000, 4000);
    EXPECT_EQ(Layout(*sequence.GetTrack(v1)), "0-2000@0 3000-5000@0");
    EXPECT_EQ(Layout(*sequence.GetTrack(v2)), "3000-6000@0");
    EXPECT_EQ(sequence.GetMaxDuration(true), 6000);
    EXPECT_EQ(sequence.GetOut(true), onEnd ? 6000 : 4000);
  }
}

TEST(OffsetGroupedClips, PassesOverSeededSequencesGiveThePinnedClips) {
  uint64_t single = Digest(""), closed = Digest(""), gaps = Digest(""), split = Digest("");
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    {
      // One clip's group or partner, moved either way, with a done list.
      RandomSequence made(seed, ClipsOf(seed));
      std::vector<uint32_t> handles = made.Handles();
      for (int round = 0; round < 4 && !handles.empty(); ++round) {
        QMTrackClip* clip = made.Sequence().GetTrackClip(handles[size_t(made.Pick(int(handles.size())))]);
        if (!clip) continue;
        QMHandleList done, moved;
        for (int d = 0; d < 3; ++d) done.AddHandle(handles[size_t(made.Pick(int(handles.size())))]);
        made.Sequence().OffsetGroupedClips(*clip, (made.Pick(2) == 0 ? -1 : 1) * 500 * (1 + made.Pick(8)), done,
                                           moved);
        std::string text;
        for (const QMHandle& each : moved) text += std::to_string(each.handle) + " ";
        single = Digest(text, single);
      }
      single = Digest(CaseText(*made.project), single);
    }
    {
      RandomSequence made(seed, ClipsOf(seed));
      QMSequence& sequence = made.Sequence();
      for (QMTrack& track : sequence.tracks) {
        const int start = made.Pick(20) * 500;
        sequence.CloseGap(track, start, start + 500 * made.Pick(6));
      }
      closed = Digest(CaseText(*made.project), closed);
    }
    {
      RandomSequence made(seed, ClipsOf(seed));
      made.project->ResolveAllTrackClipConflicts(nullptr);
      LList<QMSequenceGapDescriptor> all;
      made.Sequence().GetGaps(all);
      CloseGaps(made.Sequence(), all);
      gaps = Digest(CaseText(*made.project), gaps);
    }
    {
      RandomSequence made(seed, ClipsOf(seed));
      QMHandleList tracks;
      GetAllTracks(made.Sequence(), tracks);
      SplitTracks(*made.project, made.Sequence(), tracks, true, 500 + made.Pick(40) * 500, 500 * (1 + made.Pick(6)));
      split = Digest(CaseText(*made.project), split);
    }
  }
  EXPECT_EQ(single, 270897611404912858ull);
  EXPECT_EQ(closed, 10351798762233242244ull);
  EXPECT_EQ(gaps, 7438671996475475275ull);
  EXPECT_EQ(split, 9917792060449382651ull);
}

}  // namespace

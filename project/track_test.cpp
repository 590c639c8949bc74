/*
 * Tests the track's ordering of clips, its time queries, mixing values, transitions, repair and
 * copying. The fixture fills one video track with placements of a single long video, so positions
 * and lengths can be chosen freely. Add and Join return references to objects that the track owns,
 * which hold only until the track deletes them. The repair tests first build a state by hand, run
 * FixBrokenTransitions once and then read the surviving clips and transitions.
 */
#include "project/track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/volume_percent.h"

namespace {

// A track of clips of one video, each given as offset, in and out.
class TrackOfClips : public testing::Test {
protected:
  QMTrackClip& Add(int offset, int in, int out) {
    auto* clip = new QMTrackClip(video, offset);
    clip->SetIn(in);
    clip->SetOut(out);
    track.AddClipOrdered(clip);
    return *clip;
  }
  // The raw pointer is taken first because SetTransition moves ownership to the track. The first
  // clip must be on the track: otherwise the local pointer would keep the transition and delete it
  // on return, leaving the reference dangling.
  QMTransitionBase& Join(QMTrackClip& first, int durationA, int durationB) {
    LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
    transition->durationa = durationA;
    transition->durationb = durationB;
    QMTransitionBase* kept = transition.Get();
    track.SetTransition(first.handle, transition);
    return *kept;
  }

  QMClipVideo video;
  QMTrack track{kQMTrackVideo};

  TrackOfClips() {
    // This is set before any clip is added, since a placement takes its full length from the video
    // when it is constructed.
    video.SetDuration(100000);
    video.SetOut(100000);
  }
};

TEST_F(TrackOfClips, ClipsStayInOffsetOrderEqualOffsetsInTheOrderAdded) {
  QMTrackClip& a = Add(0, 0, 1000);
  QMTrackClip& b = Add(5000, 0, 1000);
  QMTrackClip& c = Add(5000, 0, 2000);
  QMTrackClip& d = Add(-10, 0, 1000);
  std::vector<const QMTrackClip*> order;
  for (const QMTrackClip& clip : track.clips) order.push_back(&clip);
  EXPECT_EQ(order, (std::vector<const QMTrackClip*>{&d, &a, &b, &c}));
  EXPECT_EQ(track.GetNextClip(b.handle), &c);
  EXPECT_EQ(track.GetNextClip(c.handle), nullptr);
  EXPECT_EQ(track.GetPreviousClip(a), &d);
  EXPECT_EQ(track.GetPreviousClip(d), nullptr);
  // Both b (5000..6000) and c (5000..7000) cover 5500, and the first in list order wins. Ends are
  // exclusive, so at 6000 only c is left and at 7000 none.
  EXPECT_EQ(track.GetClipFromPosition(5500), &b);
  EXPECT_EQ(track.GetClipFromPosition(6000), &c);
  EXPECT_EQ(track.GetClipFromPosition(7000), nullptr);
  EXPECT_EQ(track.GetClip(0), nullptr);
  // Offsets changed by hand come back into order.
  d.offset = 9000;
  // Writing an offset directly does not move the clip in the list; until this call d would still
  // stand first.
  track.SortClips();
  EXPECT_EQ(track.clips.GetFirst(), &a);
}

TEST_F(TrackOfClips, TheLastClipsEndAndTheLatestClipsEnd) {
  EXPECT_EQ(track.GetDuration(true), 0);
  EXPECT_EQ(track.GetTrackEnd(), 0);
  Add(0, 0, 10000);
  Add(2000, 0, 1000);
  // The first clip runs on to 10000, but both queries look at the clip that starts last, which
  // ends at 2000 + 1000.
  EXPECT_EQ(track.GetDuration(true), 3000);
  EXPECT_EQ(track.GetTrackEnd(), 3000);
  // A clip with an empty region counts with the whole length of its media.
  Add(4000, 500, 500);
  // In equals out, so the end is 4000 plus the 100000 ms of the video.
  EXPECT_EQ(track.GetTrackEnd(), 104000);
}

TEST_F(TrackOfClips, EmptyRegions) {
  QMTrackClip& clip = Add(2000, 0, 1000);
  struct Case {
    int start, end;
    uint32_t except;
    bool empty;
  } cases[] = {{1000, 2000, 0, true},  {1000, 2001, 0, false}, {3000, 4000, 0, true},
               {2999, 4000, 0, false}, {0, 10000, clip.handle, true}};
  for (const Case& c : cases) EXPECT_EQ(track.IsRegionEmpty(c.start, c.end, c.except), c.empty) << c.start;
  clip.offset = 1999;
  clip.SetOut(501);
  // The clip now fills 1999..2500 and reaches into the region by one millisecond.
  EXPECT_FALSE(track.IsRegionEmpty(1000, 2000, 0));
}

TEST(Track, TabsAndVolumes) {
  QMTrack track(kQMTrackAudio);
  struct Tab {
    int toolbar, stored, read;
  } tabs[] = {{14, 0, 0}, {12, 2, 2}, {19, 9, 6}, {5, -5, 0}};
  for (const Tab& t : tabs) {
    track.SetCurrentTab(t.toolbar);
    EXPECT_EQ(track.currentTab, t.stored);
    EXPECT_EQ(track.GetCurrentTab(), t.read);
  }
  EXPECT_FLOAT_EQ(track.GetVolumeLeft().GetDB(), 0);
  EXPECT_FLOAT_EQ(track.GetVolumeRight().GetDB(), 0);
  // Panned right by a quarter: the left side at half its gain, the right untouched.
  track.pan = 0.25;
  EXPECT_NEAR(track.GetVolumeLeft().GetLinFloat(), 0.5, 1e-4);
  EXPECT_FLOAT_EQ(track.GetVolumeRight().GetDB(), 0);
  track.pan = -0.5;
  // Fully left silences the right side, here a level at or below -127 dB.
  EXPECT_LE(track.GetVolumeRight().GetDB(), -127);
  EXPECT_FLOAT_EQ(track.GetVolumeLeft().GetDB(), 0);
  track.volume = 0.5;
  // The pan is still -0.5, which leaves the left side untouched, so only the volume counts.
  EXPECT_FLOAT_EQ(track.GetVolumeLeft().GetDB(), QMGetDBFromVolumePercent(0.5).GetDB());
}

TEST_F(TrackOfClips, ATransitionJoinsOnlyAClipThatStartsRightAtTheEnd) {
  QMTrackClip& first = Add(0, 0, 3000);
  QMTrackClip& second = Add(3000, 0, 3000);
  QMTrackClip& apart = Add(6001, 0, 3000);
  QMTransitionBase& joined = Join(first, 500, 500);
  EXPECT_EQ(joined.hclipa, first.handle);
  EXPECT_EQ(joined.hclipb, second.handle);
  EXPECT_EQ(first.transition, joined.handle);
  QMTransitionBase& alone = Join(second, 500, 500);
  // The second clip ends at 6000 and the next starts at 6001; a gap of one millisecond is enough
  // to leave the transition without a clip B.
  EXPECT_EQ(alone.hclipb, 0u);
  EXPECT_EQ(track.transitions.GetFirst(), &alone);  // newest first
  EXPECT_EQ(track.GetTransitionForClipB(second.handle), &joined);

  // No such clip on the track: the pointer keeps the transition.
  LPtr<QMTransitionBase> kept = QMTransitionCreate(1);
  track.SetTransition(424242, kept);
  EXPECT_TRUE(kept);

  second.fadeInDuration = 200;
  second.GetEffectChain().speed = 1;
  // Given a clip, this deletes the transition that starts at it, not the one leading into it, so
  // joined must still be there for the next call.
  track.DeleteTransition(second);
  EXPECT_EQ(second.transition, 0u);
  EXPECT_EQ(track.transitions.GetCount(), 1u);
  track.DeleteTransition(joined);
  EXPECT_EQ(first.transition, 0u);
  EXPECT_TRUE(track.transitions.IsEmpty());
  (void)apart;
}

TEST_F(TrackOfClips, RepairFitsTransitionsToTheirClips) {
  // No second clip (the next starts 1 ms late): all of the transition goes before the
  // cut, held to the first clip's length less its fade-in.
  QMTrackClip& first = Add(0, 0, 3000);
  Add(3001, 0, 3000);
  first.fadeInDuration = 1000;
  QMTransitionBase& lonely = Join(first, 1500, 1500);
  bool changed = false;
  track.FixBrokenTransitions(&changed);
  // The whole 1500 + 1500 = 3000 moves before the cut and is then held to 3000 - 1000 = 2000.
  EXPECT_EQ(lonely.durationa, 2000);
  EXPECT_EQ(lonely.durationb, 0);
  EXPECT_EQ(lonely.hclipb, 0u);
  // The durations did change, but the flag reports only transitions that had to share a middle
  // clip.
  EXPECT_FALSE(changed);
}

TEST_F(TrackOfClips, RepairSharesAMiddleClipBetweenTwoTransitions) {
  struct Case {
    // Together the two transitions want 2000 + 2000 of the middle clip. At 3000 each gets half,
    // 1500; at 4000 they just fit and nothing changes.
    int middle, after;
  } cases[] = {{3000, 1500}, {1000, 500}, {4000, 2000}};
  for (const Case& c : cases) {
    // The track is reused, so both lists are emptied to keep clips and transitions of the previous
    // case out of this one.
    track.transitions.Clear();
    track.clips.Clear();
    QMTrackClip& a = Add(0, 0, 10000);
    QMTrackClip& m = Add(10000, 0, c.middle);
    Add(10000 + c.middle, 0, 10000);
    QMTransitionBase& t = Join(a, 2000, 2000);
    QMTransitionBase& u = Join(m, 2000, 2000);
    bool changed = false;
    track.FixBrokenTransitions(&changed);
    // This side lies in the long first clip and has room for 2000, yet it is shortened too, so the
    // transition stays even around its cut.
    EXPECT_EQ(t.durationa, c.after) << c.middle;
    EXPECT_EQ(t.durationb, c.after) << c.middle;
    EXPECT_EQ(u.durationa, c.after) << c.middle;
    EXPECT_EQ(u.durationb, c.after) << c.middle;
    EXPECT_EQ(changed, c.middle < 4000) << c.middle;
  }
}

// A clip that touches the one before keeps its fade-in unless a transition leads into it.
TEST_F(TrackOfClips, RepairKeepsTheFadeInOfATouchingClipWithoutATransition) {
  QMTrackClip& a = Add(0, 0, 3000);
  QMTrackClip& b = Add(3000, 0, 3000);
  QMTrackClip& c = Add(6000, 0, 3000);
  b.fadeInDuration = 400;
  c.fadeInDuration = 400;
  // Clip c starts right at the end of b, so this transition leads into c; the cut between a and b
  // has none.
  Join(b, 500, 500);
  // The flag pointer may be null when the caller does not need the answer.
  track.FixBrokenTransitions(nullptr);
  EXPECT_EQ(b.fadeInDuration, 400);
  EXPECT_EQ(c.fadeInDuration, 0);
  (void)a;
}

TEST_F(TrackOfClips, RepairDropsWhatNoLongerFits) {
  QMTrackClip& a = Add(0, 0, 10000);
  QMTrackClip& m = Add(10000, 0, 1);
  QMTrackClip& z = Add(10001, 0, 10000);
  QMTrackClip& q = Add(30000, 0, 1000);
  Join(a, 2000, 2000);
  Join(m, 2000, 2000);
  // A transition whose first clip is gone, and one its clip no longer names.
  LPtr<QMTransitionBase> orphan = QMTransitionCreate(1);
  orphan->hclipa = 777777;
  track.transitions.AddTop(orphan.Detach());
  // The second Join on z overwrites the handle that z keeps, while this transition stays in the
  // list. Repair must tell the two apart by that handle, as both have z as clip A.
  QMTransitionBase& replaced = Join(z, 500, 0);
  uint32_t replacedHandle = replaced.handle;
  Join(z, 400, 0);
  // Fade-ins: held to their clips, none where a transition leads into the clip.
  m.fadeInDuration = 50;
  q.fadeInDuration = 5000;
  bool changed = false;
  track.FixBrokenTransitions(&changed);
  EXPECT_TRUE(changed);
  // The fade-in goes although the transition leading into m is itself dropped in the same repair.
  EXPECT_EQ(m.fadeInDuration, 0);
  // The clip lasts 1000 ms and no transition leads into it, so its fade-in is shortened to that
  // length and not removed.
  EXPECT_EQ(q.fadeInDuration, 1000);
  // A middle clip of 1 ms holds neither of the two around it; z keeps its own.
  ASSERT_EQ(track.transitions.GetCount(), 1u);
  const QMTransitionBase& left = *track.transitions.GetFirst();
  EXPECT_EQ(left.hclipa, z.handle);
  EXPECT_NE(left.handle, replacedHandle);
  EXPECT_EQ(left.durationa, 400);
  // Dropping a transition must also clear the handle in its clip A, or the clip would name one
  // that no longer exists.
  EXPECT_EQ(a.transition, 0u);
  EXPECT_EQ(m.transition, 0u);
}

TEST_F(TrackOfClips, ACopyIsTheSameTrackWithCopiesOfItsClipsAndTransitions) {
  track.SetName("Video Track 3");
  track.locked = true;
  QMTrackClip& a = Add(0, 0, 1000);
  Add(1000, 0, 1000);
  QMTransitionBase& t = Join(a, 300, 300);
  t.SetCustomData("kept");
  QMTrack copy(track);
  // Handles are carried over, so a handle taken from the original finds the matching clip or
  // transition in the copy. The objects themselves are separate.
  EXPECT_EQ(copy.handle, track.handle);
  EXPECT_STREQ(copy.GetName(), "Video Track 3");
  EXPECT_TRUE(copy.locked);
  ASSERT_EQ(copy.clips.GetCount(), 2u);
  EXPECT_NE(copy.clips.GetFirst(), &a);
  EXPECT_EQ(copy.clips.GetFirst()->handle, a.handle);
  ASSERT_EQ(copy.transitions.GetCount(), 1u);
  EXPECT_EQ(copy.transitions.GetFirst()->handle, t.handle);
  EXPECT_STREQ(copy.transitions.GetFirst()->GetCustomData(), "kept");
  // A new video track starts with the header collapsed in tab 3, and the copy must carry that
  // state.
  EXPECT_TRUE(copy.collapsed[3]);
}

}  // namespace

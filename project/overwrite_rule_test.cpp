// The overwrite rule: a placed track clip wins over the clips of its track it overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/random_sequence_test_support.h"
#include "project/sequence.h"

namespace {

using qmtest::AddMedia;
using qmtest::Layout;
using qmtest::Place;

// A project with one video and one audio track. Tests place clips freely, overlaps included, since
// placing alone does not apply the rule; Resolve then runs it for one winner, and Layout spells
// the outcome as start-end@in for each clip of a track.
class OverwriteRule : public testing::Test {
protected:
  // The winner is a blank clip made as long as asked, so it shows in a layout as offset to offset
  // + length, with in point 0.
  QMTrackClip& Winner(int offset, int length) {
    QMClipBlank& still = AddMedia<QMClipBlank>(project, length, "winner");
    return Place(sequence, still, videoTrack, offset);
  }
  // A list of one handle takes the rule's plain walk of the track, not its index; the null
  // sequence stands for the project's current one.
  void Resolve(const QMTrackClip& winner) {
    QMHandleList one;
    one.AddHandle(winner.handle);
    project.ResolveTrackClipConflicts(one, nullptr);
  }
  QMTrack& Video() { return *sequence.GetTrack(videoTrack); }
  QMTrack& Audio() { return *sequence.GetTrack(audioTrack); }

  QMProject project{true};
  // Members are initialised in the order they are declared: the sequence comes from the project
  // and the track handles from the sequence, so these lines cannot change places.
  QMSequence& sequence = *project.GetSequence();
  uint32_t videoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  uint32_t audioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
};

TEST(OverwriteRuleCases, EachCaseOfAnOverlappedClip) {
  // Each row places one clip, then a winner over it, and gives the track expected afterwards. In
  // "head" the clip spans 4000-8000 and the winner 1000-5000: 1000 ms are covered, so the clip
  // moves to 5000 and its in point goes from 0 to 1000. The two "apart" rows share an edge with
  // the winner, which is not an overlap.
  struct Case {
    const char* name;
    bool still;  // a text clip, whose length is cut, else a video clip, whose region is
    int offset, in, out;
    int winnerOffset, winnerLength;
    const char* after;
    bool deleted;
  } cases[] = {
      {"covered", false, 2000, 0, 2000, 1000, 4000, "1000-5000@0", true},
      {"covered exactly", false, 1000, 0, 4000, 1000, 4000, "1000-5000@0", true},
      {"head", false, 4000, 0, 4000, 1000, 4000, "1000-5000@0 5000-8000@1000", false},
      {"tail", false, 0, 500, 3500, 2000, 3000, "0-2000@500 2000-5000@0", false},
      {"inside", false, 0, 0, 10000, 3000, 2000, "0-3000@0 3000-5000@0 5000-10000@5000", false},
      {"inside, trimmed", false, 1000, 2000, 12000, 4000, 2000, "1000-4000@2000 4000-6000@0 6000-11000@7000", false},
      {"apart after", false, 5000, 0, 2000, 1000, 4000, "1000-5000@0 5000-7000@0", false},
      {"apart before", false, 0, 0, 1000, 1000, 4000, "0-1000@0 1000-5000@0", false},
      {"still head", true, 1000, 0, 5000, 0, 2000, "0-2000@0 2000-6000@0", false},
      {"still tail", true, 0, 0, 5000, 3000, 3000, "0-3000@0 3000-6000@0", false},
      {"still inside", true, 0, 0, 10000, 3000, 2000, "0-3000@0 3000-5000@0 5000-10000@0", false},
  };
  for (const Case& c : cases) {
    // A new project for each row keeps the clips and selection of one row out of the next.
    QMProject project(true);
    QMSequence& sequence = *project.GetSequence();
    uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    QMClip& shown = c.still ? static_cast<QMClip&>(AddMedia<QMClipText>(project, 20000))
                            : static_cast<QMClip&>(AddMedia<QMClipVideo>(project, 20000));
    QMTrackClip& k = Place(sequence, shown, track, c.offset, c.in, c.out);
    // The rule cuts a still from its length, not its region, so the length has to match the row
    // too. In "still head" 5000 less the 1000 covered leaves 4000, hence 2000-6000, and the in
    // point stays 0.
    if (c.still) {
      k.SetDuration(c.out);
      k.SetOut(c.out);
    }
    // Kept by value, because the rule may delete the clip and leave k dangling.
    uint32_t placed = k.handle;
    sequence.SelectClip(placed);
    QMTrackClip& winner = Place(sequence, AddMedia<QMClipBlank>(project, c.winnerLength), track, c.winnerOffset);
    QMHandleList one;
    one.AddHandle(winner.handle);
    project.ResolveTrackClipConflicts(one, nullptr);
    EXPECT_EQ(Layout(*sequence.GetTrack(track)), c.after) << c.name;
    EXPECT_EQ(sequence.GetTrackClip(placed) == nullptr, c.deleted) << c.name;
    // The clip was selected before the rule ran: a deleted clip must leave the selection, while
    // one that is cut or split stays in it under its old handle.
    EXPECT_EQ(sequence.IsClipSelected(placed), !c.deleted) << c.name;
  }
}

// The piece after the winner is a new clip filled from the split one, so settings made on the
// track clip, not only those of the project clip, have to reach it.
TEST_F(OverwriteRule, ASplitPieceCopiesTheClipsSettings) {
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 10000);
  QMTrackClip& k = Place(sequence, shown, videoTrack, 0);
  k.GetEffectChain().speed = 1;
  k.GetEffectChain().SetMute(true);
  k.SetName("kept name");
  Resolve(Winner(3000, 2000));
  // The pieces lie at 0-3000 and 5000-10000, so position 6000 finds the second.
  const QMTrackClip& second = *Video().GetClipFromPosition(6000);
  EXPECT_NE(second.handle, k.handle);
  EXPECT_EQ(second.shownClip, shown.handle);
  EXPECT_TRUE(second.GetEffectChain().IsMute());
  EXPECT_STREQ(second.GetName(), "kept name");
}

TEST_F(OverwriteRule, ALinkedSoundClipIsSplitToMatchAndKeepsItsMaterialUnderTheWinner) {
  QMClipVideo& picture = AddMedia<QMClipVideo>(project, 10000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000);
  QMTrackClip& k = Place(sequence, picture, videoTrack, 0);
  QMTrackClip& l = Place(sequence, sound, audioTrack, 0);
  // The link is stored on both clips and each side is set separately; the rule follows it from the
  // clip it splits.
  k.LinkClip(&l);
  l.LinkClip(&k);
  // A handle drawn now marks the point after which the split draws its own, so a greater one is
  // new.
  uint32_t before = QMHandle::New();
  Resolve(Winner(3000, 2000));

  EXPECT_EQ(Layout(Video()), "0-3000@0 3000-5000@0 5000-10000@5000");
  // The sound has three pieces where the picture has two: its middle piece runs from 3000 to 5000
  // with in point 3000, so what was heard under the winner still is.
  EXPECT_EQ(Layout(Audio()), "0-3000@0 3000-5000@3000 5000-10000@5000");
  const QMTrackClip& n = *Video().GetClipFromPosition(6000);
  const QMTrackClip& x = *Audio().GetClipFromPosition(4000);
  const QMTrackClip& n2 = *Audio().GetClipFromPosition(6000);
  EXPECT_EQ(n.GetLinkedClip(), n2.handle);
  EXPECT_EQ(n2.GetLinkedClip(), n.handle);
  // The middle piece has no picture piece to belong to, so it carries no link.
  EXPECT_EQ(x.GetLinkedClip(), 0u);
  // The first pieces are the original clips, cut short, so their handles and links to each other
  // are unchanged.
  EXPECT_EQ(k.GetLinkedClip(), l.handle);
  EXPECT_EQ(l.GetLinkedClip(), k.handle);
  // Fresh handles, the piece on the sound side's drawn before the picture side's.
  EXPECT_GT(x.handle, before);
  EXPECT_LT(n2.handle, n.handle);
  // The middle piece takes its handle before the linked pair draws theirs.
  EXPECT_GT(n2.handle, x.handle);
}

TEST_F(OverwriteRule, APartnerThatDoesNotSpanTheWinnerStaysWhole) {
  QMClipVideo& picture = AddMedia<QMClipVideo>(project, 10000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000);
  QMTrackClip& k = Place(sequence, picture, videoTrack, 0);
  // The sound ends at 4000, inside the winner's 3000-5000. A partner is split only when it starts
  // before the winner and ends after it, so this one is left alone.
  QMTrackClip& l = Place(sequence, sound, audioTrack, 0, 0, 4000);
  k.LinkClip(&l);
  l.LinkClip(&k);
  Resolve(Winner(3000, 2000));
  EXPECT_EQ(Layout(Video()), "0-3000@0 3000-5000@0 5000-10000@5000");
  EXPECT_EQ(Layout(Audio()), "0-4000@0");
  EXPECT_EQ(k.GetLinkedClip(), l.handle);
  // The first piece keeps the partner; a second clip naming the same partner would hold a stale
  // link once that partner is deleted through the first.
  EXPECT_EQ(Video().GetClipFromPosition(6000)->GetLinkedClip(), 0u);
}

TEST_F(OverwriteRule, APartnerOutOfStepIsNotDraggedOntoItsNeighbours) {
  QMClipVideo& picture = AddMedia<QMClipVideo>(project, 20000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 20000);
  QMTrackClip& k = Place(sequence, picture, videoTrack, 1000, 0, 10000);
  Place(sequence, sound, audioTrack, 0, 0, 500);
  // Offset less in point gives 500 for the sound and 1000 for the picture, so they are out of
  // step. The sound does span the winner at 4000-6000, which leaves the step check as the only
  // thing that prevents a split.
  QMTrackClip& l = Place(sequence, sound, audioTrack, 500, 0, 12000);  // half a second early
  k.LinkClip(&l);
  l.LinkClip(&k);
  Resolve(Winner(4000, 2000));
  EXPECT_EQ(Layout(Video()), "1000-4000@0 4000-6000@0 6000-11000@5000");
  EXPECT_EQ(Layout(Audio()), "0-500@0 500-12500@0");
  EXPECT_EQ(Video().GetClipFromPosition(7000)->GetLinkedClip(), 0u);
}

// Timeline values are rounded at a clip's speed: cut at odd points, no clip may still
// reach into the winner or past its own former end.
TEST_F(OverwriteRule, ClipsAtOtherSpeedsAreCutWithoutOverlapping) {
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 40000);
  // At these speeds a timeline point may fall between two stored milliseconds; the odd offsets and
  // lengths below are there to hit such points.
  for (double speed : {0.5, 2.0, 0.3, 3.0}) {
    for (int odd : {1, 2, 3}) {
      // Each pairing of speed and offset gets its own sequence, so earlier cuts do not count in
      // the clip total below.
      QMSequence& s = *project.AddSequence();
      uint32_t track = s.GetTrackAtIndex(0, kQMTrackVideo, false);
      int ends[3];
      int i = 0;
      for (int at : {0, 10000, 20000}) {
        QMTrackClip& clip = Place(s, shown, track, at);
        clip.GetEffectChain().speed = speed;
        // The speed is set first, because the out point given here is a timeline value converted
        // at the clip's speed.
        clip.SetOut(at == 20000 ? 5001 : 3001);
        // The ends are read back after rounding and before any cut, as the limits that the trimmed
        // clips must keep to.
        ends[i++] = clip.GetOffsetEnd(true);
      }
      s.UpdateDuration(true);
      // The three winners meet three cases: the first overlaps the tail of the clip at 0, the
      // second the head of the clip at 10000, and the third lies inside the clip at 20000.
      for (int at : {2000 + odd, 9500 + odd, 21000 + odd}) {
        QMTrackClip& winner = Place(s, AddMedia<QMClipBlank>(project, 1001), track, at);
        QMHandleList one;
        one.AddHandle(winner.handle);
        project.ResolveTrackClipConflicts(one, &s);
      }
      // Three clips, three winners and one more piece from the split make seven. A fatal check,
      // since the positions looked up below rely on this outcome.
      ASSERT_EQ(s.GetTrack(track)->clips.GetCount(), 7u);
      const QMTrackClip* previous = nullptr;
      for (const QMTrackClip& clip : s.GetTrack(track)->clips) {
        if (previous) {
          EXPECT_LE(previous->GetOffsetEnd(true), clip.offset) << speed << " " << odd;
        }
        previous = &clip;
      }
      // Position 11000 lies in the second clip, which lost its head: moving its start must not
      // push its end later.
      EXPECT_LE(s.GetTrack(track)->GetClipFromPosition(11000)->GetOffsetEnd(true), ends[1]) << speed << " " << odd;
      // After the loop previous is the last clip of the track, the second piece of the split one.
      EXPECT_LE(previous->GetOffsetEnd(true), ends[2]) << speed << " " << odd;
    }
  }
}

TEST_F(OverwriteRule, ACoveredClipTakesItsTransitionAndItsPartnersLinkWithIt) {
  QMClipVideo& picture = AddMedia<QMClipVideo>(project, 10000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000);
  // This clip ends at 3000, exactly where the winner starts, so it is neither cut nor deleted and
  // its transition has to survive.
  QMTrackClip& first = Place(sequence, picture, videoTrack, 0, 0, 3000);
  QMTrackClip& k = Place(sequence, picture, videoTrack, 3000, 0, 2000);
  QMTrackClip& l = Place(sequence, sound, audioTrack, 3000, 0, 2000);
  k.LinkClip(&l);
  l.LinkClip(&k);
  LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
  Video().SetTransition(k.handle, fade);
  LPtr<QMTransitionBase> join = QMTransitionCreate(1);
  Video().SetTransition(first.handle, join);
  // Both transitions must be there first, or the count of one below would prove nothing.
  ASSERT_EQ(Video().transitions.GetCount(), 2u);
  Resolve(Winner(3000, 2000));
  // The sound stays on its own track, but its link would name a deleted clip, so the rule clears
  // it before deleting the picture.
  EXPECT_EQ(l.GetLinkedClip(), 0u);
  EXPECT_EQ(Video().transitions.GetCount(), 1u);
  EXPECT_EQ(Video().transitions.GetFirst()->hclipa, first.handle);
}

TEST_F(OverwriteRule, OverlapsOfAWholeSequenceGoToTheLaterClip) {
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
  Place(sequence, shown, videoTrack, 0, 0, 10000);
  Place(sequence, shown, videoTrack, 5000, 0, 10000);
  // The handles are gathered in track order, but AddHandle puts each on top, so the pass starts
  // with the last clip. The clip at 5000 therefore wins and cuts the first to 0-5000; in the
  // opposite order the second would have become 10000-15000@5000.
  project.ResolveAllTrackClipConflicts(nullptr);
  EXPECT_EQ(Layout(Video()), "0-5000@0 5000-15000@0");
}

TEST_F(OverwriteRule, ATrackClipOfAnotherSequenceOrOfAMissingClipIsSkipped) {
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
  Place(sequence, shown, videoTrack, 0, 0, 10000);
  QMTrackClip& winner = Winner(3000, 2000);
  QMHandleList list;
  list.AddHandle(winner.handle);
  // The second handle names no clip. It also makes the list longer than one, which sends the call
  // through the track index.
  list.AddHandle(424242);
  QMSequence& other = *project.AddSequence();
  project.ResolveTrackClipConflicts(list, &other);
  // Neither handle is found on a track of the other sequence, so both are skipped and the overlap
  // here remains.
  EXPECT_EQ(Layout(Video()), "0-10000@0 3000-5000@0");
  // K's project clip is gone: it cannot be split.
  project.DeleteProjectClip(shown.handle);
  project.ResolveTrackClipConflicts(list, &sequence);
  // A split needs the project clip to build its second piece from. Without it the rule returns
  // before changing anything, and the overlap stays.
  EXPECT_EQ(Layout(Video()), "0-10000@0 3000-5000@0");
}

TEST_F(OverwriteRule, ANestedSequenceThatGrowsPushesItsNeighbours) {
  QMSequence& nested = *project.AddSequence();
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
  QMTrackClip& inside = Place(nested, shown, nested.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 3000);
  project.SetSelectedSequence(sequence.handle);
  QMTrackClip& placed = Place(sequence, nested, videoTrack, 0);
  Place(sequence, shown, videoTrack, 3000, 0, 4000);
  EXPECT_EQ(Layout(Video()), "0-3000@0 3000-7000@0");
  // The nested sequence grows to 5 s; its placement, shown whole, wins over the next clip.
  inside.SetOut(5000);
  placed.SetOut(5000);
  EXPECT_EQ(project.UpdateSequenceDuration(nested.handle), 5000);
  EXPECT_EQ(placed.GetMaxDuration(false), 5000);
  // The placement now covers 3000-5000 of its neighbour, which loses 2000 ms at its head and keeps
  // its end at 7000.
  EXPECT_EQ(Layout(Video()), "0-5000@0 5000-7000@2000");
  // It shrinks to 1 s: the placement's region is held within it.
  inside.SetOut(1000);
  EXPECT_EQ(project.UpdateSequenceDuration(nested.handle), 1000);
  EXPECT_EQ(placed.GetOut(false), 1000);
  // The handle of a video clip names no sequence, and the result is 0.
  EXPECT_EQ(project.UpdateSequenceDuration(shown.handle), 0);
}

TEST_F(OverwriteRule, TransitionsAreOrderedByTheirStart) {
  QMClipVideo& shown = AddMedia<QMClipVideo>(project, 20000);
  // Keys: first clip's end minus the first-side duration.
  int ends[] = {3000, 3000, 1000, 2000};
  for (int end : ends) {
    QMTrackClip& clip = Place(sequence, shown, videoTrack, end - 1000, 0, 1000);
    LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
    transition->durationa = 1000;
    Video().SetTransition(clip.handle, transition);
  }
  // A transition whose first clip is not on the track keeps its place.
  LPtr<QMTransitionBase> stray = QMTransitionCreate(2);
  stray->hclipa = 999999;
  // Added to the list directly, as there is no clip to set it on. Detach gives up the pointer's
  // hold, so that the list alone owns the transition.
  Video().transitions.AddBottom(stray.Detach());
  project.SortTransitions();
  std::string keys;
  for (const QMTransitionBase& transition : Video().transitions) {
    const QMTrackClip* first = Video().GetClip(transition.hclipa);
    // The key is worked out again from the clip and the transition, so the text shows the order
    // reached by the sort, not the order of insertion.
    keys += first ? std::to_string(first->GetOffsetEnd(true) - transition.durationa) + " " : "stray ";
  }
  EXPECT_EQ(keys, "0 1000 2000 2000 stray ");
}

// Whole-sequence passes over seeded sequences of several tracks: overlaps of every kind,
// linked sounds in and out of step, stills, other speeds, empty regions, groups and a
// selection. The digests pin the clips, links, selection and handles the rule gives.
struct PassCase {
  unsigned seed;
  int clips;
};

std::vector<PassCase> PassCases() {
  std::vector<PassCase> cases;
  // Sizes run from 6 clips, when the seed divides by 7, to 60: seed 5 gives 6 + 5 * 9 = 51.
  for (unsigned seed = 1; seed <= 48; ++seed) cases.push_back({seed, 6 + int(seed % 7) * 9});
  return cases;
}

// A list of some of the sequence's clips in a random order, with a repeat and a handle that
// names nothing.
QMHandleList SomeHandles(qmtest::RandomSequence& made) {
  QMHandleList list;
  std::vector<uint32_t> all = made.Handles();
  for (size_t i = 0; i < all.size(); ++i) {
    // One draw decides whether to add a handle, a second picks which, so a clip may be left out or
    // come up more than once.
    if (made.Pick(3) != 0) list.AddHandle(all[size_t(made.Pick(int(all.size())))]);
  }
  if (!all.empty()) list.AddHandle(all.front());
  list.AddHandle(4242);
  return list;
}

TEST(OverwriteRulePasses, AWholeSequencePassGivesThePinnedClips) {
  // Each digest is fed into the next, so the final values depend on every case and on the order of
  // the cases. A mismatch shows that some result changed, but not for which seed.
  uint64_t all = qmtest::Digest(""), some = qmtest::Digest("");
  for (const PassCase& c : PassCases()) {
    qmtest::RandomSequence made(c.seed, c.clips);
    made.project->ResolveAllTrackClipConflicts(nullptr);
    const std::string text = qmtest::CaseText(*made.project);
    all = qmtest::Digest(text, all);

    // Built afresh from the same seed, because the pass above has already changed the first one.
    qmtest::RandomSequence again(c.seed, c.clips);
    QMHandleList list = SomeHandles(again);
    again.project->ResolveTrackClipConflicts(list, nullptr);
    some = qmtest::Digest(qmtest::CaseText(*again.project), some);
  }
  EXPECT_EQ(all, 2126133510004999611ull);
  EXPECT_EQ(some, 4938047141441150951ull);
}

// A list is the same as its handles one at a time, in its order, whatever the list holds.
TEST(OverwriteRulePasses, AListIsItsHandlesOneAtATime) {
  // The list goes through the track indexes and single handles through the plain walk, so equal
  // texts show that the two ways of finding neighbours agree, also where a winner has changed the
  // track for the next one.
  for (const PassCase& c : PassCases()) {
    qmtest::RandomSequence listed(c.seed, c.clips), single(c.seed, c.clips);
    QMHandleList list = SomeHandles(listed);
    // Taken before the rule runs on either sequence, while both still hold the same clips.
    QMHandleList copy = SomeHandles(single);
    QMHandle::SetLast(qmtest::kRandomSequenceFirstHandle + 500000);
    listed.project->ResolveTrackClipConflicts(list, nullptr);
    const std::string expected = qmtest::CaseText(*listed.project);
    // The counter goes back to the same value as before the first run; otherwise the pieces made
    // by splits would get different handles and the texts would differ for that reason alone.
    QMHandle::SetLast(qmtest::kRandomSequenceFirstHandle + 500000);
    for (const QMHandle& handle : copy) {
      QMHandleList one;
      one.AddHandle(handle.handle);
      single.project->ResolveTrackClipConflicts(one, nullptr);
    }
    EXPECT_EQ(qmtest::CaseText(*single.project), expected) << "seed " << c.seed;
  }
}

}  // namespace

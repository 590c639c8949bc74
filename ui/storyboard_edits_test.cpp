/*
 * Checks the storyboard's three edits on a project and sequence built in memory. The fixture
 * places blank clips and the tests keep the handles of the video clips in a list; a test selects
 * clips, calls an edit and reads the track back as text. A clip's number is its place in that
 * list, so it names the same clip however far the clip moves. The tables run several cases in one
 * fixture: the reorder tables empty the tracks before each case, while the click table lets each
 * step start from the selection the previous one left.
 */
#include "ui/storyboard_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/group.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

class StoryboardEdits : public testing::Test {
protected:
  StoryboardEdits() : sequence(*project.GetSequence()) {}
  // Places a blank clip whose source duration and out point both equal the length, so it occupies
  // offset to offset + length. The handle returned is the one of the clip on the track, which is
  // what selections, groups and lookups here take.
  uint32_t Place(int trackType, int offset, int length, int trackIndex = 0) {
    auto* clip = new QMClipBlank;
    clip->SetSourceDuration(length);
    clip->SetOut(length);
    project.AddClip(clip);
    const uint32_t track = sequence.GetTrackAtIndex(trackIndex, trackType, true);
    const uint32_t handle = sequence.AddClipToTrack(*clip, track, offset);
    sequence.UpdateDuration(false);
    return handle;
  }
  // Five 1 s clips edge to edge on the first video track.
  void FiveClips() {
    for (int i = 0; i < 5; ++i) clips.push_back(Place(kQMTrackVideo, i * 1000, 1000));
  }
  QMTrack& Video() { return *sequence.GetTrack(sequence.GetTrackAtIndex(0, kQMTrackVideo, false)); }
  // The numbers (1-based, of clips) in track order, with the offsets.
  std::string Order() {
    // Clips are written in the order the track holds them, so "1@0 3@1000 " checks both sequence
    // and offsets. Each entry ends with a space, and the expected strings need that last space
    // too. A clip whose handle is not in the list adds no text.
    std::string text;
    for (const QMTrackClip& clip : Video().clips) {
      for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i] == clip.handle)
          text += std::to_string(i + 1) + "@" + std::to_string(clip.offset) + " ";
      }
    }
    return text;
  }
  int Offset(uint32_t handle) { return sequence.GetTrackClip(handle)->offset; }
  void Group(std::initializer_list<uint32_t> members) {
    auto* group = new QMGroup;
    for (uint32_t m : members) group->AddClip(m);
    sequence.groups.AddBottom(group);
  }

  // The project must stay declared before the reference: members are constructed in declaration
  // order, and the constructor binds the reference to the project's own sequence.
  QMProject project{true};
  QMSequence& sequence;
  std::vector<uint32_t> clips;
};

TEST_F(StoryboardEdits, AClipDroppedOnASeamExchangesStepByStep) {
  struct Case {
    // The drop index counts block edges as they are before the move. Clip 3 is block 2, so drops 2
    // and 3 are its own left and right edges and leave the order alone, though the call still
    // returns true. Clip 2 dropped at 4 lands in front of clip 5, which is the fourth place once
    // it has left its own.
    std::vector<int> selected;  // 1-based
    int drop;
    const char* order;
  } cases[] = {
      {{3}, 1, "1@0 3@1000 2@2000 4@3000 5@4000 "},
      {{2}, 4, "1@0 3@1000 4@2000 2@3000 5@4000 "},
      {{1}, 5, "2@0 3@1000 4@2000 5@3000 1@4000 "},
      {{5}, 0, "5@0 1@1000 2@2000 3@3000 4@4000 "},
      {{3}, 3, "1@0 2@1000 3@2000 4@3000 5@4000 "},
      {{3}, 2, "1@0 2@1000 3@2000 4@3000 5@4000 "},
      {{4, 5}, 1, "1@0 4@1000 5@2000 2@3000 3@4000 "},
      {{1, 2}, 4, "3@0 4@1000 1@2000 2@3000 5@4000 "},
  };
  for (const Case& c : cases) {
    // The cases share one sequence, and FiveClips appends to the list, so tracks, handles and
    // selection must all be emptied or the numbers would refer to the clips of an earlier case.
    for (QMTrack& track : sequence.tracks) track.clips.Clear();
    clips.clear();
    sequence.selection.Clear();
    FiveClips();
    for (int s : c.selected) sequence.SelectClip(clips[s - 1]);
    EXPECT_TRUE(QMStoryboardMoveClips(project, sequence, c.drop));
    EXPECT_EQ(Order(), c.order) << c.drop;
  }
}

TEST_F(StoryboardEdits, MovingLeftAcrossAGapClosesItFirstThenExchanges) {
  clips = {Place(kQMTrackVideo, 0, 1000), Place(kQMTrackVideo, 2000, 1000), Place(kQMTrackVideo, 3000, 1000)};
  // Blocks: 1, gap, 2, 3.
  sequence.SelectClip(clips[2]);
  // Clip 3 stays selected through all three calls. Here it changes places with clip 2, and the gap
  // from 1000 to 2000 is untouched.
  ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, 2));
  EXPECT_EQ(Order(), "1@0 3@2000 2@3000 ");
  // The block in front is now the gap, so the step only closes it: clip 3 goes from 2000 to 1000
  // while clip 2 stays at 3000, which leaves the gap behind clip 3, from 2000 to 3000.
  ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, 1));
  EXPECT_EQ(Order(), "1@0 3@1000 2@3000 ");
  ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, 0));
  EXPECT_EQ(Order(), "3@0 1@1000 2@3000 ");
}

// A transition belongs to the join between two blocks, not to the clip that moves: after a
// reorder each join keeps its transition and it joins the clips that now meet there; the
// last clip's fade to nothing stays at the end.
TEST_F(StoryboardEdits, TransitionsStayAtTheirJoinsWhileTheClipsMove) {
  struct Case {
    int clipCount;
    // In the last case the joins start as 2>3 and 3>nothing. Moving clip 1 to the end gives the
    // order 2, 3, 1, so the second join becomes 3>1 and the closing fade now belongs to clip 1.
    std::vector<int> transitionsAfter;  // 1-based: the clip whose join carries one
    int selected, drop;
    const char* order;
    const char* joins;  // each transition as "a>b" of the clips it joins, "a>" at the end
  } cases[] = {
      {2, {1}, 2, 0, "2@0 1@1000 ", "2>1 "},
      {2, {1}, 1, 2, "2@0 1@1000 ", "2>1 "},
      {3, {1, 2}, 3, 0, "3@0 1@1000 2@2000 ", "3>1 1>2 "},
      {3, {1}, 3, 1, "1@0 3@1000 2@2000 ", "1>3 "},
      {3, {2, 3}, 1, 3, "2@0 3@1000 1@2000 ", "3>1 1> "},
  };
  for (const Case& c : cases) {
    for (QMTrack& track : sequence.tracks) {
      track.transitions.Clear();
      track.clips.Clear();
    }
    clips.clear();
    sequence.selection.Clear();
    for (int i = 0; i < c.clipCount; ++i) clips.push_back(Place(kQMTrackVideo, i * 1000, 1000));
    for (int at : c.transitionsAfter) {
      LPtr<QMTransitionBase> dissolve = QMTransitionCreate(1);
      Video().SetTransition(clips[size_t(at - 1)], dissolve);
    }
    sequence.SelectClip(clips[size_t(c.selected - 1)]);
    ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, c.drop));
    EXPECT_EQ(Order(), c.order) << c.selected << " to " << c.drop;
    // A handle that is not in the list gives an empty string, which is how a transition with no
    // second clip prints as "1>".
    auto number = [&](uint32_t handle) {
      for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == handle) return std::to_string(i + 1);
      return std::string();
    };
    std::string joins;
    for (const QMTrackClip& clip : Video().clips) {
      const QMTransitionBase* t = Video().GetTransition(clip.transition);
      if (t == nullptr) continue;
      // The clip that refers to a transition must also be the first clip the transition names, so
      // the two directions of the link are compared.
      EXPECT_EQ(t->hclipa, clip.handle);
      joins += number(t->hclipa) + ">" + number(t->hclipb) + " ";
    }
    EXPECT_EQ(joins, c.joins) << c.selected << " to " << c.drop;
    // The loop above sees only transitions reached from a clip; the count also catches one left on
    // the track that no clip refers to.
    EXPECT_EQ(Video().transitions.GetCount(), c.transitionsAfter.size());
  }
}

TEST_F(StoryboardEdits, NothingSelectedOnTheTrackChangesNothingAndKeepsTheGroups) {
  FiveClips();
  const uint32_t sound = Place(kQMTrackAudio, 0, 500);
  Group({clips[0], sound});
  // The sound is grouped with clip 1, but being in a group with a selected clip does not count as
  // a selection on the video track, so the move returns false.
  sequence.SelectClip(sound);
  EXPECT_FALSE(QMStoryboardMoveClips(project, sequence, 3));
  sequence.selection.Clear();
  EXPECT_FALSE(QMStoryboardMoveClips(project, sequence, 3));
  ASSERT_EQ(sequence.groups.GetCount(), 1u);
  EXPECT_TRUE(sequence.groups.GetFirst()->ContainsClip(sound));
  EXPECT_EQ(Order(), "1@0 2@1000 3@2000 4@3000 5@4000 ");
}

TEST_F(StoryboardEdits, GroupedClipsOnOtherTracksFollowTheirAnchor) {
  FiveClips();
  const uint32_t under = Place(kQMTrackAudio, 2200, 500);   // under clip 3
  const uint32_t before = Place(kQMTrackAudio, 1800, 500, 1);  // before every anchor: takes clip 3
  const uint32_t linked = Place(kQMTrackAudio, 3000, 1000, 2);
  // Clip 4 and this sound are tied by their links alone, set in both directions; the sound is
  // neither in the group nor selected, yet has to follow.
  sequence.GetTrackClip(clips[3])->SetLinkedClip(linked);
  sequence.GetTrackClip(linked)->SetLinkedClip(clips[3]);
  Group({clips[2], under, before});
  sequence.SelectClip(clips[2]);
  sequence.SelectClip(clips[3]);
  ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, 0));
  EXPECT_EQ(Order(), "3@0 4@1000 1@2000 2@3000 5@4000 ");
  for (uint32_t h : {under, before, linked}) ASSERT_NE(sequence.GetTrackClip(h), nullptr) << h;
  // Clip 3 goes from 2000 to 0, so its followers shift by -2000: 2200 becomes 200.
  EXPECT_EQ(Offset(under), 200);
  EXPECT_EQ(Offset(before), 0);  // 1800 - 2000, cut at 0
  // The shifted clip would start at -200; cutting that part off leaves 500 - 200 = 300.
  EXPECT_EQ(sequence.GetTrackClip(before)->GetDuration(true), 300);
  EXPECT_EQ(Offset(linked), 1000);
  // The sequence's own group is back, unchanged.
  ASSERT_EQ(sequence.groups.GetCount(), 1u);
  const QMGroup& group = *sequence.groups.GetFirst();
  EXPECT_EQ(group.members.GetCount(), 3u);
  for (uint32_t m : {clips[2], under, before}) EXPECT_TRUE(group.ContainsClip(m));
}

TEST_F(StoryboardEdits, OverlapsOnOtherTracksAreResolved) {
  FiveClips();
  const uint32_t still = Place(kQMTrackAudio, 0, 600);
  const uint32_t follows = Place(kQMTrackAudio, 2000, 1000);
  Group({clips[2], follows});
  sequence.SelectClip(clips[2]);
  ASSERT_TRUE(QMStoryboardMoveClips(project, sequence, 0));
  // The track's first clip wins over the one that arrived on it.
  EXPECT_EQ(Offset(still), 0);
  EXPECT_EQ(sequence.GetTrackClip(still)->GetDuration(true), 600);
  const QMTrack& audio = *sequence.GetTrack(sequence.GetTrackAtIndex(0, kQMTrackAudio, false));
  // The following sound arrives at 0 to 1000, over the one at 0 to 600. No clip may start before
  // the previous one ends, and an end of 1000 shows that the arriving clip kept its tail from 600
  // on.
  int end = 0;
  for (const QMTrackClip& clip : audio.clips) {
    EXPECT_GE(clip.offset, end);
    end = clip.GetOffsetEnd(true);
  }
  EXPECT_EQ(end, 1000);
}

TEST_F(StoryboardEdits, AGapResizedMovesEveryLaterClipWithItsGroup) {
  clips = {Place(kQMTrackVideo, 0, 1000), Place(kQMTrackVideo, 2000, 1000), Place(kQMTrackVideo, 3000, 1000)};
  const uint32_t sound = Place(kQMTrackAudio, 3500, 200);
  Group({clips[2], sound});
  // The gap grows from 1000 to 2000, so clips 2 and 3 move by +1000, and the sound goes along only
  // because it is grouped with clip 3.
  ASSERT_TRUE(QMStoryboardResizeGap(sequence, 1000, 2000, 2000));
  EXPECT_EQ(Order(), "1@0 2@3000 3@4000 ");
  EXPECT_EQ(Offset(sound), 4500);
  // The gap is already 2000 long, so there is no change to make and the result is false.
  EXPECT_FALSE(QMStoryboardResizeGap(sequence, 1000, 3000, 2000));
  ASSERT_TRUE(QMStoryboardResizeGap(sequence, 1000, 3000, 0));
  EXPECT_EQ(Order(), "1@0 2@1000 3@2000 ");
  EXPECT_EQ(Offset(sound), 2500);
  EXPECT_EQ(sequence.UpdateDuration(false), 3000);
}

TEST_F(StoryboardEdits, ClicksSelectAsShiftCommandAndPlainSay) {
  FiveClips();
  const uint32_t sound = Place(kQMTrackAudio, 1000, 1000);
  Group({clips[1], sound});
  // Gives the selected numbers, an "s" when the sound is selected, then the main selection, as in
  // "1234s main 4".
  auto selection = [&] {
    std::string text;
    for (size_t i = 0; i < clips.size(); ++i) {
      if (sequence.IsClipSelected(clips[i]))
        text += std::to_string(i + 1);
    }
    if (sequence.IsClipSelected(sound))
      text += "s";
    for (size_t i = 0; i < clips.size(); ++i) {
      if (sequence.GetMainSelection() == clips[i])
        text += " main " + std::to_string(i + 1);
    }
    return text;
  };
  // Steps build on each other. Shift on 4 after 1 selects 1 to 4, and the sound through clip 2's
  // group; command on 2 removes both and then restores both. A plain click on the selected clip 3
  // moves only the main selection, while one on the unselected 5 drops the rest. Shift on 3 then
  // spans backwards from 5.
  struct Case {
    int clip;
    bool shift, command;
    const char* expected;
  } steps[] = {
      {1, false, false, "1 main 1"},   {4, true, false, "1234s main 4"}, {2, false, true, "134 main 4"},
      {2, false, true, "1234s main 2"}, {3, false, false, "1234s main 3"}, {5, false, false, "5 main 5"},
      {3, true, false, "345 main 3"},  {4, false, true, "35 main 3"},
  };
  for (const Case& c : steps) {
    QMStoryboardSelectClip(project, sequence, clips[c.clip - 1], c.shift, c.command);
    EXPECT_EQ(selection(), c.expected) << c.clip << c.shift << c.command;
  }
  QMStoryboardSelectClip(project, sequence, 999999, false, false);
  EXPECT_EQ(selection(), "35 main 3");
}

}  // namespace

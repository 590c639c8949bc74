/*
 * Runs the delete, close-gap and remove commands on small projects behind a fake host that records
 * notes, warnings and questions and gives set answers. A test lays out clips, calls a command and
 * compares each track with a text such as "500-2000@500": start and end on the track, then where
 * the clip starts in its source. The project's current index shows whether an undo step was made,
 * and several tests undo the command and expect the earlier description of the project back. The
 * removal tests add linked pictures and sounds and nested sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Describe;
using qmtest::Layout;
using qmtest::Place;

// Stands in for the user: it keeps what would be shown and answers from its fields.
class Host : public qmtest::FakeHost {
public:
  void ShowInfoBarNote(const char* text, const char*) override { note = text; }
  void HideInfoBarNote() override { note.clear(); }
  bool AskOkCancelWithCheckBox(const char* message, const char* title, const char*, bool& box, const char*,
                               const char*) override {
    questions.push_back(std::string(title) + ": " + message);
    // The box is set even when the answer is Cancel, as a user could do.
    box = tick;
    return answer;
  }
  // Empty while no note is showing, since hiding clears it.
  std::string note;
  bool tick = false;
};

// Starts from one video and one audio track, with the project's own tracks cleared, so that a test
// knows what lies on each.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
  }
  QMProject& Project() { return host.project; }
  // Looked up on each call and not kept, so it also serves after an undo.
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  std::string Track(uint32_t track) { return Layout(*Sequence().GetTrack(track)); }
  // The source start is 0, so a clip reads "@0" in the layout until a cut takes off its head.
  QMTrackClip& Put(uint32_t track, int at, int length, bool select = false) {
    QMTrackClip& clip = Place(Sequence(), other, track, at, 0, length);
    if (select) Sequence().SelectClip(clip.handle);
    return clip;
  }
  // Each clip holds its own side of the link, so both have to be set.
  static void Link(QMTrackClip& a, QMTrackClip& b) {
    a.LinkClip(&b);
    b.LinkClip(&a);
  }
  // The order of these members matters: commands and other are initialised from host, so it has to
  // come first.
  Host host;
  QMEditCommands commands{host};
  QMClipVideo& other = AddMedia<QMClipVideo>(host.project, 10000, "other.mov");
  uint32_t v1 = 0, a1 = 0;
};

TEST(EditCommandsDelete, ARippleDeleteClosesItsGapUnlessAltOrALockedTrackKeepsIt) {
  struct Case {
    bool leaveGap;
    unsigned keys;
    bool lockOther;
    const char* layout;
  } cases[] = {
      // The partner stays, so only the gap after it is new.
      {false, 0, false, "0-1000@0 1500-2000@0"},
      {false, QMEditCommands::kOption, false, "0-1000@0 3000-3500@0"},
      {false, 0, true, "0-1000@0 3000-3500@0"},
      {true, 0, false, "0-1000@0 3000-3500@0"},
  };
  // The deleted clip held 1000-3000 and its partner holds 1000-1500, so the new gap is 1500-3000.
  // Closing it moves the last clip by 1500, from 3000 to 1500. In the other three cases that clip
  // stays at 3000.
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 1000);
    QMTrackClip& gone = f.Put(f.v1, 1000, 2000, true);
    QMTrackClip& partner = f.Put(f.a1, 1000, 500);
    Fixture::Link(gone, partner);
    f.Put(f.v1, 3000, 500);
    // The locked track holds no selected clip, so the delete itself goes ahead and only the ripple
    // is given up.
    f.Sequence().GetTrack(f.a1)->locked = c.lockOther;
    f.host.keys = c.keys;
    const std::string before = Describe(f.Project());
    f.commands.CmDelete(c.leaveGap);
    EXPECT_EQ(f.Track(f.v1), c.layout) << c.leaveGap << " " << c.keys << " " << c.lockOther;
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Delete"));
    EXPECT_EQ(f.Sequence().GetSelectedClipsSize(), 0u);
    // The partner on the other track stays, no longer linked to a clip that is gone.
    ASSERT_NE(f.Sequence().GetTrackClip(partner.handle), nullptr);
    EXPECT_EQ(f.Sequence().GetTrackClip(partner.handle)->GetLinkedClip(), 0u);
    // One undo has to bring back the clip, its link and the moved clips together.
    f.commands.CmUndo();
    EXPECT_EQ(Describe(f.Project()), before);
  }
}

TEST(EditCommandsDelete, AStoryboardDeleteClosesEachPlaceButASoundsWithItsPicture) {
  Fixture f;
  f.host.views.storyboard = true;
  QMTrackClip& picture = f.Put(f.v1, 0, 1000, true);
  f.Put(f.v1, 1000, 1000);
  QMTrackClip& heard = f.Put(f.a1, 0, 1000, true);
  Fixture::Link(picture, heard);
  f.Put(f.a1, 1000, 500);
  f.Put(f.a1, 2000, 500, true);  // a sound of its own: its place closes
  f.Put(f.a1, 3000, 500);
  f.commands.CmDelete(true);  // a storyboard always ripples
  // The picture's place closes on the video track alone, so the second picture moves from 1000 to
  // 0 while the sound at 1000 stays where it is. The separate sound at 2000-2500 closes its own
  // place, which moves the last one from 3000 to 2500.
  EXPECT_EQ(f.Track(f.v1), "0-1000@0");
  EXPECT_EQ(f.Track(f.a1), "1000-1500@0 2500-3000@0");
}

TEST(EditCommandsDelete, ALockedSelectionShowsTheNoteAndDeletesNothing) {
  Fixture f;
  f.Put(f.v1, 0, 1000, true);
  QMTrackClip& locked = f.Put(f.a1, 0, 1000, true);
  f.Sequence().GetTrack(f.a1)->locked = true;
  const std::string before = Describe(f.Project());
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvDeleteSelectedTrackClips(false);
  EXPECT_EQ(f.host.note,
            "Can't delete because one or more selected clips is on a locked track. Unlock the track before deleting.");
  EXPECT_TRUE(f.commands.bDeleteLockedInfoShown);
  EXPECT_EQ(Describe(f.Project()), before);
  // An unchanged index means that the refused delete opened no undo step.
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
  // The next delete that can go ahead takes the note away.
  f.Sequence().DeselectClip(locked.handle);
  f.commands.EvDeleteSelectedTrackClips(false);
  EXPECT_TRUE(f.host.note.empty());
  EXPECT_FALSE(f.commands.bDeleteLockedInfoShown);
  EXPECT_EQ(f.Track(f.v1), "");
}

TEST(EditCommandsDelete, AClipTiedAcrossTwoGapsKeepsTheLaterGapOpen) {
  // Deleting 1000-2000 and 3000-4000 leaves two gaps; the clip after the second is tied to
  // a clip after the first, so only the first closes and the two stay aligned.
  enum Tie { kNone, kGroup, kLink };
  struct Case {
    Tie tie;
    const char* video;
  } cases[] = {
      {kNone, "0-1000@0 1000-2000@0 2000-3000@0"},
      {kGroup, "0-1000@0 1000-2000@0 3000-4000@0"},
      {kLink, "0-1000@0 1000-2000@0 3000-4000@0"},
  };
  // Closing 1000-2000 moves the third clip and the sound to 1000 and the last clip from 4000 to
  // 3000. Without a tie the second gap then closes as well and the last clip ends at 2000. With
  // one it stays at 3000, still 2000 after the clip it is tied to.
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 1000);
    f.Put(f.v1, 1000, 1000, true);
    QMTrackClip& b = f.Put(f.v1, 2000, 1000);
    f.Put(f.v1, 3000, 1000, true);
    QMTrackClip& last = f.Put(f.v1, 4000, 1000);
    QMTrackClip& sound = f.Put(f.a1, 2000, 500);
    if (c.tie == kGroup) {
      auto* group = new QMGroup;
      group->AddClip(b.handle);
      group->AddClip(last.handle);
      f.Sequence().groups.AddBottom(group);
    } else if (c.tie == kLink) {
      // The link runs from the video track to the audio track, so the tie has to be noticed across
      // tracks and not only within one.
      Fixture::Link(last, sound);
    }
    f.commands.EvDeleteSelectedTrackClips(false);
    EXPECT_EQ(f.Track(f.v1), c.video) << c.tie;
    EXPECT_EQ(f.Track(f.a1), "1000-1500@0") << c.tie;
  }
}

TEST(EditCommandsDelete, ARegionDeleteCutsOnlyWhereSomethingLiesOnBothSides) {
  struct Case {
    int markStart, markEnd, ruler;
    const char* layout;
    int position;
  } cases[] = {
      {0, 500, 1000, "0-500@500 500-2500@0", 0},       // from 0: no cut at 0
      {500, 3000, 3000, "0-500@0", 500},               // to the end: no cut there
      {500, 1500, 3500, "0-500@0 500-2000@500", 500},
      {500, 1500, 1200, "0-500@0 500-2000@500", 500},  // a clip past the ruler is still cut
      {500, 2500, 2500, "0-500@0 500-1000@1500", 500},
  };
  // The clips lie at 0-1000 and 1000-3000. For 500-2500 the cuts leave 0-500 and 2500-3000. The
  // second piece starts 1500 into its source and moves to 500, which reads "500-1000@1500". For
  // 0-500 the head goes, the rest of the first clip moves to 0 and the second clip to 500.
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 1000);
    f.Put(f.v1, 1000, 2000);
    f.host.views.markStart = c.markStart;
    f.host.views.markEnd = c.markEnd;
    f.host.views.length = c.ruler;
    const std::string before = Describe(f.Project());
    f.commands.CmDelete(false);
    EXPECT_EQ(f.Track(f.v1), c.layout) << c.markStart << "-" << c.markEnd;
    // The playhead goes to where the region began.
    EXPECT_EQ(f.Sequence().GetTimelinePosition(), c.position);
    EXPECT_EQ(f.host.views.markEnd, 0);  // the marked region is cleared
    f.commands.CmUndo();
    EXPECT_EQ(Describe(f.Project()), before);
  }
  // Any locked track: nothing at all.
  Fixture f;
  f.Put(f.v1, 0, 1000);
  // The locked track is empty and still stops the delete, because the region would run across it.
  f.Sequence().GetTrack(f.a1)->locked = true;
  f.host.views.markStart = 200;
  f.host.views.markEnd = 400;
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.CmDelete(false);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
  EXPECT_EQ(f.Track(f.v1), "0-1000@0");
}

TEST(EditCommandsDelete, ATrackGapClosesOnItsTrackOnlyAndNeverFromInsideAClip) {
  struct Case {
    int time;
    bool step;
    const char* video;
  } cases[] = {
      {1500, true, "0-1000@0 1000-2000@0 4000-5000@0"},  // in the first gap: only it closes
      {1000, true, "0-1000@0 1000-2000@0 4000-5000@0"},  // at a clip's end
      {2000, true, "0-1000@0 1000-2000@0 4000-5000@0"},  // at the next clip's start
      {500, false, "0-1000@0 2000-3000@0 5000-6000@0"},  // inside a clip
      {7000, true, "0-1000@0 2000-3000@0 5000-6000@0"},  // after the last clip: a step, no change
  };
  // The clips leave gaps at 1000-2000 and 3000-5000. Closing the first moves both later clips back
  // by 1000, so the second gap is still 2000 long.
  for (const Case& c : cases) {
    Fixture f;
    f.Put(f.v1, 0, 1000);
    f.Put(f.v1, 2000, 1000);
    f.Put(f.v1, 5000, 1000);
    f.Put(f.a1, 2500, 1000);
    const uint32_t index = f.Project().GetCurrentIndex();
    f.commands.EvCloseTrackGap(f.v1, c.time);
    EXPECT_EQ(f.Project().GetCurrentIndex() != index, c.step) << c.time;
    EXPECT_EQ(f.Track(f.v1), c.video) << c.time;
    // The sound stays at 2500 although the pictures around it move, since this command works on
    // one track.
    EXPECT_EQ(f.Track(f.a1), "2500-3500@0") << c.time;
  }
  // A track that is gone or empty ends it quietly.
  Fixture f;
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvCloseTrackGap(f.v1, 100);
  // A handle that belongs to no track.
  f.commands.EvCloseTrackGap(987654, 100);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

TEST(EditCommandsDelete, ASequenceGapClosesAcrossEveryTrack) {
  Fixture f;
  f.Put(f.v1, 0, 1000);
  f.Put(f.v1, 3000, 1000);
  f.Put(f.a1, 3500, 1000);
  // No track has a clip between 1000 and 3000, so that is the gap for the whole sequence. All that
  // follows moves by 2000: the picture from 3000 to 1000 and the sound from 3500 to 1500.
  f.commands.EvCloseSequenceGap(2000);
  EXPECT_EQ(f.Track(f.v1), "0-1000@0 1000-2000@0");
  EXPECT_EQ(f.Track(f.a1), "1500-2500@0");
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Close Gap"));
  // Inside a clip there is no gap: nothing.
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvCloseSequenceGap(500);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

// Adds two films, each a picture and a sound, at 0-2000 and 2000-4000. They are linked twice over:
// as project clips, so that removing one takes the other out of the project, and as track clips,
// so that the pair leaves the timeline together.
struct RemovalFixture : Fixture {
  RemovalFixture() {
    for (int i = 0; i < 2; ++i) {
      QMClipVideo& video = AddMedia<QMClipVideo>(Project(), 2000, ("film" + std::to_string(i) + ".mov").c_str());
      QMClipSound& sound = AddMedia<QMClipSound>(Project(), 2000, ("film" + std::to_string(i) + ".mov").c_str());
      video.LinkClip(&sound);
      sound.LinkClip(&video);
      videos.push_back(video.handle);
      sounds.push_back(sound.handle);
      QMTrackClip& picture = Place(Sequence(), video, v1, 2000 * i);
      QMTrackClip& heard = Place(Sequence(), sound, a1, 2000 * i);
      Link(picture, heard);
    }
  }
  std::vector<uint32_t> videos, sounds;
};

TEST(EditCommandsRemove, TwoUsedClipsWithDoTheSameForAllAskOnceInOneStep) {
  // The tick changes only how often the user is asked. The removal and its single undo step have
  // to be the same either way.
  for (bool tick : {true, false}) {
    RemovalFixture f;
    f.host.tick = tick;
    const std::string before = Describe(f.Project());
    const uint32_t index = f.Project().GetCurrentIndex();
    f.host.binsSelection = {f.videos[0], f.videos[1]};
    f.commands.EvRemoveItems();
    ASSERT_EQ(f.host.questions.size(), tick ? 1u : 2u);
    EXPECT_EQ(f.host.questions[0],
              "Please Confirm: Removing Item:\nfilm0.mov\n\nThere are instances of this item in the following "
              "sequences:\nSequence 1\n\nThese instances will be deleted if you remove this clip from the project.");
    EXPECT_EQ(f.Project().GetCurrentIndex(), index + 1);
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Delete"));
    // Only the pictures were selected. The sounds go because they are linked to them.
    for (uint32_t clip : {f.videos[0], f.videos[1], f.sounds[0], f.sounds[1]})
      EXPECT_EQ(f.Project().GetProjectClip(clip), nullptr);
    EXPECT_TRUE(f.Sequence().IsEmpty());
    // The first video and audio tracks stay.
    EXPECT_EQ(f.Sequence().GetTrackCount(kQMTrackVideo), 1);
    EXPECT_EQ(f.Sequence().GetTrackCount(kQMTrackAudio), 1);
    f.commands.CmUndo();
    EXPECT_EQ(Describe(f.Project()), before);
  }
}

TEST(EditCommandsRemove, ACancelledClipStaysWithItsBinAndItsTrackClips) {
  RemovalFixture f;
  const uint32_t bin = f.Project().AddFolder("Trip", 0);
  f.Project().GetProjectClip(f.videos[0])->SetFolder(bin);
  f.host.answer = false;
  // Only the bin is selected. Its clip is tried first and kept by the Cancel, so the bin still
  // holds something and is passed over without a second question.
  f.host.binsSelection = {bin};
  const std::string before = Describe(f.Project());
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.EvRemoveItems();
  EXPECT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(Describe(f.Project()), before);
  // No step at all, since nothing was removed.
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
  EXPECT_NE(f.Project().GetFolder(bin), nullptr);
}

TEST(EditCommandsRemove, TrailingEmptyTracksGoAndAnEmptiedNestedSequenceLeavesTheOuterOne) {
  RemovalFixture f;
  QMSequence& outer = f.Sequence();
  // A second sequence holding only film1, placed on the outer one's second video track.
  QMSequence& inner = *f.Project().AddSequence();
  // Makes the outer sequence the selected one again, as the checks below read it through
  // Sequence().
  f.Project().SetSelectedSequence(outer.handle);
  Place(inner, *f.Project().GetProjectClip(f.videos[1]), inner.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  const uint32_t v2 = outer.GetTrackAtIndex(1, kQMTrackVideo, true);
  const uint32_t a2 = outer.GetTrackAtIndex(1, kQMTrackAudio, true);
  // The handle is kept, not a reference, because the track clip is expected to be gone after the
  // command.
  const uint32_t nested = Place(outer, inner, v2, 5000, 0, 2000).handle;
  Place(outer, *f.Project().GetProjectClip(f.sounds[1]), a2, 0);
  f.host.tick = true;
  f.host.binsSelection = {f.videos[1]};
  f.commands.EvRemoveItems();
  // With film1 gone the inner sequence is empty, so the clip that showed it leaves the second
  // video track. The second audio track loses its only sound. Both tracks are dropped, and film0
  // alone gives the length of 2000.
  QMSequence& now = f.Sequence();
  EXPECT_EQ(now.GetTrackClip(nested), nullptr);
  EXPECT_EQ(now.GetTrackCount(kQMTrackVideo), 1);
  EXPECT_EQ(now.GetTrackCount(kQMTrackAudio), 1);
  EXPECT_EQ(f.Track(f.v1), "0-2000@0");
  EXPECT_EQ(now.GetMaxDuration(false), 2000);
  // One question covers both sequences and names them in the order they were made.
  EXPECT_EQ(f.host.questions.size(), 1u);
  EXPECT_NE(f.host.questions[0].find("following sequences:\nSequence 1, Sequence 2\n"), std::string::npos)
      << f.host.questions[0];
}

TEST(EditCommandsRemove, SequencesAreMeasuredAfterTheSequencesTheyShow) {
  // Four deep, each shown by the one made before it: measured in project order, even
  // twice, the outermost would keep its old length.
  RemovalFixture f;
  QMSequence& outer = f.Sequence();
  QMSequence& m1 = *f.Project().AddSequence();
  QMSequence& m2 = *f.Project().AddSequence();
  QMSequence& inner = *f.Project().AddSequence();
  f.Project().SetSelectedSequence(outer.handle);
  const uint32_t innerVideo = inner.GetTrackAtIndex(0, kQMTrackVideo, false);
  // The inner sequence is 1000 of other.mov followed by 2000 of film1, 3000 in all, which is the
  // length each outer level shows at first.
  Place(inner, f.other, innerVideo, 0, 0, 1000);
  Place(inner, *f.Project().GetProjectClip(f.videos[1]), innerVideo, 1000);
  Place(m2, inner, m2.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 3000);
  Place(m1, m2, m1.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 3000);
  const uint32_t nested = Place(outer, m1, outer.GetTrackAtIndex(1, kQMTrackVideo, true), 5000, 0, 3000).handle;
  f.host.tick = true;
  f.host.binsSelection = {f.videos[1]};
  f.commands.EvRemoveItems();
  const QMTrackClip* shown = f.Sequence().GetTrackClip(nested);
  ASSERT_NE(shown, nullptr);
  // Without film1 the inner sequence is 1000 long. That has to pass through m2 and m1 to the track
  // clip at 5000, which then ends at 6000 instead of 8000.
  EXPECT_EQ(shown->GetOffsetEnd(true), 6000);
  EXPECT_EQ(f.Sequence().GetMaxDuration(false), 6000);
}

TEST(EditCommandsRemove, TheLastSequenceAndANonEmptyOneAreGuarded) {
  RemovalFixture f;
  // Nothing is selected in the bins, so the command falls back to the selected sequence, the only
  // one there is. It is refused with a warning and no question.
  f.commands.CmSequenceDeleteSequence();
  ASSERT_EQ(f.host.warnings.size(), 1u);
  EXPECT_EQ(f.host.warnings[0],
            "Delete: Could not delete sequence \"Sequence 1\" because it is the last sequence in the project.");
  QMSequence& second = *f.Project().AddSequence();
  // The sequence with clips: asked, and kept on "Don't Delete".
  QMHandleList sequences;
  f.Project().GetSequenceHandles(sequences);
  // The first handle is the sequence the project began with, the one that holds the films.
  const uint32_t withClips = sequences.GetFirst()->handle;
  f.host.answer = false;
  f.commands.DeleteSequence(withClips);
  ASSERT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.host.questions[0], "Sequence Is Not Empty: The sequence 'Sequence 1' is not empty. Are you sure you "
                                 "want to delete it?");
  EXPECT_NE(f.Project().GetProjectClip(withClips), nullptr);
  // The empty one goes without a question.
  f.commands.EvSequenceTabBarTabCloseRequested(second.handle);
  EXPECT_EQ(f.Project().GetProjectClip(second.handle), nullptr);
  EXPECT_EQ(f.Project().GetSequenceCount(), 1u);
  // The sequence that is left has to be the selected one afterwards.
  EXPECT_EQ(f.Project().GetSelectedSequence(), withClips);
}

}  // namespace

/*
 * Runs the editing commands against a fake host and compares the project before and after. A
 * typical test builds a Fixture, sets the host's fields for selection, focus, held keys and
 * prepared answers, calls a command, then reads back the track layout, the undo history and what
 * the host recorded. Those fields must be set before the call, because the commands ask the host
 * while they run. A move is a gesture in three calls, Begin, Progress and End. The last tests
 * check two helpers of MainDialog that need no host.
 */
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project_file_verifier.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::FakeHost;
using qmtest::FakeViews;
using qmtest::Describe;
using qmtest::Layout;
using qmtest::Place;

// The order of the members matters: host is built first because commands keeps a reference to it
// and the media are added to its project. The constructor body runs last, once the clips it links
// exist.
struct Fixture {
  Fixture() {
    QMSequence& s = Sequence();
    // The tracks the project starts with are dropped, so v1 and a1 are the only ones and a layout
    // depends on nothing else.
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    // The link is set from both sides, so either clip leads to its partner. Tests that cut, drag
    // or place the video count on the sound coming with it.
    video.LinkClip(&sound);
    sound.LinkClip(&video);
  }
  QMProject& Project() { return host.project; }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  // Gives the video track as text, one "start-end@offset" per clip in milliseconds.
  // "2500-3000@500" is a clip shown from 2500 to 3000 that begins 500 ms into its source.
  std::string V1() { return Layout(*Sequence().GetTrack(v1)); }
  // Places a piece of other, which has no linked sound, so nothing lands on the audio track beside
  // it. Its 10000 ms leave room for the lengths the tests ask for.
  QMTrackClip& Put(int at, int length, bool select) {
    QMTrackClip& clip = Place(Sequence(), other, v1, at, 0, length);
    if (select) Sequence().SelectClip(clip.handle);
    return clip;
  }
  FakeHost host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 2000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 2000, "v.mov");
  QMClipVideo& other = AddMedia<QMClipVideo>(host.project, 10000, "other.mov");
  uint32_t v1 = 0, a1 = 0;
};

// The effect sides follow the clip's kind; a track clip answers for what it shows.
TEST(EditCommandsSelection, TheEffectSidesFollowTheClipsKind) {
  Fixture f;
  QMClipImage& image = AddMedia<QMClipImage>(f.Project(), 2000, "still.png");
  QMClipVideo& silent = AddMedia<QMClipVideo>(f.Project(), 2000, "silent.mov");
  QMClipSound& music = AddMedia<QMClipSound>(f.Project(), 2000, "music.wav");
  QMTrackClip& placedVideo = Place(f.Sequence(), f.video, f.v1, 0);
  QMTrackClip& placedSound = Place(f.Sequence(), f.sound, f.a1, 0);
  QMTrackClip& placedSilent = Place(f.Sequence(), silent, f.v1, 5000);
  // Linking the placed pair changes the answer for the sound. The project clip sound gives 16 by
  // itself, but placedSound gives 17, the same as the video it is linked to.
  placedVideo.LinkClip(&placedSound);
  placedSound.LinkClip(&placedVideo);
  QMTrackClip& placedMusic = Place(f.Sequence(), music, f.a1, 5000);
  QMTrackClip& orphan = Place(f.Sequence(), image, f.v1, 9000);
  // Points the track clip at a handle that belongs to no project clip, so there is no kind to go
  // by and the flag must be 0.
  orphan.shownClip = 0xdead;
  const struct {
    uint32_t clip;
    int flag;
  } cases[] = {{f.video.handle, 17}, {silent.handle, 1}, {f.sound.handle, 16}, {image.handle, 1},
               {f.Sequence().handle, 1}, {placedVideo.handle, 17}, {placedSound.handle, 17},
               {placedMusic.handle, 16},
               {placedSilent.handle, 1}, {orphan.handle, 0}, {0xbeef, 0}};
  for (const auto& c : cases) EXPECT_EQ(f.commands.GetMainSelectedClipEffectsFlag(c.clip), c.flag) << c.clip;
  // Called without a handle, the command takes the main selection. With none it must give 0, as it
  // does for the unknown handle above.
  EXPECT_EQ(f.commands.GetMainSelectedClipEffectsFlag(), 0) << "nothing selected";
  f.Sequence().SelectClip(placedMusic.handle);
  EXPECT_EQ(f.commands.GetMainSelectedClipEffectsFlag(), 16) << "the sequence's main selection";
}

// At 10 ms a pixel, a drag from 100 to 101 is a shift of 10 ms and counts as no move, while 102 is
// 20 ms and is recorded.
TEST(EditCommandsMove, ADragEndingWhereItBeganRecordsNothing) {
  struct Case {
    int endX, rows;
    bool step;
  } cases[] = {
      {101, 0, false},  // within a pixel, same row
      {99, 0, false},
      {100, 0, false},
      {102, 0, true},
      {300, 0, true},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the history and layout of one drag out of the next.
    Fixture f;
    f.Put(1000, 500, true);
    f.Put(5000, 500, false);
    f.commands.EvMoveClipsBegin(100);
    f.commands.EvMoveClipsProgress(c.rows, c.endX);
    // The index is read after Progress, so the comparison shows only what End adds to the history.
    const uint32_t before = f.Project().GetCurrentIndex();
    f.commands.EvMoveClipsEnd(c.rows, c.endX);
    EXPECT_EQ(f.Project().GetCurrentIndex() != before, c.step) << c.endX;
    // Outlines and tip must go at the end of the drag even when it recorded nothing.
    EXPECT_EQ(f.host.views.ghosts, 0);
    EXPECT_TRUE(f.host.views.tip.empty());
  }
}

TEST(EditCommandsMove, SnappingPullsTheEdgeAndTheTipSaysHowToStopIt) {
  // The pixels turn into times through the fake views: 445 - 100 = 345 pixels, or 3450 ms.
  // Snapping then pulls the end from 4950 to 5000, which puts the start at 4500 instead of 4450.
  struct Case {
    unsigned keys;
    int endX;
    bool snapped;
    const char* layout;
  } cases[] = {
      // From 1000..1500 by 3450 ms: the end would be at 4950, 50 ms from the clip at 5000.
      {0, 445, true, "4500-5000@0 5000-5500@0"},
      {QMEditCommands::kShift, 445, false, "4450-4950@0 5000-5500@0"},
      {0, 200, false, "2000-2500@0 5000-5500@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(1000, 500, true);
    f.Put(5000, 500, false);
    f.Sequence().SetViewRegion(0, 20000, false);
    f.host.keys = c.keys;
    f.commands.EvMoveClipsBegin(100);
    f.commands.EvMoveClipsProgress(0, c.endX);
    // A snap line at -1 means none is shown.
    EXPECT_EQ(f.host.views.snapLine != -1, c.snapped) << c.endX << " " << c.keys;
    EXPECT_EQ(f.host.views.tip.find("\r\nHold Shift to disable snapping") != std::string::npos, c.snapped);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The same form is used for warnings and questions below.
    EXPECT_EQ(f.host.views.tip.rfind("Offset: ", 0), 0u);
    // The bit is added to the keys already held, so in the second case Shift stays down through
    // End and the drop lands where Progress showed it.
    f.host.keys |= QMEditCommands::kOption;  // overwrite: the block leaves its place empty
    f.commands.EvMoveClipsEnd(0, c.endX);
    EXPECT_EQ(f.V1(), c.layout) << c.endX << " " << c.keys;
  }
}

TEST(EditCommandsMove, ClipsOnALockedTrackDoNotMove) {
  Fixture f;
  f.Put(1000, 500, true);
  f.Sequence().GetTrack(f.v1)->locked = true;
  // Taken before Begin, so a step opened by any of the three calls would show. The drag covers 300
  // pixels, or 3000 ms, far more than a move needs to be recorded.
  const uint32_t before = f.Project().GetCurrentIndex();
  f.commands.EvMoveClipsBegin(100);
  f.commands.EvMoveClipsProgress(0, 400);
  f.commands.EvMoveClipsEnd(0, 400);
  EXPECT_EQ(f.Project().GetCurrentIndex(), before);
  EXPECT_EQ(f.V1(), "1000-1500@0");
}

TEST(EditCommandsSelection, SelectAllEmptiesTheOtherSide) {
  Fixture f;
  f.Put(0, 500, true);
  f.Put(1000, 500, false);
  f.host.binsSelection = {f.video.handle};
  f.host.binsFocused = true;
  // Focus decides which side is selected, and the other side is emptied. The first call runs with
  // the bins focused, the second without.
  f.commands.CmSelectAll();
  EXPECT_EQ(f.Sequence().GetSelectedClipsSize(), 0u);
  // The host selects every clip of the project, so equal counts show that the command reached it.
  EXPECT_EQ(f.host.binsSelection.size(), f.Project().GetCurrentData()->clips.GetCount());
  f.host.binsFocused = false;
  f.commands.CmSelectAll();
  EXPECT_TRUE(f.host.binsSelection.empty());
  EXPECT_EQ(f.Sequence().GetSelectedClipsSize(), 2u);
  // The main selection wins over the bins; two bin items give none.
  EXPECT_NE(f.commands.GetMainSelectedClip(), 0u);
  // The timeline selection has to be emptied first, otherwise it would answer before the bins are
  // looked at.
  f.Sequence().selection.Clear();
  f.host.binsSelection = {f.video.handle, f.other.handle};
  EXPECT_EQ(f.commands.GetMainSelectedClip(), 0u);
  f.host.binsSelection = {f.other.handle};
  EXPECT_EQ(f.commands.GetMainSelectedClip(), f.other.handle);
}

TEST(EditCommandsInsert, ASequenceIsNotAddedToItselfNorToWhatHoldsIt) {
  Fixture f;
  QMSequence& current = f.Sequence();
  QMSequence& outer = *f.Project().AddSequence();
  // Makes current the edited sequence again after outer was added, so the commands below work on
  // the one that outer holds.
  f.Project().SetSelectedSequence(current.handle);
  // From here outer contains current. Adding outer to current would close a loop, and so would
  // adding the bin that outer is moved into.
  Place(outer, current, outer.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  uint32_t bin = f.Project().AddFolder("Nest", 0);
  outer.SetFolder(bin);
  struct Case {
    uint32_t item;
    const char* warning;
  } cases[] = {
      {current.handle, "Qumara: You can not add a sequence to itself."},
      {outer.handle, "Qumara: You can not add a sequence to itself.\nMake sure"},
      {bin, "Qumara: You can not add a sequence to itself.\nMake sure"},
  };
  for (const Case& c : cases) {
    f.host.warnings.clear();
    const std::string before = Describe(f.Project());
    const uint32_t index = f.Project().GetCurrentIndex();
    // A clip that could be added stands first in the selection, so the test also shows that one
    // refused item stops the whole insertion rather than only itself.
    f.host.binsSelection = {f.video.handle, c.item};
    f.commands.AddSelectedClipsToSequence(0, -1, -1, nullptr);
    ASSERT_EQ(f.host.warnings.size(), 1u);
    EXPECT_EQ(f.host.warnings[0].rfind(c.warning, 0), 0u) << f.host.warnings[0];
    EXPECT_EQ(f.Project().GetCurrentIndex(), index);
    EXPECT_EQ(Describe(f.Project()), before);
  }
}

TEST(EditCommandsInsert, AddsLandAtTheStartTheCursorOrTheEnd) {
  struct Case {
    // 0 is the start, 1 the cursor and 2 the end. With the cursor at 500 the clip 0-1000 is split,
    // the 2000 ms video fills 500-2500, and the remainder moves to 2500-3000, still reading its
    // source from 500.
    int position;
    const char* layout;
  } cases[] = {
      {0, "0-2000@0 2000-3000@0"},
      {1, "0-500@0 500-2500@0 2500-3000@500"},
      {2, "0-1000@0 1000-3000@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(0, 1000, false);
    f.Sequence().SetTimelinePosition(500);
    f.host.binsSelection = {f.video.handle};
    f.commands.AddSelectedClipsToSequence(c.position, -1, -1, nullptr);
    EXPECT_EQ(f.V1(), c.layout) << c.position;
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Drop Clips to Track"));
  }
}

// Place with nothing chosen in the bins places again the clip the selected timeline clip
// was made from, its sound with it, whichever of the two is selected.
TEST(EditCommandsInsert, PlaceWhileATimelineClipIsSelectedPlacesItsClipAgain) {
  // Both halves of the pair are tried, because the command has to find the same two project clips
  // from either one.
  for (bool soundSelected : {false, true}) {
    SCOPED_TRACE(soundSelected ? "the sound selected" : "the video selected");
    Fixture f;
    f.host.binsSelection = {f.video.handle};
    f.commands.EvAddSelectedClipsToSequence(-1);
    // The second call relies on this: with the bins' selection empty, the clip to place has to
    // come from the timeline selection.
    ASSERT_TRUE(f.host.binsSelection.empty()) << "the first Place empties the bins' selection";
    EXPECT_EQ(f.V1(), "0-2000@0");
    const uint32_t placed = f.Sequence().GetTrack(f.v1)->clips.GetFirst()->handle;
    const uint32_t selected = soundSelected ? f.Sequence().GetTrackClip(placed)->GetLinkedClip() : placed;
    ASSERT_NE(selected, 0u);
    f.Sequence().selection.Clear();
    f.Sequence().SelectClip(selected);
    // Counting the steps shows that the video and its sound are placed as one step, so a single
    // undo takes both away.
    const uint32_t steps = f.Project().GetUndoRedoCount();
    f.commands.EvAddSelectedClipsToSequence(-1);
    EXPECT_EQ(f.Project().GetUndoRedoCount(), steps + 1);
    int videos = 0, sounds = 0;
    for (const QMTrack& track : f.Sequence().tracks) {
      for (const QMTrackClip& clip : track.clips) {
        // The new track clips must show the same project clips as the first pair, with no copies
        // made in the project.
        EXPECT_EQ(clip.shownClip, track.type == kQMTrackVideo ? f.video.handle : f.sound.handle);
        (track.type == kQMTrackVideo ? videos : sounds) += 1;
      }
    }
    EXPECT_EQ(videos, 2);
    EXPECT_EQ(sounds, 2);
  }
}

TEST(EditCommandsClipboard, APasteAtTheRulersEndLandsAMillisecondLater) {
  Fixture f;
  f.Put(0, 1000, true);
  f.commands.CmCutCopyInSequence(false);
  ASSERT_TRUE(f.commands.GetClipboard().fromSequence);
  f.Sequence().selection.Clear();
  f.Sequence().currentTrack = f.v1;
  // The ruler is made exactly as long as the clip, which puts the cursor on its end. The paste
  // then starts at 1000 + 1 = 1001 and runs to 2001.
  f.host.views.length = 1000;
  f.Sequence().SetTimelinePosition(1000);
  f.commands.CmPaste(kQMAddOverwrite);
  EXPECT_EQ(f.V1(), "0-1000@0 1001-2001@0");
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Paste"));
  // The cursor follows to the end of what was pasted.
  EXPECT_EQ(f.Sequence().GetTimelinePosition(), 2001);
}

TEST(EditCommandsClipboard, ATimelineCopyPastedWithTheBinsFocusedDoesNothing) {
  Fixture f;
  f.Put(0, 1000, true);
  f.commands.CmCutCopyInSequence(false);
  // The focus moves to the bins only after the copy, so the clipboard holds timeline clips while
  // the paste is aimed at the bins.
  f.host.binsFocused = true;
  const std::string before = Describe(f.Project());
  // The index is compared along with the description, so that an undo step that changed nothing
  // would be noticed too.
  const uint32_t index = f.Project().GetCurrentIndex();
  f.commands.CmPaste(kQMAddInsert);
  EXPECT_EQ(Describe(f.Project()), before);
  EXPECT_EQ(f.Project().GetCurrentIndex(), index);
}

TEST(EditCommandsClipboard, ATimelineCutClosesItsGapUnlessATrackIsLocked) {
  struct Case {
    bool locked;
    const char* layout;
  } cases[] = {
      {false, "0-1000@0 1000-1500@0"},
      {true, "0-1000@0 3000-3500@0"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Put(0, 1000, false);
    f.Put(1000, 2000, true);
    f.Put(3000, 500, false);
    // The lock is on the audio track although the clips lie on the video track. One locked track
    // is enough to keep the gap open; without it the 2000 ms gap closes and the clip at 3000 moves
    // to 1000.
    f.Sequence().GetTrack(f.a1)->locked = c.locked;
    f.commands.CmCutCopyInSequence(true);
    EXPECT_EQ(f.V1(), c.layout) << c.locked;
    EXPECT_EQ(f.Sequence().GetSelectedClipsSize(), 0u);
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Cut"));
    EXPECT_EQ(f.commands.GetClipboard().timeline.items.GetCount(), 1u);
    // A cut also sets the host's clipboard marker.
    EXPECT_TRUE(f.host.marker.IsPresent());
  }
}

TEST(EditCommandsClipboard, CuttingABinClipInUseAsksAndThenTakesItsTrackClips) {
  for (bool agree : {true, false}) {
    Fixture f;
    QMTrackClip& placed = Place(f.Sequence(), f.video, f.v1, 0);
    QMTrackClip& heard = Place(f.Sequence(), f.sound, f.a1, 0);
    placed.LinkClip(&heard);
    heard.LinkClip(&placed);
    // The answer is set in advance, as the fake host returns it at once when the question is
    // asked.
    f.host.answer = agree;
    f.host.binsSelection = {f.video.handle};
    f.commands.CmCutCopyInProject(true);
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(f.host.questions[0].rfind("Cut Clips: The clip:\nv.mov\nis currently being used", 0), 0u);
    // Checked for both answers: the step named Cut is there even when the user declines and the
    // clips stay.
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Cut"));
    EXPECT_EQ(f.Sequence().IsEmpty(), agree);
    EXPECT_EQ(f.Project().GetProjectClip(f.video.handle) == nullptr, agree);
    // Only the video was selected, yet its linked sound leaves the project with it.
    EXPECT_EQ(f.Project().GetProjectClip(f.sound.handle) == nullptr, agree);
    // The clipboard list has one entry for the pair, and none when the cut was declined.
    EXPECT_EQ(f.commands.GetClipboard().bins.GetCount(), agree ? 1u : 0u);
  }
}

// The storyboard pastes end to end on the first tracks; a clip under the cursor asks
// whether the paste goes before it or cuts it.
TEST(EditCommandsClipboard, AStoryboardPasteGoesBeforeTheClipOrCutsIt) {
  const struct {
    // Choice 1 pastes before the clip, 2 cuts it and 3 cancels. With 2 and the cursor at 1000, the
    // clip is split there, the 4000 ms paste fills 1000-5000, and the remaining 3000 ms go to
    // 5000-8000, starting 1000 into the source.
    int choice, cursor;
    const char* layout;
    bool asked;
  } cases[] = {
      {1, 1000, "0-4000@0 4000-8000@0", true},
      {2, 1000, "0-1000@0 1000-5000@0 5000-8000@1000", true},
      {3, 1000, "0-4000@0", true},
      {1, 0, "0-4000@0 4000-8000@0", false},
      {1, 4000, "0-4000@0 4000-8000@0", false},  // the ruler's end: nothing to cut
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Put(0, 4000, true);
    f.commands.CmCutCopyInSequence(false);
    // With the selection emptied here, the single selected clip found at the end can only come
    // from the paste.
    f.Sequence().selection.Clear();
    f.host.views.storyboard = true;
    f.host.views.length = 4000;
    f.host.choice = c.choice;
    f.Sequence().SetTimelinePosition(c.cursor);
    const uint32_t index = f.Project().GetCurrentIndex();
    f.commands.CmPaste(kQMAddInsert);
    EXPECT_EQ(f.V1(), c.layout) << c.choice << " at " << c.cursor;
    EXPECT_EQ(f.host.questions.size(), c.asked ? 1u : 0u);
    if (c.choice == 3) {
      EXPECT_EQ(f.Project().GetCurrentIndex(), index) << "Cancel opens no undo step";
      // A cancelled paste has no step name and no new clip to look at.
      continue;
    }
    EXPECT_EQ(f.Project().GetUndoName(), std::string("Paste"));
    ASSERT_EQ(f.Sequence().GetSelectedClipsSize(), 1u);
    const QMTrackClip* pasted = f.Sequence().GetTrackClip(f.Sequence().GetMainSelection());
    ASSERT_NE(pasted, nullptr);
    // The full 4000 ms tell the pasted clip from the pieces of the cut one, which are 1000 and
    // 3000 ms long.
    EXPECT_EQ(pasted->GetDuration(true), 4000);
  }
}

TEST(EditCommandsClipboard, AStoryboardPasteLaysPairsEndToEndAndLinksTheCopies) {
  Fixture f;
  QMTrackClip& placed = Place(f.Sequence(), f.video, f.v1, 0);
  QMTrackClip& heard = Place(f.Sequence(), f.sound, f.a1, 0);
  placed.LinkClip(&heard);
  heard.LinkClip(&placed);
  // This clip leaves a gap from 2000 to 5000. The paste goes to the cursor at 6000 and must
  // neither fill nor close that gap.
  f.Put(5000, 1000, false);
  f.Sequence().SelectClip(placed.handle);
  f.Sequence().SelectClip(heard.handle);
  f.commands.CmCutCopyInSequence(false);
  f.Sequence().selection.Clear();
  f.host.views.storyboard = true;
  f.host.views.length = 6000;
  f.Sequence().SetTimelinePosition(6000);
  // With the cursor on the ruler's end, the storyboard paste starts at 6000 itself, not a
  // millisecond later as the overwrite paste does outside the storyboard.
  f.commands.CmPaste(kQMAddInsert);
  EXPECT_EQ(f.V1(), "0-2000@0 5000-6000@0 6000-8000@0");
  EXPECT_EQ(Layout(*f.Sequence().GetTrack(f.a1)), "0-2000@0 6000-8000@0");
  const QMTrackClip* copy = f.Sequence().GetTrack(f.v1)->GetClipFromPosition(6000);
  const QMTrackClip* copySound = f.Sequence().GetTrack(f.a1)->GetClipFromPosition(6000);
  ASSERT_TRUE(copy && copySound);
  // The copies must point at each other. A link carried over unchanged would lead from a copy to
  // an original.
  EXPECT_EQ(copy->GetLinkedClip(), copySound->handle);
  EXPECT_EQ(copySound->GetLinkedClip(), copy->handle);
  EXPECT_EQ(placed.GetLinkedClip(), heard.handle) << "the originals keep their own link";
  EXPECT_EQ(f.Sequence().GetMainSelection(), copy->handle);
  EXPECT_EQ(f.Sequence().GetSelectedClipsSize(), 2u);
}

// Overlay and overwrite have no storyboard form; without an audio track there is nowhere
// for the sound to go.
TEST(EditCommandsClipboard, AStoryboardPasteRefusedChangesNothing) {
  for (int refusal = 0; refusal < 3; ++refusal) {
    Fixture f;
    f.Put(0, 1000, true);
    f.commands.CmCutCopyInSequence(false);
    f.host.views.storyboard = true;
    // The track goes before the description is taken, so its removal is not counted as a change.
    // The copied clip has no sound of its own, and the paste is still refused.
    if (refusal == 2) f.Sequence().DeleteTrack(f.a1);
    const std::string before = Describe(f.Project());
    const uint32_t index = f.Project().GetCurrentIndex();
    f.commands.CmPaste(refusal == 0 ? kQMAddOverlay : refusal == 1 ? kQMAddOverwrite : kQMAddInsert);
    EXPECT_EQ(Describe(f.Project()), before) << refusal;
    EXPECT_EQ(f.Project().GetCurrentIndex(), index) << refusal;
  }
}

TEST(EditCommandsClipboard, PastedBinClipsGetUniqueNames) {
  Fixture f;
  const uint32_t bin = f.Project().GetCurrentData()->currentBin;
  f.other.SetFolder(bin);
  // The host has to report the same bin the clip was moved into, since names need to be unique
  // only among the clips that end up together there.
  f.host.currentBin = bin;
  f.host.binsSelection = {f.other.handle};
  f.commands.CmCutCopyInProject(false);
  f.commands.CmPasteInProject();
  f.commands.CmPasteInProject();
  std::vector<std::string> names;
  // The list keeps its order, the original first and the pastes after it, so the names can be
  // compared in sequence. The number goes before the extension.
  for (const QMClip& clip : f.Project().GetCurrentData()->clips) {
    if (clip.GetFolder() == bin) names.push_back(clip.GetName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"other.mov", "other (2).mov", "other (3).mov"}));
  EXPECT_EQ(f.Project().GetUndoName(), std::string("Paste"));
  // A copied clip keeps its own handle nowhere: every paste is a new clip.
  EXPECT_EQ(f.Project().GetClipWithName("other (2).mov", bin) != f.other.handle, true);
}

TEST(EditCommandsMove, BinClipsDraggedOverATrackShowAnOutlineUnlessTheSequenceCannotTakeThem) {
  Fixture f;
  QMClipVideo& missing = AddMedia<QMClipVideo>(f.Project(), 3000, "gone.mov");
  // In this state the sequence cannot take the clip, so it adds no outline, whether dragged alone
  // or together with a usable one.
  missing.SetProcessingState(2);
  struct Case {
    std::vector<uint32_t> items;
    bool files;
    int ghosts;
  } cases[] = {
      {{f.video.handle}, false, 2},  // the video and its sound
      {{f.other.handle}, false, 1},
      {{missing.handle}, false, 0},
      {{missing.handle, f.other.handle}, false, 1},
      {{}, true, 2},  // files: one outline on each kind of track
  };
  for (const Case& c : cases) {
    f.host.binsSelection = c.items;
    // The cases share one fixture, so the count is reset by hand and each result belongs to its
    // own drag.
    f.host.views.ghosts = 0;
    f.commands.DragClipsOverTrack(f.v1, 300, c.files);
    EXPECT_EQ(f.host.views.ghosts, c.ghosts) << c.items.size() << c.files;
    // The flag is set for every case, even when there was nothing to outline.
    EXPECT_TRUE(f.commands.bDragFromOutside);
  }
  // Dropped, the missing clip is refused and nothing is added.
  const std::string before = Describe(f.Project());
  f.host.binsSelection = {missing.handle};
  f.commands.EvDropClipsToTrack(0, 500, nullptr);
  EXPECT_EQ(Describe(f.Project()), before);
}

// When a drag from the bins leaves the tracks, its outlines and lines go, and a later move
// of a timeline clip does not inherit the drag's autoscroll: a one-pixel move at the left
// edge scrolls nothing.
TEST(EditCommandsMove, TheEndOfADragOverATrackTakesItsOutlinesAndItsAutoscroll) {
  Fixture f;
  f.Put(6000, 1000, true);
  f.host.binsSelection = {f.other.handle};
  f.commands.DragClipsOverTrack(f.v1, 300, false);
  ASSERT_GT(f.host.views.ghosts, 0);
  // Set by hand, so that a line is certain to be there for the end of the drag to remove.
  f.host.views.snapLine = 7000;
  f.commands.EvDragClipsOverTrackEnd();
  EXPECT_EQ(f.host.views.ghosts, 0);
  EXPECT_EQ(f.host.views.snapLine, -1);
  EXPECT_FALSE(f.commands.bDragFromOutside);
  // The region starts away from 0, so a scroll to the left would have room to happen and would
  // show as a smaller start.
  f.host.views.regionStart = 5000;
  f.host.views.regionEnd = 15000;
  f.commands.EvMoveClipsBegin(5);
  f.commands.EvMoveClipsProgress(0, 6);
  EXPECT_EQ(f.host.views.regionStart, 5000);
}

TEST(EditCommandsClipboard, ABinCutTakesItsClipsAlongAndItsSubBinsMoveUp) {
  Fixture f;
  const uint32_t top = f.Project().AddFolder("Trip", 0);
  const uint32_t inner = f.Project().AddFolder("Day 1", top);
  f.other.SetFolder(top);
  f.host.binsSelection = {top};
  f.commands.CmCutCopyInProject(true);
  EXPECT_EQ(f.Project().GetFolder(top), nullptr);
  ASSERT_NE(f.Project().GetFolder(inner), nullptr);
  // The inner bin takes over the parent of the bin that was cut, here 0, the top level.
  EXPECT_EQ(f.Project().GetFolder(inner)->parent, 0u);
  // No clip is left naming the bin that went.
  for (const QMClip& clip : f.Project().GetCurrentData()->clips) EXPECT_NE(clip.GetFolder(), top) << clip.GetName();
  EXPECT_EQ(f.Project().GetProjectClip(f.other.handle), nullptr);
  ASSERT_EQ(f.commands.GetClipboard().bins.GetCount(), 1u);
  // Only one child is carried along, since the inner bin stayed in the project.
  EXPECT_EQ(f.commands.GetClipboard().bins.GetFirst()->children.GetCount(), 1u);
  // One undo brings the bin and its clip back.
  f.commands.CmUndo();
  EXPECT_NE(f.Project().GetFolder(top), nullptr);
  EXPECT_NE(f.Project().GetProjectClip(f.other.handle), nullptr);
}

TEST(EditCommandsClipboard, CuttingAnEmptyBinIsAStepToo) {
  Fixture f;
  const uint32_t bin = f.Project().AddFolder("Empty", 0);
  f.host.binsSelection = {bin};
  f.commands.CmCutCopyInProject(true);
  EXPECT_EQ(f.Project().GetFolder(bin), nullptr);
  // Only a recorded step can be undone, so the bin's return shows that the cut opened one although
  // no clip went with it.
  f.commands.CmUndo();
  EXPECT_NE(f.Project().GetFolder(bin), nullptr);
}

TEST(EditCommandsClipboard, WhetherAPasteCanGoToTheTimeline) {
  Fixture f;
  // The variable starts at the opposite of the expected result, and each later call also has to
  // flip it, so a query that left it untouched would be noticed.
  bool answer = true;
  f.commands.QyCanPasteInSequence(kQMAddInsert, &answer);
  EXPECT_FALSE(answer);  // nothing copied
  f.Put(0, 1000, true);
  f.commands.CmCutCopyInSequence(false);
  f.Sequence().currentTrack = f.v1;
  f.commands.QyCanPasteInSequence(kQMAddOverwrite, &answer);
  EXPECT_TRUE(answer);
  f.Sequence().GetTrack(f.v1)->locked = true;
  f.commands.QyCanPasteInSequence(kQMAddOverwrite, &answer);
  EXPECT_FALSE(answer);
}

TEST(EditCommandsUndo, UndoRightAfterAnEditGivesWhatItsAutosaveWroteAndIsAutosavedItself) {
  Fixture f;
  f.Put(0, 1000, true);
  f.Put(2000, 1000, false);
  f.commands.CmCutCopyInSequence(true);
  // The first autosave of the edit holds the state before it.
  ASSERT_FALSE(f.host.autosaved.empty());
  const std::string before = f.host.autosaved.front();
  // Saved since the edit: the undo makes the project unsaved again and autosaves it.
  f.Project().SetDirty(false);
  const int autosaves = f.host.autosaves;
  f.commands.CmUndo();
  EXPECT_EQ(f.host.undoRedoCompleted, 1);
  LStringLongTemplate<char> now;
  // The arguments match those in the host's AutoSave, otherwise the two texts could not be
  // compared character by character.
  f.Project().SaveToString(now, false, true);
  EXPECT_EQ(now.GetString(), before);
  EXPECT_TRUE(f.Project().IsDirty());
  ASSERT_EQ(f.host.autosaves, autosaves + 1);
  EXPECT_EQ(f.host.autosaved.back(), before) << "the autosave holds the state undo restored";
  qmtest::TempDir folder;
  const std::string path = folder.file("autosave.qmj");
  {
    // The inner block closes the stream, so the whole text is on disk before the verifier opens
    // the file. Binary mode keeps line ends as they are, and the checksum with them.
    std::ofstream out(path, std::ios::binary);
    out << before;
  }
  std::vector<std::string> verdict = qmtest::VerifyProjectFile(path);
  ASSERT_FALSE(verdict.empty());
  EXPECT_EQ(verdict[0], "checksum ok");
  EXPECT_EQ(f.V1(), "0-1000@0 2000-3000@0");
  // Redo brings the cut back: the gap it left closed, the one before it stays.
  f.commands.CmRedo();
  // The first clip, 0-1000, is gone again and the second moves from 2000 to 1000. The space of
  // 1000 ms in front of it remains.
  EXPECT_EQ(f.V1(), "1000-2000@0");
  EXPECT_EQ(f.host.autosaves, autosaves + 2);
}

TEST(ViewUpdates, EachBitAsksOnceAndARelayoutWins) {
  struct Case {
    // Bits combine into one log. 0x04 by itself redraws only the cursor, but with 0x01 the full
    // redraw takes its place. 0x08 with 0x02 ends in a relayout and no redraw, and is the one case
    // that returns true.
    unsigned flags;
    std::vector<std::string> log;
    bool enable;
  } cases[] = {
      {0x04 | 0x01, {"position 700", "redraw"}, false},
      {0x04, {"position 700", "cursor"}, false},
      {0x08 | 0x02, {"view data", "track data", "relayout"}, true},
      {0x10, {"view data", "redraw"}, false},
      {0x20, {"region 100-900", "redraw"}, false},
      {0, {}, false},
  };
  for (const Case& c : cases) {
    QMProject project(true);
    QMSequence& sequence = *project.GetSequence();
    // These values differ from the defaults of the fake views, so the numbers in the log must have
    // been read from the sequence.
    sequence.SetTimelinePosition(700);
    sequence.SetViewRegion(100, 900, false);
    FakeViews views;
    EXPECT_EQ(MainDialog::ApplyViewUpdates(c.flags, project, views), c.enable) << c.flags;
    EXPECT_EQ(views.log, c.log) << c.flags;
    EXPECT_FALSE(sequence.IsChanged());
  }
}

TEST(ViewUpdates, TheRulerRegionIsFittedToTheLength) {
  struct Case {
    // A region longer than the sequence becomes the whole of it. One that only runs past the end
    // is moved back with its span kept: 5000-9000 in 8000 becomes 4000-8000. One that fits is left
    // alone.
    int start, end, length, fittedStart, fittedEnd;
  } cases[] = {
      {2000, 12000, 8000, 0, 8000},
      {5000, 9000, 8000, 4000, 8000},
      {1000, 3000, 8000, 1000, 3000},
      {0, 5000, 1, 0, 1},  // an empty sequence counts as length 1
  };
  for (const Case& c : cases) {
    // The function changes its arguments in place, so it gets copies and the case keeps its input
    // for the failure message.
    int start = c.start, end = c.end;
    MainDialog::FitRegionToLength(start, end, c.length);
    EXPECT_EQ(start, c.fittedStart) << c.start << "-" << c.end;
    EXPECT_EQ(end, c.fittedEnd) << c.start << "-" << c.end;
  }
}

}  // namespace

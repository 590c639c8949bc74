/*
 * Exercises a project as a row of snapshots, one of which is current: PrepareUndo clones the
 * current one and drops the steps after it, while Undo and Redo move the current index without
 * copying. Many tests change the current snapshot directly through GetCurrentData and then check
 * what look-ups, names and file access answer after such moves. Because of the cloning, a pointer
 * taken before PrepareUndo leads into the older snapshot, while its handle finds the clone. The
 * copy tests check that a project filled from another holds clones under the same handles.
 */
#include "project/project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/random_sequence_test_support.h"
#include "project/sequence.h"

namespace {

// Appends to the clip list of the current snapshot directly, not through QMProject::AddClip. The
// returned pointer stays with that snapshot when PrepareUndo makes a later one current.
template <class Kind>
Kind* AddClip(QMProject& project, const char* name, uint32_t bin = 0) {
  auto* clip = new Kind;
  clip->SetName(name);
  clip->SetFolder(bin);
  project.GetCurrentData()->clips.AddBottom(clip);
  return clip;
}

std::string Text(const LStringLongTemplate<char>& s) { return s.GetString(); }

TEST(ProjectUndo, AnEmptyProjectHasOneSnapshotAndNothingToUndo) {
  QMProject project;
  EXPECT_EQ(project.GetUndoRedoCount(), 1u);
  EXPECT_EQ(project.GetCurrentIndex(), 0u);
  EXPECT_FALSE(project.CanUndo(1));
  EXPECT_FALSE(project.CanRedo(1));
  // With nothing to undo the name is an empty text, but with nothing to redo it is null, so a
  // caller must test the redo name before using it.
  EXPECT_STREQ(project.GetUndoName(), "");
  EXPECT_EQ(project.GetRedoName(), nullptr);
  EXPECT_TRUE(project.IsDirty());
  EXPECT_FALSE(project.IsLoading());
  EXPECT_STREQ(project.GetProjectName(), "Untitled");
}

TEST(ProjectUndo, AtMostNinetySixSnapshotsAreKept) {
  QMProject project;
  AddClip<QMClipBlank>(project, "clip 0");
  for (int i = 1; i <= 100; ++i) {
    // PrepareUndo comes before the change, so the caption and the new clip name end up in the same
    // snapshot, and the one before it keeps the old name.
    project.PrepareUndo(("Edit " + std::to_string(i)).c_str());
    // Each edit renames the first clip of the new snapshot.
    project.GetCurrentData()->clips.GetFirst()->SetName(("clip " + std::to_string(i)).c_str());
  }
  // The first snapshot and 100 edits make 101; the five oldest go, the first one and edits 1 to 4,
  // which leaves 96 with the newest at index 95.
  EXPECT_EQ(project.GetUndoRedoCount(), 96u);
  EXPECT_EQ(project.GetCurrentIndex(), 95u);
  EXPECT_STREQ(project.GetUndoName(), "Edit 100");
  // From index 95 a move of 96 would pass the start; it is refused whole and the index does not
  // move.
  EXPECT_FALSE(project.Undo(96));
  EXPECT_EQ(project.GetCurrentIndex(), 95u);
  ASSERT_TRUE(project.Undo(95));
  EXPECT_EQ(project.GetCurrentIndex(), 0u);
  // The oldest snapshot kept is the one made by edit 5: the state before edit 6.
  EXPECT_STREQ(project.GetUndoName(), "Edit 5");
  EXPECT_STREQ(project.GetCurrentData()->clips.GetFirst()->GetName(), "clip 5");
  EXPECT_FALSE(project.Undo(1));
  EXPECT_STREQ(project.GetRedoName(), "Edit 6");
  ASSERT_TRUE(project.Redo(95));
  EXPECT_STREQ(project.GetCurrentData()->clips.GetFirst()->GetName(), "clip 100");
  EXPECT_FALSE(project.Redo(1));
}

TEST(ProjectUndo, SnapshotsAreDeepCopiesWithTheSameHandles) {
  QMProject project;
  QMClipVideo* video = AddClip<QMClipVideo>(project, "beach");
  auto* bin = new QMFolder("Mine", 0);
  project.GetCurrentData()->bins.AddBottom(bin);
  project.GetCurrentData()->selectedSequence = 31;
  project.GetCurrentData()->currentBin = bin->handle;
  project.SetProjectName("Trip");
  uint32_t handle = video->handle;
  // From here on video and bin lead into the older snapshot, and the handles are what links them
  // to their clones.
  project.PrepareUndo("Trim");
  QMProjectData* now = project.GetCurrentData();
  QMClip* clone = project.GetProjectClip(handle);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, video);
  EXPECT_EQ(clone->GetType(), kQMClipVideo);
  // The clone keeps the bin's handle, as currentBin names the bin by it and would point nowhere
  // otherwise.
  EXPECT_EQ(now->bins.GetFirst()->handle, bin->handle);
  EXPECT_NE(now->bins.GetFirst(), bin);
  EXPECT_EQ(now->selectedSequence, 31u);
  EXPECT_EQ(now->currentBin, bin->handle);
  EXPECT_STREQ(project.GetProjectName(), "Trip");
  clone->SetIn(500);
  EXPECT_EQ(video->GetIn(false), 0);
  ASSERT_TRUE(project.Undo(1));
  // Undo makes the older snapshot current as it is, with no new clone, so the pointers themselves
  // can be compared.
  EXPECT_EQ(project.GetProjectClip(handle), video);
  EXPECT_EQ(project.GetProjectClip(handle)->GetIn(false), 0);
}

// Clones share the texts of their clips until one is set: the undo steps, the redo steps
// and a copy of the project give what deep copies give, whichever side renames, notes or
// points its clips at other files afterwards.
TEST(ProjectUndo, ClonesSharingTheirTextsStayApartThroughUndoRedoAndCopies) {
  for (unsigned seed : {3u, 8u, 21u}) {
    SCOPED_TRACE(seed);
    qmtest::RandomSequence random(seed);
    QMProject& project = *random.project;
    const std::string before = qmtest::Describe(project);
    QMProject copy;
    // Taken before the edit, so the texts have three holders: the copy, the old snapshot and the
    // new one made next.
    copy.CopyFrom(project);
    project.PrepareUndo("Rename");
    int n = 0;
    auto edit = [&n](QMClip& clip) {
      const std::string name = "renamed " + std::to_string(++n);
      clip.SetName(name.c_str());
      clip.SetNote(("note of " + name).c_str());
      if (clip.IsClipFile()) static_cast<QMClipFile&>(clip).SetFilePath(("/media/" + name + ".mp4").c_str());
    };
    for (QMClip& clip : project.GetCurrentData()->clips) {
      edit(clip);
      if (clip.GetType() != kQMClipSequence) continue;
      for (QMTrack& track : static_cast<QMSequence&>(clip).tracks) {
        for (QMTrackClip& placed : track.clips) edit(placed);
      }
    }
    const std::string after = qmtest::Describe(project);
    // Guards the test itself: with an edit that left no trace, the comparisons below would pass
    // without proving anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(qmtest::Describe(copy), before) << "the copy taken before the edit";
    ASSERT_TRUE(project.Undo(1));
    EXPECT_EQ(qmtest::Digest(qmtest::Describe(project)), qmtest::Digest(before));
    // Renamed while the project stands at its old snapshot; the Redo and Undo that follow then
    // check both of the project's snapshots for traces of it.
    for (QMClip& clip : copy.GetCurrentData()->clips) clip.SetName("the copy's own");
    ASSERT_TRUE(project.Redo(1));
    EXPECT_EQ(qmtest::Describe(project), after);
    ASSERT_TRUE(project.Undo(1));
    EXPECT_EQ(qmtest::Describe(project), before) << "the copy's renames reach no snapshot";
  }
}

TEST(ProjectCopy, ACopyOfSomeClipsHoldsClonesOfJustThoseWithTheBinsAndFolder) {
  QMProject project(true);
  project.SetProjectFilePath("/projects/trip.qmj");
  std::vector<uint32_t> handles;
  for (int i = 0; i < 4; ++i) {
    auto* clip = new QMClipBlank;
    handles.push_back(clip->handle);
    project.AddClip(clip);
  }
  QMProject part(false);
  // Zero and a handle that no clip has are passed over, so four entries give two clips. The
  // project's default sequence is not listed and stays out as well.
  part.CopyFrom(project, {handles[1], handles[3], 0, 999999});
  ASSERT_EQ(part.GetCurrentData()->clips.GetCount(), 2u);
  EXPECT_NE(part.GetProjectClip(handles[1]), project.GetProjectClip(handles[1])) << "a clone";
  EXPECT_NE(part.GetProjectClip(handles[3]), nullptr);
  EXPECT_EQ(part.GetProjectClip(handles[0]), nullptr);
  EXPECT_STREQ(part.GetProjectFolder(), project.GetProjectFolder());
  EXPECT_EQ(part.GetCurrentData()->bins.GetCount(), project.GetCurrentData()->bins.GetCount());
}

TEST(ProjectUndo, ANewEditDropsTheRedoSteps) {
  QMProject project;
  project.PrepareUndo("Cut");
  ASSERT_TRUE(project.Undo(1));
  EXPECT_STREQ(project.GetRedoName(), "Cut");
  EXPECT_TRUE(project.CanRedo(1));
  project.PrepareUndo("Paste");
  EXPECT_FALSE(project.CanRedo(1));
  EXPECT_EQ(project.GetRedoName(), nullptr);
  EXPECT_EQ(project.GetUndoRedoCount(), 2u);
  EXPECT_STREQ(project.GetUndoName(), "Paste");
}

// An edit that came to nothing takes its step back: the snapshot before it is current
// again. Only the newest step goes, and never the first snapshot.
TEST(ProjectUndo, AStepTakenBackLeavesTheSnapshotBeforeItCurrent) {
  QMProject project;
  EXPECT_FALSE(project.TakeBackUndoStep()) << "the first snapshot stays";
  project.PrepareUndo("Cut");
  const QMProjectData* before = project.GetCurrentData();
  project.PrepareUndo("Add File(s)");
  // Changes the newest snapshot, to show that a step goes together with what was done in it.
  project.AddSequence();
  ASSERT_TRUE(project.TakeBackUndoStep());
  EXPECT_EQ(project.GetCurrentData(), before);
  EXPECT_EQ(project.GetUndoRedoCount(), 2u);
  EXPECT_STREQ(project.GetUndoName(), "Cut");
  EXPECT_FALSE(project.CanRedo(1));
  ASSERT_TRUE(project.Undo(1));
  EXPECT_FALSE(project.TakeBackUndoStep()) << "not the newest step: the redo step stays";
  EXPECT_TRUE(project.CanRedo(1));
}

TEST(ProjectUndo, EditMenuTextsNameTheCaptions) {
  QMProject project;
  LStringLongTemplate<char> undo, redo;
  project.PrepareUndo("Cut");
  project.PrepareUndo("Add Clip");
  project.GetUndoMenuText(undo);
  project.GetRedoMenuText(redo);
  EXPECT_EQ(Text(undo), "Undo Add Clip");
  // With no step to redo the caption is empty, and the text keeps the space behind the word.
  EXPECT_EQ(Text(redo), "Redo ");
  project.Undo(1);
  project.GetUndoMenuText(undo);
  project.GetRedoMenuText(redo);
  EXPECT_EQ(Text(undo), "Undo Cut");
  EXPECT_EQ(Text(redo), "Redo Add Clip");
}

TEST(ProjectUndo, LongCaptionsAreCut) {
  QMProject project;
  project.PrepareUndo(std::string(300, 'c').c_str());
  EXPECT_EQ(std::string(project.GetUndoName()), std::string(259, 'c'));
  project.PrepareUndo(nullptr);
  EXPECT_STREQ(project.GetUndoName(), "");
}

TEST(ProjectUndo, UndoRecomputesSequenceDurations) {
  QMProject project;
  auto* sequence = new QMSequence;
  project.GetCurrentData()->clips.AddBottom(sequence);
  QMClipBlank* blank = AddClip<QMClipBlank>(project, "b");
  blank->SetDuration(4000);
  blank->SetOut(4000);
  // The blank lasts 4000 and starts at 1000, so the sequence ends at 5000.
  sequence->AddClipToTrack(*blank, sequence->GetTrackAtIndex(0, kQMTrackVideo, false), 1000);
  uint32_t handle = sequence->handle;
  project.PrepareUndo("Add");
  // Values that do not fit the tracks, 1 here and 2 in the next snapshot, so that 5000 after Undo
  // and Redo can come only from computing the duration anew.
  project.GetSequence(handle)->SetDuration(1);
  project.PrepareUndo("Move");
  project.GetSequence(handle)->SetDuration(2);
  ASSERT_TRUE(project.Undo(1));
  EXPECT_EQ(project.GetSequence(handle)->GetMaxDuration(false), 5000);
  project.GetSequence(handle)->SetDuration(3);
  ASSERT_TRUE(project.Redo(1));
  EXPECT_EQ(project.GetSequence(handle)->GetMaxDuration(false), 5000);
  EXPECT_FALSE(project.Redo(5));
}

TEST(ProjectUndo, UndoSwitchesFileAccessOnExactlyForTheMediaOfTheCurrentSnapshot) {
  QMProject project;
  LSandboxDocumentBookmarkManager& files = project.GetBookmarks();
  for (const char* path : {"/m/a.mov", "/m/b.wav", "/m/c.png", "/m/other.mov"}) files.AddFile(path);
  AddClip<QMClipVideo>(project, "a")->SetFilePath("/m/a.mov");
  project.PrepareUndo("Add b");
  AddClip<QMClipSound>(project, "b")->SetFilePath("/m/b.wav");
  // A clip without a file among the others: collecting the paths must pass over it.
  AddClip<QMClipBlank>(project, "blank");
  project.PrepareUndo("Add c");
  AddClip<QMClipImage>(project, "c")->SetFilePath("/m/c.png");

  // Back at the first snapshot, which holds the clip of a.mov alone; b.wav and c.png belong to
  // later ones, and other.mov has no clip in any of them.
  ASSERT_TRUE(project.Undo(2));
  EXPECT_TRUE(files.IsFileEnabled("/m/a.mov"));
  EXPECT_FALSE(files.IsFileEnabled("/m/b.wav"));
  EXPECT_FALSE(files.IsFileEnabled("/m/c.png"));
  EXPECT_FALSE(files.IsFileEnabled("/m/other.mov"));
  ASSERT_TRUE(project.Redo(2));
  EXPECT_TRUE(files.IsFileEnabled("/m/a.mov"));
  EXPECT_TRUE(files.IsFileEnabled("/m/b.wav"));
  EXPECT_TRUE(files.IsFileEnabled("/m/c.png"));
  EXPECT_FALSE(files.IsFileEnabled("/m/other.mov"));
  // Files out of use are switched off but stay listed, so Redo can switch them on again.
  EXPECT_EQ(files.GetFileCount(), 4u);
}

TEST(ProjectNames, ProjectFileNamesLoseFolderAndExtension) {
  QMProject project;
  // Folder and extension go when the text ends in .qmj, in upper or lower case and with either
  // kind of slash. "/a/b.mov" has another extension and stays whole; null, and a file name with
  // nothing before the extension, give "Untitled".
  struct Case {
    const char* given;
    const char* name;
  } cases[] = {{"/home/u/Trip.QMJ", "Trip"}, {"/home/u/.qmj", "Untitled"}, {"Holiday", "Holiday"},
               {nullptr, "Untitled"},        {"/a/b.mov", "/a/b.mov"},    {"C:\\x\\Film.qmj", "Film"}};
  for (const Case& c : cases) {
    project.SetProjectName(c.given);
    EXPECT_STREQ(project.GetProjectName(), c.name) << (c.given ? c.given : "null");
  }
  char buffer[260];
  project.SetProjectName(std::string(400, 'n').c_str());
  project.GetProjectName(buffer);
  // 259 characters and the closing zero fill the 260 of the buffer exactly.
  EXPECT_EQ(std::string(buffer), std::string(259, 'n'));
  project.GetProjectName(nullptr);
}

TEST(ProjectNames, OlderSnapshotsKeepTheNameTheyHad) {
  QMProject project;
  project.SetProjectName("First");
  project.PrepareUndo("Rename");
  // The name is part of the snapshot, so a renaming is undone with the rest.
  project.SetProjectName("Second");
  project.Undo(1);
  EXPECT_STREQ(project.GetProjectName(), "First");
}

TEST(ProjectNames, FolderBookmarkDocumentAndBackupPaths) {
  QMProject project;
  project.SetProjectFilePath("/home/u/Projects/Trip.qmj");
  EXPECT_STREQ(project.GetProjectFolder(), "/home/u/Projects");
  project.SetProjectName("Trip");
  EXPECT_TRUE(project.UpdateSecurityBookmarks());
  EXPECT_STREQ(project.GetBookmarks().GetDocument(0), "/home/u/Projects/Trip.qmj");
  EXPECT_EQ(project.GetBookmarks().GetSlotCount(), 2);
  std::string deep = "/" + std::string(5000, 'd') + "/p.qmj";
  project.SetProjectFilePath(deep.c_str());
  // A folder that is too long is dropped as a whole, as a path cut short would name another
  // folder.
  EXPECT_STREQ(project.GetProjectFolder(), "");

  LFilePathBuffer file, folder;
  project.SetBackupPaths("/b/Trip.qmj", "/b/media");
  project.GetBackupPaths(file, folder);
  EXPECT_STREQ(file, "/b/Trip.qmj");
  EXPECT_STREQ(folder, "/b/media");
}

TEST(ProjectLookups, ProjectClipsByHandleNameAndPath) {
  QMProject project;
  QMClipVideo* a = AddClip<QMClipVideo>(project, "beach.mov", 5);
  QMClipSound* b = AddClip<QMClipSound>(project, "beach.mov", 6);
  QMClipBlank* c = AddClip<QMClipBlank>(project, "Blank");
  a->SetFilePath("/m/beach.mov");
  b->SetFilePath("/m/beach.mov");
  EXPECT_EQ(project.GetProjectClip(0), nullptr);
  EXPECT_EQ(project.GetProjectClip(c->handle), c);
  EXPECT_EQ(project.GetProjectClip(QMHandle::New()), nullptr);
  EXPECT_EQ(project.GetClip(b->handle), b);
  EXPECT_EQ(project.GetClipWithName("beach.mov", 6), b->handle);
  EXPECT_EQ(project.GetClipWithName("beach.mov", 0), a->handle);
  EXPECT_EQ(project.GetClipWithName("Beach.mov", 0), 0u);
  // The clip exists, but its own bin is 0, which does not match 9; zero stands for any bin in the
  // question alone.
  EXPECT_EQ(project.GetClipWithName("Blank", 9), 0u);
  QMHandleList same;
  project.GetProjectClipsWithFilePath(same, "/m/beach.mov");
  EXPECT_TRUE(same.DoesExist(a->handle));
  EXPECT_TRUE(same.DoesExist(b->handle));
  EXPECT_EQ(same.GetCount(), 2u);
  EXPECT_FALSE(project.IsEmpty());
  EXPECT_EQ(project.GetSequenceCount(), 0u);
}

TEST(ProjectLookups, SequencesAmongTheClips) {
  QMProject project;
  EXPECT_TRUE(project.IsEmpty());
  auto* s1 = new QMSequence;
  auto* s2 = new QMSequence;
  project.GetCurrentData()->clips.AddBottom(s1);
  AddClip<QMClipBlank>(project, "b");
  project.GetCurrentData()->clips.AddBottom(s2);
  EXPECT_EQ(project.GetSequenceCount(), 2u);
  QMHandleList handles;
  handles.AddHandle(99);
  project.GetSequenceHandles(handles);
  std::vector<uint32_t> order;
  for (const QMHandle& h : handles) order.push_back(h.handle);
  EXPECT_EQ(order, (std::vector<uint32_t>{99, s1->handle, s2->handle}));
  project.SelectFirstSequence();
  EXPECT_EQ(project.GetSelectedSequence(), s1->handle);
}

TEST(ProjectLookups, CopyFromTakesACopyOfTheCurrentSnapshotOnly) {
  QMProject source;
  QMClipVideo* video = AddClip<QMClipVideo>(source, "v");
  source.GetCurrentData()->bins.AddBottom(new QMFolder("Bin", 0));
  source.GetCurrentData()->selectedSequence = 8;
  source.GetCurrentData()->currentBin = 9;
  source.SetProjectFilePath("/p/x.qmj");
  source.SetProjectName("Source");

  QMProject copy;
  AddClip<QMClipBlank>(copy, "old");
  copy.PrepareUndo("One");
  copy.SetProjectName("Copy");
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetUndoRedoCount(), 2u);
  // The name stays the copy's own, while the folder, the selected sequence and the current bin
  // come from the source.
  EXPECT_STREQ(copy.GetProjectName(), "Copy");
  EXPECT_STREQ(copy.GetProjectFolder(), "/p");
  ASSERT_EQ(copy.GetCurrentData()->clips.GetCount(), 1u);
  // Clones keep their handles, so a selection stored as a handle means the same clip in the copy.
  EXPECT_EQ(copy.GetCurrentData()->clips.GetFirst()->handle, video->handle);
  EXPECT_NE(copy.GetCurrentData()->clips.GetFirst(), video);
  EXPECT_EQ(copy.GetCurrentData()->bins.GetCount(), 1u);
  EXPECT_EQ(copy.GetSelectedSequence(), 8u);
  EXPECT_EQ(copy.GetCurrentData()->currentBin, 9u);
  copy.Undo(1);
  // CopyFrom replaced the content of the current snapshot and added no step, so the snapshot
  // before it still holds the old clip.
  EXPECT_STREQ(copy.GetCurrentData()->clips.GetFirst()->GetName(), "old");
}

TEST(ProjectLookups, ClearProjectStartsAgainWithOneEmptySnapshot) {
  QMProject project;
  AddClip<QMClipBlank>(project, "a");
  project.PrepareUndo("x");
  project.PrepareUndo("y");
  project.ClearProject();
  EXPECT_EQ(project.GetUndoRedoCount(), 1u);
  EXPECT_EQ(project.GetCurrentIndex(), 0u);
  EXPECT_TRUE(project.GetCurrentData()->clips.IsEmpty());
  // Default bins are not made here, unlike in a project constructed with defaults.
  EXPECT_TRUE(project.GetCurrentData()->bins.IsEmpty());
}

}  // namespace

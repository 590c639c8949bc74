// The project's edits of its clips and sequences, and its bins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/media_file_release.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// Filled by RecordRelease, a plain function without state of its own; what it gathers outlives a
// test, so the test that reads it clears it first.
std::vector<std::string> released;
void RecordRelease(const char* path) { released.push_back(path); }

TEST(ProjectEdits, NewSequencesCountOnFromTheHighestNumber) {
  QMProject project;
  EXPECT_STREQ(project.AddSequence()->GetName(), "Sequence 1");
  project.GetSequence()->SetName("Sequence 7");
  // Both sequences are made as "Sequence 8" and then renamed. "edit" reads as the number 0 and -4
  // is clamped to 0, so 7 stays the highest number and the next name is "Sequence 8" again.
  project.AddSequence()->SetName("My edit");
  project.AddSequence()->SetName("Sequence -4");
  QMSequence* next = project.AddSequence();
  EXPECT_STREQ(next->GetName(), "Sequence 8");
  EXPECT_EQ(project.GetSelectedSequence(), next->handle);
  EXPECT_EQ(next->GetFolder(), project.GetDefaultBin(kQMClipSequence));
  EXPECT_NE(next->GetFolder(), 0u);
  // The number read is held at 2147483646, so adding one gives 2147483647 again: the name repeats,
  // but the int does not overflow.
  project.GetSequence()->SetName("Sequence 2147483647");
  EXPECT_STREQ(project.AddSequence()->GetName(), "Sequence 2147483647");
}

TEST(ProjectEdits, UniqueClipNames) {
  QMProject project;
  for (const char* taken : {"beach.mov", "beach (1).mov", "Title (2)", "clip (2).mov", "notes"}) {
    AddMedia<QMClipBlank>(project, 1000, taken);
  }
  // A number in brackets is counted on from only when the name has no extension and the number is
  // at least 1. "Title(2)" becomes stem "Title" and number 2, finds "Title (2)" taken and ends at
  // 3; "clip (2).mov" keeps its "(2)" in the stem and gets a new " (1)"; "Title (0)" stays whole.
  struct Case {
    const char* name;
    const char* unique;
    // True only when the search had to raise the number. "Show(4)" comes back respelled with a
    // space, yet counts as false because its first candidate was free.
    bool counted;
  } cases[] = {
      {"beach.mov", "beach (2).mov", true},      {"sunset.mov", "sunset.mov", false},
      {"Show(4)", "Show (4)", false},            {"Title (2)", "Title (3)", true},
      {"Title(2)", "Title (3)", true},
      {"clip (2).mov", "clip (2) (1).mov", true}, {"notes", "notes (1)", true},
      {"Title (0)", "Title (0)", false},          {"Title (x)", "Title (x)", false},
      {"/media/videos/beach.mov", "beach (2).mov", true},
  };
  // Room for the 259 bytes a candidate may have and the terminator.
  char unique[260];
  for (const Case& c : cases) {
    EXPECT_EQ(project.GetUniqueClipName(c.name, unique, 0), c.counted) << c.name;
    EXPECT_STREQ(unique, c.unique) << c.name;
  }
  // Only the bin's own clips count.
  uint32_t bin = project.AddFolder("Mine", 0);
  EXPECT_FALSE(project.GetUniqueClipName("beach.mov", unique, bin));
  EXPECT_STREQ(unique, "beach.mov");
}

TEST(ProjectEdits, ALongNameKeepsItsNumberWhenItIsCut) {
  QMProject project;
  std::string stem(300, 'a');
  char unique[260];
  project.GetUniqueClipName((stem + ".mov").c_str(), unique, 0);
  AddMedia<QMClipBlank>(project, 1000, unique);
  // The stem is cut to 255 bytes so that the 4 of ".mov" still fit; with " (1).mov" it is cut to
  // 251.
  EXPECT_EQ(std::string(unique).size(), 259u);
  EXPECT_TRUE(project.GetUniqueClipName((stem + ".mov").c_str(), unique, 0));
  EXPECT_EQ(std::string(unique).substr(std::string(unique).size() - 8), " (1).mov");
  AddMedia<QMClipBlank>(project, 1000, unique);
  // The plain name and the one with (1) are both taken by now. Were the number cut off instead of
  // the stem, each try would give the same name and the search would run out of tries.
  EXPECT_TRUE(project.GetUniqueClipName((stem + ".mov").c_str(), unique, 0));
  EXPECT_EQ(std::string(unique).substr(std::string(unique).size() - 8), " (2).mov");
}

TEST(ProjectEdits, DeletingClipsSequencesAndTheirPlacements) {
  QMSetMediaFileReleaser(RecordRelease);
  released.clear();
  QMProject project(true);
  QMSequence& first = *project.GetSequence();
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 5000);
  video.SetFilePath("/m/beach.mov");
  QMTrackClip& placed = Place(first, video, first.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // AddSequence selects what it adds, so the second sequence is the selected one from here on.
  QMSequence& second = *project.AddSequence();
  uint32_t placedHandle = placed.handle;

  // A track clip by handle: it goes from its sequence, nothing is released.
  EXPECT_TRUE(project.DeleteClip(placedHandle));
  EXPECT_EQ(first.GetTrackClip(placedHandle), nullptr);
  EXPECT_TRUE(released.empty());
  // The walk finds the handle neither in the list nor on a track, so nothing counts as deleted; 0
  // is refused before any walk.
  EXPECT_FALSE(project.DeleteClip(placedHandle));
  EXPECT_FALSE(project.DeleteClip(0));

  EXPECT_TRUE(project.DeleteClip(video.handle));
  // Exactly one entry: the path is handed over once, when the project clip goes, and not for the
  // placement removed earlier.
  EXPECT_EQ(released, (std::vector<std::string>{"/m/beach.mov"}));
  // The selected sequence goes: the first one left is selected, then none.
  EXPECT_EQ(project.GetSelectedSequence(), second.handle);
  // Read while the sequence exists: the number is still needed after DeleteProjectClip has
  // destroyed the object behind the reference.
  uint32_t firstHandle = first.handle;
  project.DeleteClip(second.handle);
  EXPECT_EQ(project.GetSelectedSequence(), firstHandle);
  // Unlike DeleteClip this does not look into the tracks, but it makes the same new selection,
  // which is 0 when no sequence is left.
  project.DeleteProjectClip(firstHandle);
  EXPECT_EQ(project.GetSelectedSequence(), 0u);
  EXPECT_EQ(project.GetSequenceCount(), 0u);
  // With no sequence a spare one stands in, never among the project's clips.
  QMSequence* spare = project.GetSequence();
  ASSERT_NE(spare, nullptr);
  // No sequence has this handle, so the look-up falls back on the same spare one.
  EXPECT_EQ(project.GetSequence(424242), spare);
  EXPECT_EQ(project.GetProjectClip(spare->handle), nullptr);
  QMSetMediaFileReleaser(nullptr);
}

TEST(ProjectEdits, ProcessingStatesFollowTheFileIntoEveryPlacement) {
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipSound& sound = AddMedia<QMClipSound>(project, 5000);
  sound.SetFilePath("/m/song.wav");
  QMClipSound& other = AddMedia<QMClipSound>(project, 5000);
  // Differs from the first path only in its capital S. Paths are compared byte for byte, so this
  // clip must keep its state.
  other.SetFilePath("/m/Song.wav");
  QMTrackClip& placed = Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  project.SetClipsState("/m/song.wav", 1);
  EXPECT_EQ(sound.GetProcessingState(), 1);
  // The placement is reached through its shownClip handle, which SetClipsState gathers from the
  // matching project clips before it walks the tracks.
  EXPECT_EQ(placed.GetProcessingState(), 1);
  EXPECT_EQ(other.GetProcessingState(), 0);
  EXPECT_TRUE(project.IsAnySoundTrackClipProcessing(sequence));
  project.SetClipsState("/m/song.wav", 0);
  EXPECT_FALSE(project.IsAnySoundTrackClipProcessing(sequence));
}

TEST(ProjectEdits, PositionsAreHeldWithinTheMedia) {
  QMProject project;
  struct Case {
    int in, out, full, wantIn, wantOut;
  } cases[] = {{0, 12000, 10000, 0, 10000}, {9000, 12000, 5000, 4999, 5000}, {3000, 3000, 10000, 2999, 3000},
               {100, 900, 1000, 100, 900}};
  // The out point is clamped first because the in point is then measured against it: with 9000,
  // 12000 and a length of 5000, out becomes 5000 and in 4999. An empty range of 3000 to 3000 opens
  // by moving in back to 2999.
  for (const Case& c : cases) {
    QMClipVideo clip;
    clip.GetEffectChain().speed = 2;  // in source time: the speed plays no part
    clip.SetSourceIn(c.in);
    clip.SetSourceOut(c.out);
    // At speed 2 half the length is set, 5000 for 10000, so that the maximum in source time comes
    // out as the full length.
    clip.SetDuration(c.full / 2);
    project.ClampClipPositions(clip);
    EXPECT_EQ(clip.GetIn(false), c.wantIn) << c.in;
    EXPECT_EQ(clip.GetOut(false), c.wantOut) << c.in;
  }
}

TEST(ProjectBins, DefaultBinsAndWhereClipsGo) {
  QMProject project(true);
  std::vector<int> types;
  for (const QMFolder& bin : project.GetCurrentData()->bins) {
    types.push_back(bin.type);
    EXPECT_EQ(bin.parent, 0u);
  }
  // The comparison covers the order of the bins in the list as well as their types.
  EXPECT_EQ(types, (std::vector<int>{2, 5, 3, 6}));
  uint32_t images = project.GetDefaultBin(kQMClipImage);
  uint32_t audio = project.GetDefaultBin(kQMClipSound);
  EXPECT_EQ(project.GetDefaultBin(kQMClipText), images);
  EXPECT_EQ(project.GetDefaultBin(kQMClipBlank), images);
  EXPECT_EQ(project.GetClipTypeForBin(audio), kQMClipSound);
  EXPECT_EQ(project.GetClipTypeForBin(0), 0);
  EXPECT_EQ(project.GetFolderWithName("audio FILES"), audio);
  EXPECT_EQ(project.CreateDefaultBin(kQMClipTrackClip), 0u);

  uint32_t sub = project.AddFolder("Takes", audio);
  EXPECT_TRUE(project.GetFolder(sub)->open);
  uint32_t odd = project.AddFolder("Odd", images);
  // A sub-bin follows the default bin it lies in: "Takes" under audio accepts a sound, while "Odd"
  // under images sends it to the audio bin but keeps a text. Handle 0 and an unknown handle give
  // the default bin of the type.
  struct Case {
    uint32_t bin;
    int type;
    uint32_t result;
  } cases[] = {{images, kQMClipSound, audio}, {sub, kQMClipSound, sub}, {0, kQMClipSound, audio},
               {odd, kQMClipSound, audio},    {odd, kQMClipText, odd},  {424242, kQMClipText, images}};
  for (const Case& c : cases) {
    // CorrectFolderToAddTo rewrites its argument, so it works on a copy and the case keeps its
    // input for the message.
    uint32_t bin = c.bin;
    project.CorrectFolderToAddTo(bin, c.type);
    EXPECT_EQ(bin, c.result) << c.bin;
  }
  // A new top-level bin becomes the current one; a sub-bin does not.
  uint32_t mine = project.AddFolder("Mine", 0);
  EXPECT_EQ(project.GetCurrentData()->currentBin, mine);
  project.AddFolder("Inner", mine);
  EXPECT_EQ(project.GetCurrentData()->currentBin, mine);

  uint32_t recordings = project.GetDefaultAudioRecordingBin();
  // The first call made the bin; the second must find that one rather than add another.
  EXPECT_EQ(project.GetDefaultAudioRecordingBin(), recordings);
  EXPECT_STREQ(project.GetFolder(recordings)->GetName(), "Audio Recordings");
  EXPECT_NE(project.GetDefaultVideoRecordingBin(), recordings);
  project.DeleteFolder(recordings);
  EXPECT_EQ(project.GetFolder(recordings), nullptr);
}

TEST(ProjectBins, AtMostSevenHundredFiftyBins) {
  QMProject project;
  // Stops one short of the limit, so that the default bin below takes the last place.
  for (uint32_t i = 0; i < QMFolder::kMaxPerSnapshot - 1; ++i) ASSERT_NE(project.AddFolder("b", 0), 0u);
  EXPECT_FALSE(project.IsFoldersLimitReached());
  EXPECT_NE(project.CreateDefaultBin(kQMClipVideo), 0u);
  EXPECT_TRUE(project.IsFoldersLimitReached());
  // Each way of adding reports the full list in its own manner, 0 or null, and the count at the
  // end shows that none of them added a bin.
  EXPECT_EQ(project.AddFolder("one too many", 0), 0u);
  EXPECT_EQ(project.GetCurrentData()->AddFolder(false), nullptr);
  EXPECT_EQ(project.GetDefaultAudioRecordingBin(), 0u);
  EXPECT_EQ(project.GetCurrentData()->bins.GetCount(), QMFolder::kMaxPerSnapshot);
}

TEST(ProjectBins, WhatABinHolds) {
  QMProject project;
  uint32_t bin = project.AddFolder("Holiday", 0);
  uint32_t sub = project.AddFolder("Day one", bin);
  EXPECT_TRUE(project.IsFolderEmpty(bin));
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 1000);
  QMClipSound& sound = AddMedia<QMClipSound>(project, 1000);
  video.SetFolder(bin);
  sound.SetFolder(bin);
  sound.LinkClip(&video);
  video.LinkClip(&sound);
  EXPECT_EQ(project.GetNumFolderItemsDisplayable(bin), 2u);  // the pair shows once, and the sub-bin
  EXPECT_FALSE(project.IsFolderEmpty(bin));
  EXPECT_TRUE(project.IsFolderEmpty(sub));
  AddMedia<QMClipImage>(project, 1000).SetFolder(sub);
  // With the pair moved out, only the image in the sub-bin can keep the outer bin from being
  // empty.
  video.SetFolder(0);
  sound.SetFolder(0);
  EXPECT_FALSE(project.IsFolderEmpty(bin));  // through its sub-bin
  QMHandleList items;
  project.GetFolderItems(bin, items);
  // Only what lies directly in the bin is listed: the sub-bin itself, not the image inside it.
  EXPECT_EQ(items.GetCount(), 1u);
  EXPECT_EQ(items.GetFirst()->handle, sub);
  // Bins that lie in each other (a damaged file) are still answered.
  project.GetFolder(bin)->parent = sub;
  // Any clip found would end the search early. Without clips it has to follow the two bins round
  // their loop and still come to an end.
  project.GetCurrentData()->clips.Clear();
  EXPECT_TRUE(project.IsFolderEmpty(bin));
}

}  // namespace

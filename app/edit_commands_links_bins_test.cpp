// The editing commands on the links between a timeline video and its sound, on finding a
// timeline clip's source, on moving clips and bins between bins, on new sequences and on
// the clip properties dialog, over a fake host.
#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/group.h"
#include "project/project_test_support.h"
#include "project/track.h"
#include "ui/move_to_bin_menu.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// Runs the editing commands without a window, on a fake host that records what they ask of it.
// Timeline sets up tracks with a linked video and sound, and BinsFixture sets up nested bins; each
// test changes one of them, calls a command and compares the project, the undo count and the
// host's records. Handles are kept across commands and objects are looked up again, since an undo
// step may replace them.
class Host : public qmtest::FakeHost {
public:
  void SelectInBins(uint32_t item) override { selected.push_back(item); }
  void FocusBins() override { ++binsFocus; }
  void RenameInBins(uint32_t item) override { renamed = item; }
  uint32_t GetRightClickedSequence() override { return rightClicked; }
  // An empty propertiesPath plays the cancelled dialog. Otherwise the path is written into the
  // clip, as a dialog would do, and true reports the acceptance.
  bool OpenClipProperties(uint32_t clip) override {
    opened.push_back(clip);
    if (propertiesPath.empty()) return false;
    if (auto* file = dynamic_cast<QMClipFile*>(project.GetClip(clip))) file->SetFilePath(propertiesPath.c_str());
    return true;
  }
  void BinsChangeApply() override { ++binsApplied; }
  void RebuildSequenceTabs() override { ++tabsRebuilt; }

  std::vector<uint32_t> selected, opened;
  uint32_t renamed = 0, rightClicked = 0;
  std::string propertiesPath;
  int binsFocus = 0, binsApplied = 0, tabsRebuilt = 0;
};

// Starts from exactly two video tracks and one audio track, whatever the new project came with.
struct Timeline {
  Timeline() {
    QMSequence& s = Sequence();
    s.tracks.Clear();
    v1 = s.AddTrack(kQMTrackVideo);
    v2 = s.AddTrack(kQMTrackVideo);
    a1 = s.AddTrack(kQMTrackAudio);
    // Links the clips in the project, not on the timeline; clips placed later must be linked on
    // their own.
    video.LinkClip(&sound);
    sound.LinkClip(&video);
    sound.SetFolder(host.project.GetDefaultBin(kQMClipSound));
  }
  QMSequence& Sequence() { return *host.project.GetSequence(); }
  QMTrackClip* Clip(uint32_t handle) { return Sequence().GetTrackClip(handle); }
  // The members are initialised in this order: commands, video and sound all need the host to
  // exist first.
  Host host;
  QMEditCommands commands{host};
  QMClipVideo& video = AddMedia<QMClipVideo>(host.project, 4000, "walk.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(host.project, 4000, "walk.mov");
  uint32_t v1 = 0, v2 = 0, a1 = 0;
};

TEST(RestoreLinkedAudio, TheSoundComesBackLinkedOnTheMatchingAudioTrack) {
  // The video sits on the second video track. Its sound goes to the second audio track if there is
  // one, otherwise to the only one.
  for (bool secondAudioTrack : {false, true}) {
    SCOPED_TRACE(secondAudioTrack);
    Timeline t;
    const uint32_t a2 = secondAudioTrack ? t.Sequence().AddTrack(kQMTrackAudio) : 0;
    QMTrackClip& placed = Place(t.Sequence(), t.video, t.v2, 1000, 500, 3500);
    placed.SetLinkedClip(0);
    // At double speed the 3000 of source between 500 and 3500 fill 1500 on the track, from 1000 to
    // 2500.
    placed.GetEffectChain().speed = 2.0;
    QMGroup* group = new QMGroup;
    group->AddClip(placed.handle);
    // The group holds the video alone, so finding the sound in it later shows that the command
    // added it.
    t.Sequence().groups.AddBottom(group);
    // Something under where the sound goes gives way.
    QMClipSound& music = AddMedia<QMClipSound>(t.host.project, 10000, "music.wav");
    // The music covers 0 to 10000, right across the place where the sound will land.
    Place(t.Sequence(), music, secondAudioTrack ? a2 : t.a1, 0);
    // Kept because the reference may not outlive the undo step that the command prepares.
    const uint32_t handle = placed.handle;
    const uint32_t steps = t.host.project.GetUndoRedoCount();

    t.commands.EvTrackClipRestoreLinkedAudio(handle);
    EXPECT_EQ(t.host.project.GetUndoRedoCount(), steps + 1);
    const QMTrackClip* video = t.Clip(handle);
    ASSERT_NE(video, nullptr);
    const QMTrackClip* restored = t.Clip(video->GetLinkedClip());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetLinkedClip(), handle);
    EXPECT_EQ(restored->shownClip, t.sound.handle);
    EXPECT_EQ(t.Sequence().GetTrackForClip(restored->handle), secondAudioTrack ? a2 : t.a1);
    EXPECT_EQ(restored->offset, 1000);
    EXPECT_EQ(restored->GetIn(false), 500);
    EXPECT_EQ(restored->GetOut(false), 3500);
    EXPECT_EQ(restored->GetEffectChain().speed, 2.0);
    EXPECT_TRUE(t.Sequence().GetGroupForTrackClip(handle)->ContainsClip(restored->handle));
    EXPECT_EQ(t.Sequence().GetMainSelection(), restored->handle);
    // Each entry reads start-end@in. The sound's source in of 500 shows as 250 at double speed,
    // and the music's second piece starts at 2500 of its own material, so it still plays in time.
    EXPECT_EQ(qmtest::Layout(*t.Sequence().GetTrack(secondAudioTrack ? a2 : t.a1)),
              "0-1000@0 1000-2500@250 2500-10000@2500");
  }
}

TEST(RestoreLinkedAudio, ASourceWithoutSoundGetsANewSoundClipInTheSoundBin) {
  Timeline t;
  // This video has no linked sound, which leads the command into making one. The trim and the half
  // speed are set so that copying them can be told from defaults.
  QMClipVideo& silent = AddMedia<QMClipVideo>(t.host.project, 6000, "Beach");
  silent.SetFilePath("/media/beach.mp4");
  silent.SetIn(1000);
  silent.GetEffectChain().speed = 0.5;
  const uint32_t placed = Place(t.Sequence(), silent, t.v1, 0).handle;
  // Counted after the video was placed, so the one extra clip can only be the new sound.
  const size_t clips = t.host.project.GetCurrentData()->clips.GetCount();
  t.commands.EvTrackClipRestoreLinkedAudio(placed);
  ASSERT_EQ(t.host.project.GetCurrentData()->clips.GetCount(), clips + 1);
  const QMTrackClip* restored = t.Clip(t.Clip(placed)->GetLinkedClip());
  ASSERT_NE(restored, nullptr);
  const auto* made = static_cast<const QMClipSound*>(t.host.project.GetProjectClip(restored->shownClip));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), kQMClipSound);
  EXPECT_STREQ(made->GetName(), "Beach");
  EXPECT_STREQ(made->GetFilePath(), "/media/beach.mp4");
  EXPECT_EQ(made->GetEffectChain().speed, 0.5);
  EXPECT_EQ(made->GetMaxDuration(false), silent.GetMaxDuration(false));
  EXPECT_EQ(made->GetIn(false), silent.GetIn(false));
  EXPECT_EQ(made->GetLinkedClip(), 0u) << "the new sound is no partner of the video";
  const uint32_t sounds = t.host.project.GetDefaultBin(kQMClipSound);
  EXPECT_EQ(made->GetFolder(), sounds);
  // The bins are switched to the one that received the sound.
  EXPECT_EQ(t.host.project.GetCurrentData()->currentBin, sounds);
}

TEST(RestoreLinkedAudio, MissingClipsOrTracksEndQuietlyKeepingTheStep) {
  Timeline t;
  const uint32_t steps = t.host.project.GetUndoRedoCount();
  // No clip has this handle. The step is prepared before the lookup, hence the count of one more.
  t.commands.EvTrackClipRestoreLinkedAudio(0xdead);
  EXPECT_EQ(t.host.project.GetUndoRedoCount(), steps + 1);
  QMTrackClip& placed = Place(t.Sequence(), t.video, t.v1, 0);
  // With the only audio track gone there is no place for the sound, although the video itself has
  // one linked.
  t.Sequence().DeleteTrack(t.a1);
  const size_t clips = t.host.project.GetCurrentData()->clips.GetCount();
  t.commands.EvTrackClipRestoreLinkedAudio(placed.handle);
  EXPECT_EQ(t.host.project.GetCurrentData()->clips.GetCount(), clips) << "no audio track, nothing made";
  EXPECT_TRUE(t.host.warnings.empty());
}

TEST(UnlinkAndFindSource, UnlinkingKeepsBothAndDeselectsThePartnerAndASoundLeadsToItsVideo) {
  Timeline t;
  QMTrackClip& picture = Place(t.Sequence(), t.video, t.v1, 0);
  QMTrackClip& heard = Place(t.Sequence(), t.sound, t.a1, 0);
  // LinkClip sets one side only, so the pair needs both calls.
  picture.LinkClip(&heard);
  heard.LinkClip(&picture);
  const uint32_t p = picture.handle, h = heard.handle;

  t.Sequence().SelectClip(p);
  t.Sequence().SelectClip(h);  // the main selection
  t.commands.EvGoToOriginalClip();
  ASSERT_EQ(t.host.selected.size(), 1u);
  EXPECT_EQ(t.host.selected[0], t.video.handle) << "a sound stands for the video it belongs to";
  EXPECT_EQ(t.host.binsFocus, 1);

  t.commands.EvSelectedTrackClipUnlink();
  EXPECT_EQ(t.Clip(p)->GetLinkedClip(), 0u);
  EXPECT_EQ(t.Clip(h)->GetLinkedClip(), 0u);
  // The sound was selected last and is the main clip, so it stays selected and the video is the
  // partner let go.
  EXPECT_TRUE(t.Sequence().IsClipSelected(h));
  EXPECT_FALSE(t.Sequence().IsClipSelected(p));
  EXPECT_EQ(qmtest::Layout(*t.Sequence().GetTrack(t.v1)), "0-4000@0");
  EXPECT_EQ(qmtest::Layout(*t.Sequence().GetTrack(t.a1)), "0-4000@0");
  // Nothing linked any more: the step stays, nothing else happens.
  const uint32_t steps = t.host.project.GetUndoRedoCount();
  t.commands.EvSelectedTrackClipUnlink();
  EXPECT_EQ(t.host.project.GetUndoRedoCount(), steps + 1);
}

// Any is a top bin holding Dragged, and Inner lies inside the video bin. Dropping Dragged on Inner
// would thus nest too deep.
struct BinsFixture {
  BinsFixture() {
    videos = p.GetDefaultBin(kQMClipVideo);
    sounds = p.GetDefaultBin(kQMClipSound);
    any = p.AddFolder("Any", 0);
    inner = p.AddFolder("Inner", videos);
    // Inner gets its type by hand so that it takes videos, as the bin around it does.
    p.GetFolder(inner)->type = kQMClipVideo;
    dragged = p.AddFolder("Dragged", any);
  }
  QMClip& Add(int type, const char* name, uint32_t bin) {
    // The casts give the branches one common type, which the conditional operator needs. A type
    // that is neither video nor sound gives an image.
    QMClip& clip = type == kQMClipVideo   ? static_cast<QMClip&>(AddMedia<QMClipVideo>(p, 1000, name))
                   : type == kQMClipSound ? static_cast<QMClip&>(AddMedia<QMClipSound>(p, 1000, name))
                                          : static_cast<QMClip&>(AddMedia<QMClipImage>(p, 1000, name));
    clip.SetFolder(bin);
    return clip;
  }
  Host host;
  QMProject& p = host.project;
  QMEditCommands commands{host};
  uint32_t videos = 0, sounds = 0, any = 0, inner = 0, dragged = 0;
};

// Declining changes nothing and adds no step. Accepting moves the clip into Inner and removes the
// emptied folder.
TEST(MoveToBin, AFolderDroppedOnAFolderInsideABinAsksAndMoveGivesItsClips) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    BinsFixture b;
    QMClip& clip = b.Add(kQMClipVideo, "a", b.dragged);
    b.host.binsSelection = {b.dragged};
    b.host.answer = answer;
    const uint32_t steps = b.p.GetUndoRedoCount();
    bool moved = false;
    b.commands.MoveToFolder(intptr_t(b.inner), reinterpret_cast<intptr_t>(&moved));
    ASSERT_EQ(b.host.questions.size(), 1u);
    EXPECT_EQ(b.host.questions[0], "Move Clips: Folders can not have sub-folders. Do you want to move the clips "
                                   "inside of the folder that you are dragging into the other folder instead?");
    EXPECT_EQ(moved, answer);
    EXPECT_EQ(b.p.GetUndoRedoCount(), steps + (answer ? 1 : 0));
    EXPECT_EQ(b.p.GetClip(clip.handle)->GetFolder(), answer ? b.inner : b.dragged);
    EXPECT_EQ(b.p.GetFolder(b.dragged) == nullptr, answer);
  }
}

TEST(MoveToBin, OtherKindsAndNameClashesAreToldAfterTheRestMoved) {
  BinsFixture b;
  QMClip& video = b.Add(kQMClipVideo, "walk", b.any);
  QMClip& sound = b.Add(kQMClipSound, "walk", b.any);
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  QMClip& image = b.Add(kQMClipImage, "still", b.any);
  // Taken before the move, because the clips are looked up again by handle afterwards.
  const uint32_t videoHandle = video.handle, soundHandle = sound.handle, imageHandle = image.handle;
  // The sound is left out of the selection on purpose: it has to follow its video without being
  // chosen.
  b.host.binsSelection = {videoHandle, imageHandle};
  b.commands.MoveToFolder(b.videos, nullptr);
  EXPECT_TRUE(b.host.questions.empty());
  ASSERT_EQ(b.host.warnings.size(), 1u);
  EXPECT_EQ(b.host.warnings[0], "Couldn't Move Items: One or more of the clips that you tried to move couldn't be "
                                "moved because the destination bin is not of the right type to hold this clip.");
  EXPECT_EQ(b.p.GetClip(videoHandle)->GetFolder(), b.videos);
  EXPECT_EQ(b.p.GetClip(soundHandle)->GetFolder(), b.sounds) << "the video's sound goes with the sounds";
  // The image is refused and stays where it was, while the video in the same selection went
  // through.
  EXPECT_EQ(b.p.GetClip(imageHandle)->GetFolder(), b.any);
  EXPECT_EQ(b.host.binsApplied, 1);

  // The name differs from "Dragged" only in its case, so the clash shows that case is ignored.
  b.p.AddFolder("dragged", b.videos);
  b.host.warnings.clear();
  b.host.binsSelection = {b.dragged};
  b.commands.MoveToFolder(b.videos, nullptr);
  ASSERT_EQ(b.host.warnings.size(), 1u);
  EXPECT_EQ(b.host.warnings[0], "Couldn't Move Folder: One or more of the folders that you tried to move couldn't be "
                                "moved because there is a folder with the same name in the destination bin.");
}

TEST(MoveToBin, TheMenuNumberNamesTheTargetAndOthersDoNothing) {
  BinsFixture b;
  QMClip& clip = b.Add(kQMClipVideo, "a", b.any);
  const uint32_t handle = clip.handle;
  b.host.binsSelection = {handle};
  LMap<unsigned, unsigned> map;
  QMHandleList items;
  items.AddHandle(handle);
  QMGetMoveToBinMap(map, b.p, items);
  int command = 0;
  // Finds the number the menu would give Inner for this selection, instead of fixing one in the
  // test.
  for (unsigned id = kQMMoveToBinFirstId; id < kQMMoveToBinEndId && command == 0; ++id)
    if (map.GetValue(id, 0u) == b.inner) command = int(id);
  ASSERT_NE(command, 0);
  const uint32_t steps = b.p.GetUndoRedoCount();
  // These numbers either lie outside the range or have no bin in the map; both end before an undo
  // step is prepared.
  for (int outside : {11999, 12751, int(kQMMoveToBinEndId) - 1}) b.commands.CmMoveToFolder(outside);
  EXPECT_EQ(b.p.GetUndoRedoCount(), steps) << "no bin has those numbers";
  b.commands.CmMoveToFolder(command);
  EXPECT_EQ(b.p.GetClip(handle)->GetFolder(), b.inner);
  b.host.binsSelection.clear();
  b.commands.CmMoveToFolder(command);
  // The one step comes from the valid move above; the call with an empty selection adds none.
  EXPECT_EQ(b.p.GetUndoRedoCount(), steps + 1) << "nothing selected, nothing done";
}

TEST(NewSequence, EachIsNumberedOnWithItsFirstTracksOpenAndItsTabCanBeRenamed) {
  BinsFixture b;
  // Two rounds show that the number goes on from one new sequence to the next.
  for (const char* expected : {"Sequence 2", "Sequence 3"}) {
    b.commands.CmAddNewSequence();
    const QMSequence* s = b.p.GetSequence();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetName(), expected);
    EXPECT_EQ(s->GetFolder(), b.p.GetDefaultBin(kQMClipSequence));
    for (int type : {kQMTrackVideo, kQMTrackAudio}) {
      // The const_cast is there because GetTrackAtIndex is not a const method, while s points to
      // const.
      const QMTrack* track = s->GetTrack(const_cast<QMSequence*>(s)->GetTrackAtIndex(0, type, false));
      ASSERT_NE(track, nullptr);
      // Each track keeps a collapsed flag for each tab, so the flag of the current tab is the one
      // to look at.
      EXPECT_FALSE(track->collapsed[track->GetCurrentTab()]) << type;
    }
  }
  EXPECT_EQ(b.host.tabsRebuilt, 2);
  b.commands.EvRightClickRenameSequence();
  // The host answers 0 until a tab is right-clicked, and the command then renames nothing.
  EXPECT_EQ(b.host.renamed, 0u) << "no tab right-clicked";
  b.host.rightClicked = b.p.GetSelectedSequence();
  b.commands.EvRightClickRenameSequence();
  EXPECT_EQ(b.host.renamed, b.p.GetSelectedSequence());
}

TEST(ClipProperties, TheBinsOrTimelineSelectionIsOpenedAndAChangedPathIsAFileChange) {
  BinsFixture b;
  QMClip& clip = b.Add(kQMClipVideo, "a", b.videos);
  static_cast<QMClipFile&>(clip).SetFilePath("/media/a.mp4");
  const uint32_t handle = clip.handle;
  b.commands.CmClipProperties();
  EXPECT_TRUE(b.host.opened.empty()) << "nothing selected";
  b.host.binsSelection = {handle};
  b.commands.CmClipProperties();
  ASSERT_EQ(b.host.opened.size(), 1u);
  EXPECT_EQ(b.host.opened[0], handle);
  // propertiesPath is still empty here, so the fake dialog reports a cancel.
  EXPECT_TRUE(b.host.selected.empty()) << "cancelled: nothing more";
  // The dialog chose another file: the path goes back and the change runs as a file change,
  // which here has no engine to probe it.
  b.host.propertiesPath = "/media/b.mp4";
  b.commands.EvClipProperties(handle);
  // The dialog wrote b.mp4 into the clip, so finding a.mp4 shows that the command put the old path
  // back.
  EXPECT_STREQ(static_cast<const QMClipFile*>(b.p.GetClip(handle))->GetFilePath(), "/media/a.mp4");
  // Only the accepted dialog leads to a selection in the bins; the cancelled one before it added
  // nothing.
  ASSERT_EQ(b.host.selected.size(), 1u);
  EXPECT_EQ(b.host.selected[0], handle);
}

}  // namespace

/*
 * Checks the choice of an audio track by video index and the moves of clips and bins through real
 * projects instead of mocks. The first test builds a bare track list; the others start from Bins,
 * a small tree of bins, and call QMMoveItemsToBin with handles from it. Each move is judged twice,
 * by the flags of the result and by the bin or parent the items have afterwards, since one call
 * can move some items and refuse others.
 */
#include "project/bin_move.h"

#include <gtest/gtest.h>

#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_text.h"
#include "project/clip_video.h"
#include "project/folder.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track.h"

namespace {

using qmtest::AddMedia;

TEST(RestoredSoundTrack, TheSameIndexAmongAudioTracksElseTheNearestLower) {
  QMProject project(true);
  QMSequence& s = *project.GetSequence();
  // Starts from no tracks, so the indexes below count just the tracks added here.
  s.tracks.Clear();
  const uint32_t v1 = s.AddTrack(kQMTrackVideo), v2 = s.AddTrack(kQMTrackVideo), v3 = s.AddTrack(kQMTrackVideo);
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, v2), 0u) << "no audio track";
  const uint32_t a1 = s.AddTrack(kQMTrackAudio);
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, v2), a1);
  const uint32_t a2 = s.AddTrack(kQMTrackAudio);
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, v1), a1);
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, v2), a2);
  // v3 has index 2 and the audio tracks end at index 1, so the nearest lower one, a2, is taken.
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, v3), a2);
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, a1), 0u) << "not a video track";
  EXPECT_EQ(QMAudioTrackForRestoredSound(s, 0xdead), 0u);
}

// The tree is rebuilt for each test: Videos, Sounds, Images and Any at the top, Inner inside
// Videos and Other inside Any. That gives targets on both levels and a bin, Other, that can be
// moved across.
struct Bins {
  Bins() {
    project.GetCurrentData()->bins.Clear();
    videos = project.CreateDefaultBin(kQMClipVideo);
    sounds = project.CreateDefaultBin(kQMClipSound);
    images = project.CreateDefaultBin(kQMClipImage);
    any = project.AddFolder("Any", 0);
    inner = project.AddFolder("Inner", videos);
    // The kind is set by hand, so the refusal of an image by Inner does not hang on what AddFolder
    // gives a new bin.
    project.GetFolder(inner)->type = kQMClipVideo;
    other = project.AddFolder("Other", any);
  }
  template <class Kind>
  QMClip& Add(const char* name, uint32_t bin) {
    QMClip& clip = AddMedia<Kind>(project, 1000, name);
    clip.SetFolder(bin);
    return clip;
  }
  QMHandleList List(std::initializer_list<uint32_t> handles) {
    QMHandleList list;
    for (uint32_t h : handles) list.AddBottom(new QMHandle(h));
    return list;
  }
  QMProject project{true};
  uint32_t videos = 0, sounds = 0, images = 0, any = 0, inner = 0, other = 0;
};

TEST(BinMove, ClipsMoveWithUniqueNamesAVideosSoundGoesToTheSoundsAndOtherKindsStay) {
  Bins b;
  QMClip& video = b.Add<QMClipVideo>("walk", b.any);
  QMClip& sound = b.Add<QMClipSound>("walk", b.any);
  // The link is stored on each side separately, so both calls are needed to make a pair.
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  // Holds the name "walk" in the target already, which forces the moved video to become "walk
  // (1)".
  b.Add<QMClipVideo>("walk", b.inner);
  QMClip& image = b.Add<QMClipImage>("still", b.any);
  QMClip& text = *new QMClipText;
  text.SetFolder(b.any);
  b.project.AddClip(&text);
  QMClip& there = b.Add<QMClipVideo>("there", b.inner);

  // Four cases in one call: a video that fits, an image of the wrong kind, a clip already there
  // and an unknown handle. The refusal must not stop the video.
  const QMBinMoveResult r =
      QMMoveItemsToBin(b.project, b.List({video.handle, image.handle, there.handle, 0xdead}), b.inner);
  EXPECT_TRUE(r.moved);
  EXPECT_TRUE(r.typeFailure) << "an image into a video bin";
  EXPECT_EQ(video.GetFolder(), b.inner);
  EXPECT_STREQ(video.GetName(), "walk (1)");
  // The sound was not in the list; it left Any because its video moved.
  EXPECT_EQ(sound.GetFolder(), b.sounds);
  EXPECT_EQ(image.GetFolder(), b.any);

  const QMBinMoveResult images = QMMoveItemsToBin(b.project, b.List({image.handle, text.handle}), b.images);
  EXPECT_FALSE(images.typeFailure) << "text clips go with images";
  EXPECT_EQ(text.GetFolder(), b.images);
  EXPECT_FALSE(QMMoveItemsToBin(b.project, b.List({image.handle}), b.images).moved) << "already there";
}

TEST(BinMove, ABinDroppedOnABinInsideABinGivesItsClipsAndGoes) {
  Bins b;
  QMClip& a = b.Add<QMClipVideo>("a", b.other);
  QMClip& inside = b.Add<QMClipVideo>("b", b.other);
  EXPECT_TRUE(QMBinMoveTakesFolderContents(b.project, b.List({b.other}), b.inner));
  EXPECT_FALSE(QMBinMoveTakesFolderContents(b.project, b.List({a.handle}), b.inner)) << "clips alone";
  EXPECT_FALSE(QMBinMoveTakesFolderContents(b.project, b.List({b.other}), b.videos)) << "a top-level bin";

  // The clip inside the listed bin moves with it, not on its own.
  const QMBinMoveResult r = QMMoveItemsToBin(b.project, b.List({b.other, inside.handle}), b.inner);
  EXPECT_TRUE(r.moved);
  // The handle finds no bin any more, while the clips live on in Inner.
  EXPECT_EQ(b.project.GetFolder(b.other), nullptr);
  EXPECT_EQ(a.GetFolder(), b.inner);
  EXPECT_EQ(inside.GetFolder(), b.inner);
}

TEST(BinMove, ABinOntoATopLevelBinBecomesItsChildUnlessANameOrAKindStandsInTheWay) {
  Bins b;
  // With a video inside, Other fits the kind of the target, so its name is what keeps it out.
  b.Add<QMClipVideo>("v", b.other);
  const uint32_t image = b.project.AddFolder("Pictures", b.any);
  b.Add<QMClipImage>("i", image);
  const uint32_t clash = b.project.AddFolder("other", b.videos);
  (void)clash;

  // Each bin meets one obstacle: Other the name, Pictures the kind. Both flags must come out of
  // the same call.
  QMBinMoveResult r = QMMoveItemsToBin(b.project, b.List({b.other, image}), b.videos);
  EXPECT_FALSE(r.moved);
  EXPECT_TRUE(r.typeFailure) << "pictures in a video bin";
  EXPECT_TRUE(r.nameFailure) << "a bin of that name, letter case aside";
  EXPECT_EQ(b.project.GetFolder(b.other)->parent, b.any);

  r = QMMoveItemsToBin(b.project, b.List({image}), b.images);
  EXPECT_TRUE(r.moved);
  EXPECT_EQ(b.project.GetFolder(image)->parent, b.images);
  EXPECT_TRUE(b.project.GetFolder(image)->open);
  // A bin that holds bins stays: bins nest one level only.
  EXPECT_FALSE(QMMoveItemsToBin(b.project, b.List({b.any}), b.images).moved);
  // Any still holds Other after Pictures has left, so it counts as a bin that holds bins.
  EXPECT_EQ(b.project.GetFolder(b.any)->parent, 0u);
}

}  // namespace

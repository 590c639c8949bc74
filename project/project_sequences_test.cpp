// The document's look-ups that reach into its sequences' tracks.
#include <gtest/gtest.h>

#include <initializer_list>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_blank.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

// Outer shows the video and, on a second picture track, inner, which in turn shows innermost; the
// sound lies on outer's locked audio track. Several tests compare pointers, which lead to the
// current objects until PrepareUndo makes clones current. The fixture itself deletes none of the
// clips it adds to the project.
class ProjectSequences : public testing::Test {
protected:
  ProjectSequences() {
    for (QMClip* clip : std::initializer_list<QMClip*>{video, sound, outer, inner, innermost}) project.AddClip(clip);
    video->LinkClip(sound);
    audioTrack = outer->GetTrackAtIndex(0, kQMTrackAudio, false);
    pictureTrack = outer->GetTrackAtIndex(0, kQMTrackVideo, false);
    onPicture = outer->GetTrackClip(outer->AddClipToTrack(*video, pictureTrack, 0));
    onAudio = outer->GetTrackClip(outer->AddClipToTrack(*sound, audioTrack, 0));
    LPtr<QMTransitionBase> fade = QMTransitionCreate(1);
    transition = fade->handle;
    outer->GetTrack(pictureTrack)->SetTransition(onPicture->handle, fade);
    outer->GetTrack(audioTrack)->locked = true;
    // A track of its own, since the video already starts at 0 on the first picture track.
    outer->AddClipToTrack(*inner, outer->AddTrack(kQMTrackVideo), 0);
    innerTrack = inner->GetTrackAtIndex(0, kQMTrackVideo, false);
    inner->AddClipToTrack(*innermost, innerTrack, 0);
  }

  QMProject project;
  QMClipVideo* video = new QMClipVideo;
  QMClipSound* sound = new QMClipSound;
  QMSequence* outer = new QMSequence;
  QMSequence* inner = new QMSequence;
  QMSequence* innermost = new QMSequence;
  uint32_t audioTrack = 0, pictureTrack = 0, innerTrack = 0;
  QMTrackClip* onPicture = nullptr;
  QMTrackClip* onAudio = nullptr;
  uint32_t transition = 0;
};

TEST_F(ProjectSequences, TrackClipsTracksAndTransitionsByHandle) {
  EXPECT_EQ(project.GetClip(onPicture->handle), onPicture);
  EXPECT_EQ(project.GetTrackClip(onAudio->handle), onAudio);
  EXPECT_EQ(project.GetTrackClip(video->handle), nullptr);
  EXPECT_EQ(project.GetTrackClip(0), nullptr);
  EXPECT_EQ(project.GetProjectClip(onPicture->handle), nullptr);
  EXPECT_NE(project.GetTrack(pictureTrack), nullptr);
  // A newly issued handle belongs to no object, so this is a miss by a handle other than zero.
  EXPECT_EQ(project.GetTrack(QMHandle::New()), nullptr);
  EXPECT_EQ(project.GetSequenceForTrack(pictureTrack), outer);
  EXPECT_EQ(project.GetSequenceForTrack(innerTrack), inner);
  EXPECT_NE(project.GetTransition(transition), nullptr);
  EXPECT_EQ(project.GetTransition(transition + 1000), nullptr);
  EXPECT_EQ(project.GetTransition(0), nullptr);
}

TEST_F(ProjectSequences, TheSequenceAndTrackOfATrackClip) {
  EXPECT_EQ(project.GetSequenceForTrackClip(*onPicture), outer);
  EXPECT_EQ(project.GetSequenceForTrackClip(onPicture->handle), outer);
  EXPECT_EQ(project.GetSequenceForTrackClip(*video), nullptr);  // not a track clip
  EXPECT_EQ(project.GetTrackForTrackClip(*onPicture), project.GetTrack(pictureTrack));
  // The sound does lie on a track, but this object is the project clip, and the type test turns it
  // away.
  EXPECT_EQ(project.GetTrackForTrackClip(*sound), nullptr);
  EXPECT_TRUE(project.IsClipLocked(onAudio->handle));
  EXPECT_FALSE(project.IsClipLocked(onPicture->handle));
  EXPECT_FALSE(project.IsClipLocked(video->handle));
}

TEST_F(ProjectSequences, ClipsShownOnSequences) {
  EXPECT_TRUE(project.IsClipOnAnySequence(*video, false));
  // Not added to the project: the query needs no more than the clip's handle and its partner.
  QMClipBlank unused;
  EXPECT_FALSE(project.IsClipOnAnySequence(unused, false));
  // With the flag, a clip whose partner is a track clip counts.
  unused.SetLinkedClip(onAudio->handle);
  EXPECT_FALSE(project.IsClipOnAnySequence(unused, false));
  EXPECT_TRUE(project.IsClipOnAnySequence(unused, true));
  QMHandleList derived;
  project.GetDerivedClips(video->handle, derived);
  // The video is placed once. Its linked sound is placed too, but derives from another clip and
  // does not count.
  EXPECT_EQ(derived.GetCount(), 1u);
  EXPECT_TRUE(derived.DoesExist(onPicture->handle));
}

TEST_F(ProjectSequences, NestingIsFoundThroughPictureTracksOnly) {
  EXPECT_TRUE(project.IsSequenceNestedInSequence(inner->handle, outer->handle));
  EXPECT_TRUE(project.IsSequenceNestedInSequence(innermost->handle, outer->handle));
  EXPECT_FALSE(project.IsSequenceNestedInSequence(outer->handle, inner->handle));
  // The second handle names a video, which is no sequence, so the answer is false without a walk.
  EXPECT_FALSE(project.IsSequenceNestedInSequence(inner->handle, video->handle));
  // The sound clip lies on an audio track: it does not count.
  EXPECT_FALSE(project.IsSequenceNestedInSequence(sound->handle, outer->handle));
  // Sequences nested in each other (a damaged file) end the walk.
  innermost->AddClipToTrack(*inner, innermost->GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // The walk enters inner, then innermost, meets inner again without entering it a second time,
  // and so ends without finding the video.
  EXPECT_FALSE(project.IsSequenceNestedInSequence(video->handle, inner->handle));
  // Inner now reaches itself through innermost, and the match is tested before the list of entered
  // sequences.
  EXPECT_TRUE(project.IsSequenceNestedInSequence(inner->handle, inner->handle));
}

TEST_F(ProjectSequences, ProcessingOfSoundOnAudioTracks) {
  EXPECT_FALSE(project.IsAnySoundTrackClipProcessing(*outer));
  onPicture->SetProcessingState(1);
  // Processing on a picture track does not count; the answer turns true with the clip on the audio
  // track.
  EXPECT_FALSE(project.IsAnySoundTrackClipProcessing(*outer));
  onAudio->SetProcessingState(1);
  EXPECT_TRUE(project.IsAnySoundTrackClipProcessing(*outer));
}

TEST_F(ProjectSequences, UndoSnapshotsCloneSequencesWithTheirTracks) {
  uint32_t placed = onPicture->handle;
  project.PrepareUndo("Move");
  QMClip* clone = project.GetTrackClip(placed);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, onPicture);
  // Both pointers still lead into the older snapshot, which is kept for undo; their handles are
  // read there and looked up among the clones.
  EXPECT_TRUE(project.IsSequenceNestedInSequence(innermost->handle, outer->handle));
  EXPECT_TRUE(project.IsEmpty() == false);
  project.Undo(1);
  // Undo returns to the older snapshot itself, so the very same object is current again.
  EXPECT_EQ(project.GetTrackClip(placed), onPicture);
}

}  // namespace

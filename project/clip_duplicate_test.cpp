/*
 * Tests SaveClipAsNewClip on a linked video and sound pair, on a link that leads nowhere, and on a
 * whole sequence. The sequence test compares the clone with its source by looking up the clone's
 * handles in the source, where they must find nothing, and its inner references in the clone,
 * where they must find something.
 */
#include "project/clip_duplicate.h"

#include <gtest/gtest.h>

#include "llib/effects/transition_catalogue.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// The region 2000..5000 differs from the clips' own 0..10000, so the in and out checks can only
// pass if the region reached both the clone and its partner.
TEST(ClipDuplicate, AClipAndItsSoundAreClonedOverTheRegionWithNewHandlesLinkedToEachOther) {
  QMProject project(true);
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000, "v.mov");
  video.LinkClip(&sound);
  sound.LinkClip(&video);
  LPtr<QMClip> copy, linked;
  SaveClipAsNewClip(project, &video, copy, linked, 2000, 5000, 0, nullptr, nullptr);
  ASSERT_TRUE(copy && linked);
  EXPECT_NE(copy->handle, video.handle);
  EXPECT_NE(linked->handle, sound.handle);
  EXPECT_EQ(copy->GetLinkedClip(), linked->handle);
  EXPECT_EQ(linked->GetLinkedClip(), copy->handle);
  EXPECT_EQ(copy->GetIn(true), 2000);
  EXPECT_EQ(linked->GetOut(true), 5000);
  EXPECT_EQ(project.GetProjectClip(copy->handle), nullptr);  // not added

  // A partner that is gone gives nothing.
  sound.SetLinkedClip(0);
  // No clip has this handle, so the partner lookup fails before anything is cloned and both
  // pointers stay empty.
  video.SetLinkedClip(987654);
  LPtr<QMClip> none, noneLinked;
  SaveClipAsNewClip(project, &video, none, noneLinked, 0, 1000, 0, nullptr, nullptr);
  EXPECT_FALSE(none);
  EXPECT_FALSE(noneLinked);
}

// The source holds a linked pair across two tracks and a transition between two adjoining clips,
// so that links, clip handles and transition ends all have something to redirect.
TEST(ClipDuplicate, ACopiedSequenceSharesNoHandleWithItsSource) {
  QMProject project(true);
  QMClipVideo& video = AddMedia<QMClipVideo>(project, 10000, "v.mov");
  QMClipSound& sound = AddMedia<QMClipSound>(project, 10000, "s.wav");
  QMSequence& source = *project.GetSequence();
  uint32_t v = source.GetTrackAtIndex(0, kQMTrackVideo, true);
  uint32_t a = source.GetTrackAtIndex(0, kQMTrackAudio, true);
  QMTrackClip& first = Place(source, video, v, 0, 0, 1000);
  QMTrackClip& second = Place(source, video, v, 1000, 0, 1000);
  QMTrackClip& heard = Place(source, sound, a, 0, 0, 1000);
  first.LinkClip(&heard);
  heard.LinkClip(&first);
  LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
  source.GetTrack(v)->SetTransition(first.handle, transition);
  source.SelectClip(first.handle);
  LPtr<QMClip> copy, linked;
  SaveClipAsNewClip(project, &source, copy, linked, 0, 2000, 0, nullptr, nullptr);
  ASSERT_TRUE(copy);
  auto& clone = static_cast<QMSequence&>(*copy);
  EXPECT_TRUE(clone.selection.IsEmpty());
  int clips = 0;
  for (const QMTrack& each : clone.tracks) {
    EXPECT_EQ(source.GetTrack(each.handle), nullptr);
    for (const QMTrackClip& clip : each.clips) {
      ++clips;
      EXPECT_EQ(source.GetTrackClip(clip.handle), nullptr);
      if (clip.GetLinkedClip()) {
        const QMTrackClip* partner = clone.GetTrackClip(clip.GetLinkedClip());
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->GetLinkedClip(), clip.handle);
      }
    }
    // The source's only transition is on track v. Both clips the cloned transition names must be
    // found in the cloned track, and the first must refer back to the transition by its new
    // handle.
    for (const QMTransitionBase& t : each.transitions) {
      EXPECT_NE(t.handle, source.GetTrack(v)->transitions.GetFirst()->handle);
      const QMTrackClip* a1 = each.GetClip(t.hclipa);
      ASSERT_NE(a1, nullptr);
      EXPECT_EQ(a1->transition, t.handle);
      EXPECT_NE(each.GetClip(t.hclipb), nullptr);
    }
  }
  // The clips first, second and heard; without this count the checks in the loops would also pass
  // on an empty clone.
  EXPECT_EQ(clips, 3);
  EXPECT_NE(second.handle, 0u);
}

}  // namespace

#include "project/sequence_presence.h"

#include <gtest/gtest.h>

#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

using qmtest::AddMedia;
using qmtest::Place;

// The one walk answers what the walk a clip answers, on every sequence of the project: a
// clip shown on the first or on a second sequence, one shown nowhere, one whose linked
// handle is a placed clip's, with and without the link asked about.
TEST(SequencePresence, AnswersAsTheWalkForEachClipDoes) {
  QMProject project(true);
  QMSequence& first = *project.GetSequence();
  QMSequence& second = *project.AddSequence();
  QMClipVideo& onFirst = AddMedia<QMClipVideo>(project, 4000, "first");
  QMClipVideo& onSecond = AddMedia<QMClipVideo>(project, 4000, "second");
  QMClipSound& nowhere = AddMedia<QMClipSound>(project, 4000, "nowhere");
  QMClipSound& linkedToPlaced = AddMedia<QMClipSound>(project, 4000, "linked");
  Place(first, onFirst, first.GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  Place(second, onSecond, second.GetTrackAtIndex(0, kQMTrackVideo, true), 1000);
  QMTrackClip& placed = Place(first, onFirst, first.GetTrackAtIndex(1, kQMTrackVideo, true), 8000);
  linkedToPlaced.SetLinkedClip(placed.handle);
  nowhere.SetLinkedClip(onFirst.handle);  // a project clip's handle, never a placed one

  const QMSequencePresence presence(project);
  const QMClip* clips[] = {&onFirst, &onSecond, &nowhere, &linkedToPlaced, &first, &second};
  for (const QMClip* clip : clips) {
    for (bool linked : {false, true}) {
      SCOPED_TRACE(std::string(clip->GetName()) + (linked ? " with its link" : ""));
      EXPECT_EQ(presence.IsOnAnySequence(*clip, linked), project.IsClipOnAnySequence(*clip, linked));
    }
  }
  EXPECT_TRUE(presence.IsOnAnySequence(onSecond, false));
  EXPECT_FALSE(presence.IsOnAnySequence(nowhere, true));
  EXPECT_FALSE(presence.IsOnAnySequence(linkedToPlaced, false));
  EXPECT_TRUE(presence.IsOnAnySequence(linkedToPlaced, true));

  // Made before a placing, it answers for the project as it was.
  Place(second, nowhere, second.GetTrackAtIndex(0, kQMTrackAudio, true), 0);
  EXPECT_FALSE(presence.IsOnAnySequence(nowhere, false));
  EXPECT_TRUE(QMSequencePresence(project).IsOnAnySequence(nowhere, false));
}

}  // namespace

/*
 * Checks the type lists, the picks and the sizes against a small fixture project that each test
 * builds afresh and then extends. The first test nests a sequence that also shows itself and a
 * missing clip, then picks from the lists it got. The second counts sizes and reports them to the
 * usage counters, reading the maxima back by key.
 */
#include "app/sequence_survey.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/selection_test_project.h"
#include "llib/sys/product_usage_counters.h"

namespace {

// Copied into a std::vector so that gtest can compare whole lists and print them on failure.
std::vector<int> Of(const QMVector<int>& list) {
  std::vector<int> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
  return out;
}

// Video track then audio track of the current sequence; the nested sequence after its track clip.
TEST(SequenceSurvey, ObjectTypesDepthFirstSkippingMissingClipsAndSelfNesting) {
  qmtest::SelectionTestProject f;
  f.onVideo->GetEffectChain().effects.AddBottom(new LEffectItem(7));
  f.AddTransition(*f.sequence, *f.onVideo, 2);
  // Placed at 20000, after the clip with effect 7, so effect 9 must come second.
  const uint32_t laterVideo = f.sequence->AddClipToTrack(*f.nested, f.videoTrack, 20000);
  f.sequence->GetTrackClip(laterVideo)->GetEffectChain().effects.AddBottom(new LEffectItem(9));
  // The nested sequence shows itself, and a clip that has gone.
  QMTrackClip* self = f.nested->GetTrackClip(f.nested->AddClipToTrack(*f.nested, f.nestedTrack, 20000));
  QMTrackClip* gone = f.nested->GetTrackClip(f.nested->AddClipToTrack(*f.video, f.nestedTrack, 40000));
  // A handle no clip is expected to have, so the lookup fails and this track clip must leave no
  // type behind.
  gone->shownClip = 987654321u;
  // Effect 11 sits on the self-showing track clip: it must be listed once, although the sequence
  // is not entered again.
  self->GetEffectChain().effects.AddBottom(new LEffectItem(11));

  QMVector<int> effects, transitions, clipTypes;
  QMGetObjectTypes(f.project, *f.sequence, effects, transitions, clipTypes);
  std::vector<int> expectedClips;
  std::vector<uint32_t> trackOrder;
  for (const QMTrack& track : f.sequence->tracks) trackOrder.push_back(track.handle);
  // The default sequence lists its audio track first.
  for (uint32_t track : trackOrder) {
    if (track == f.audioTrack) expectedClips.insert(expectedClips.end(), {kQMClipSound});
    if (track == f.videoTrack)
      expectedClips.insert(expectedClips.end(),
                           {kQMClipVideo, kQMClipSequence, kQMClipImage, kQMClipSequence});
  }
  // On the video track, the nested sequence is followed by its own image and then by the clip
  // showing itself.
  EXPECT_EQ(Of(clipTypes), expectedClips);
  EXPECT_EQ(Of(effects), (std::vector<int>{7, 9, 11}));
  EXPECT_EQ(Of(transitions), std::vector<int>{2});

  int effect = -1, transition = -1, clipType = -1;
  // With three effects 4 % 3 picks index 1, with one transition 0 % 1 picks index 0, and with five
  // clip types 3 % 5 picks index 3.
  const unsigned numbers[3] = {4, 0, 3};
  QMPickObjectTypes(effects, transitions, clipTypes, numbers, effect, transition, clipType);
  EXPECT_EQ(effect, 9);
  EXPECT_EQ(transition, 2);
  EXPECT_EQ(clipType, expectedClips[3]);
  QMVector<int> none;
  QMPickObjectTypes(none, none, none, numbers, effect, transition, clipType);
  EXPECT_EQ(effect + transition + clipType, 0);
}

TEST(SequenceSurvey, SizesCountTracksClipsAndTransitions) {
  qmtest::SelectionTestProject f;
  f.AddTransition(*f.sequence, *f.onVideo, 2);
  // The added track stays empty, so it raises the video track count but not the clip count.
  f.sequence->AddTrack(kQMTrackVideo);
  f.sequence->UpdateDuration(false);
  const QMSequenceSizes sizes = QMGetSequenceSizes(*f.sequence);
  EXPECT_EQ(sizes.videoTracks, 2);
  EXPECT_EQ(sizes.soundTracks, 1);
  EXPECT_EQ(sizes.trackClips, 2);
  EXPECT_EQ(sizes.transitions, 1);
  EXPECT_EQ(sizes.duration, 10000);
  QMReportSequenceSizes(sizes);
  EXPECT_EQ(QMAppUsageGetMax("vtkc", 0), 2);
  EXPECT_EQ(QMAppUsageGetMax("seqd", 0), 10000);
  // Running maxima: a smaller sequence leaves them.
  QMReportSequenceSizes(QMSequenceSizes{});
  EXPECT_EQ(QMAppUsageGetMax("vtkc", 0), 2);
}

}  // namespace

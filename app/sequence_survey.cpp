/*
 * Walks the tracks and clips of a sequence, either to list the types in use, nested sequences
 * included, or to count its own tracks, clips and transitions. The type lists can then go to the
 * picker, and the sizes to the usage counters. Nothing is kept between calls.
 */
#include "app/sequence_survey.h"

#include <vector>

#include "llib/sys/product_usage_counters.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// path holds the handles of the sequences being walked, outermost first. Types are appended, so
// the lists keep what they already held.
void Survey(const QMProject& project, const QMSequence& sequence, std::vector<uint32_t>& path,
            QMVector<int>& effects, QMVector<int>& transitions, QMVector<int>& clipTypes) {
  path.push_back(sequence.handle);
  for (const QMTrack& track : sequence.tracks) {
    for (const QMTrackClip& trackClip : track.clips) {
      const QMClip* clip = project.GetProjectClip(trackClip.shownClip);
      // A track clip whose clip is gone adds nothing, not even its own transition or effects.
      if (clip == nullptr) continue;
      clipTypes.Add(clip->GetType());
      if (trackClip.transition != 0)
        if (const QMTransitionBase* transition = track.GetTransition(trackClip.transition))
          transitions.Add(transition->GetType());
      for (const LEffectItem& effect : trackClip.GetEffectChain().effects) effects.Add(effect.GetType());
      if (clip->GetType() != kQMClipSequence) continue;
      bool onPath = false;
      // Only sequences still open block the descent: a sequence shown twice side by side is walked
      // twice, one showing itself is listed but not entered.
      for (uint32_t handle : path) onPath = onPath || handle == clip->handle;
      if (!onPath) Survey(project, static_cast<const QMSequence&>(*clip), path, effects, transitions, clipTypes);
    }
  }
  path.pop_back();
}

// Unsigned modulo keeps the index from going negative: 4 over three entries gives index 1. The
// empty list is caught first, since modulo zero is undefined.
int Pick(const QMVector<int>& list, unsigned random) {
  return list.GetCount() == 0 ? 0 : list[int(random % unsigned(list.GetCount()))];
}

}  // namespace

void QMGetObjectTypes(const QMProject& project, const QMSequence& sequence, QMVector<int>& effects,
                      QMVector<int>& transitions, QMVector<int>& clipTypes) {
  std::vector<uint32_t> path;
  Survey(project, sequence, path, effects, transitions, clipTypes);
}

void QMPickObjectTypes(const QMVector<int>& effects, const QMVector<int>& transitions,
                       const QMVector<int>& clipTypes, const unsigned random[3], int& effect, int& transition,
                       int& clipType) {
  effect = Pick(effects, random[0]);
  transition = Pick(transitions, random[1]);
  clipType = Pick(clipTypes, random[2]);
}

QMSequenceSizes QMGetSequenceSizes(const QMSequence& sequence) {
  QMSequenceSizes sizes;
  for (const QMTrack& track : sequence.tracks) {
    ++(track.type == kQMTrackVideo ? sizes.videoTracks : sizes.soundTracks);
    for (const QMTrackClip& clip : track.clips) {
      // Counted without looking the clip up, and nested sequences are not entered.
      ++sizes.trackClips;
      if (clip.transition != 0 && track.GetTransition(clip.transition) != nullptr) ++sizes.transitions;
    }
  }
  sizes.duration = sequence.GetMaxDuration(false);
  return sizes;
}

void QMReportSequenceSizes(const QMSequenceSizes& sizes) {
  QMAppUsageMaxSequenceDuration(sizes.duration);
  QMAppUsageMaxVideoTracks(sizes.videoTracks);
  QMAppUsageMaxSoundTracks(sizes.soundTracks);
  QMAppUsageMaxTrackClips(sizes.trackClips);
  QMAppUsageMaxTransitions(sizes.transitions);
}

// QMSequence: clip kind 6, a timeline of video and audio tracks that hold track clips and
// the transitions between them. Declared here is what the document asks of a sequence when
// it looks across all of them (objects by handle, the clips its tracks show, locks and the
// processing of its sound); the sequence's tracks, selection, groups, bookmarks, record
// and sources come with the sequence's own operations, which give these their bodies.
#pragma once

#include <cstdint>

#include "project/clip.h"
#include "project/handle_list.h"

class QMTrack;
class QMTrackClip;
class QMTransitionBase;

class QMSequence : public QMClip {
public:
  // The track clip with the handle on any track; null for 0 or none.
  virtual QMTrackClip* GetTrackClip(uint32_t handle) = 0;
  virtual const QMTrackClip* GetTrackClip(uint32_t handle) const = 0;
  // The track with the handle, or null.
  virtual QMTrack* GetTrack(uint32_t handle) = 0;
  virtual const QMTrack* GetTrack(uint32_t handle) const = 0;
  // The handle of the track that holds the track clip, 0 for none.
  virtual uint32_t GetTrackForClip(uint32_t handle) const = 0;
  // The track's locked flag; false for a handle that names no track.
  virtual bool IsTrackLocked(uint32_t track) const = 0;
  // The transition with the handle on any track that is not an audio track, or null.
  virtual QMTransitionBase* GetTransition(uint32_t handle) = 0;
  virtual const QMTransitionBase* GetTransition(uint32_t handle) const = 0;
  // Puts at the head of the list the handle of every track clip made from the project clip.
  virtual void GetDerivedClips(uint32_t clip, QMHandleList& list) const = 0;
  // Puts at the head of the list the project clip shown by every track clip that lies on
  // a track other than an audio track.
  virtual void GetClipsShownOnPictureTracks(QMHandleList& list) const = 0;
  // A clip on an audio track has a non-zero processing state.
  virtual bool IsAnySoundTrackClipProcessing() const = 0;

protected:
  QMSequence() : QMClip(kQMClipSequence) {}
  QMSequence(const QMSequence& other) = default;
};

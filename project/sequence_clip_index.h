// QMSequenceClipIndex: a sequence's track clips by handle, with the order of each track's
// list, for the passes that move many clips with their groups and partners. A look-up
// costs a hash instead of a walk of the sequence, and a track where one clip moved is put
// back into order by moving that clip alone, to where a stable sort by offset would put
// it, instead of by a sort of the whole track. It holds while its user tells it of every
// clip it moves (Moved), sorts (SortTrack) and removes (Forget); with a handle there twice
// it is not usable, and its users walk the sequence as before.
#pragma once

#include <cstdint>
#include <unordered_map>

class QMSequence;
class QMTrack;
class QMTrackClip;

class QMSequenceClipIndex {
public:
  explicit QMSequenceClipIndex(QMSequence& sequence);

  bool IsUsable() const { return usable_; }
  // The clip with the handle and its track, null when the sequence has none.
  QMTrackClip* Find(uint32_t handle) const;
  QMTrack* TrackOf(uint32_t handle) const;
  // The clip's offset changed.
  void Moved(QMTrackClip& clip);
  // The track in offset order exactly as QMTrack::SortClips leaves it.
  void SortTrack(QMTrack& track);
  // The clip is about to leave its track.
  void Forget(uint32_t handle);

private:
  struct Entry {
    QMTrackClip* clip;
    QMTrack* track;
    QMTrackClip* previous;
  };
  // What is known of a track's order: in order but for the displaced clip, when ordered.
  struct Order {
    bool ordered = false;
    QMTrackClip* displaced = nullptr;
  };
  void Read(QMTrack& track);
  QMTrackClip*& PreviousOf(QMTrackClip* clip);
  void Reposition(QMTrack& track, QMTrackClip& clip);

  std::unordered_map<uint32_t, Entry> clips_;
  std::unordered_map<const QMTrack*, Order> orders_;
  bool usable_ = true;
};

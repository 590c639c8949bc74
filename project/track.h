// QMTrack: one video (type 1) or audio (type 2) track of a sequence: its track clips in
// offset order, the transitions that join neighbouring clips (on video tracks), and its
// mixing and display settings. The track keeps its clips sorted but does not prevent
// overlaps; the edit operations resolve them.
#pragma once

#include <cstdint>

#include "llib/effects/clip_state.h"
#include "llib/effects/object_handle.h"
#include "llib/effects/serializable.h"
#include "llib/effects/transition.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/string_long.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_source.h"
#include "project/track_clip.h"

class QMClipSourceServices;
class QMProject;

enum QMTrackType : int32_t {
  kQMTrackVideo = 1,
  kQMTrackAudio = 2,
};

class QMTrack : public QMSerializable, public QMHandle {
public:
  // The view tabs whose header state a track keeps.
  static constexpr int kTabCount = 7;

  // A fresh handle, shown, not solo, not locked; the header collapsed in tab 2 for audio
  // and tab 3 for video tracks; volume 1.0, pan 0.
  explicit QMTrack(int trackType);
  // The same track with the same handle: copies of its clips and transitions.
  QMTrack(const QMTrack& other);
  QMTrack& operator=(const QMTrack&) = delete;
  ~QMTrack() override;

  // "h", "type", "name", "output", "solo", for audio tracks "volume" and "pan" in
  // hundredths, "collapsed0".."collapsed6", "locked"; no line end (the project file adds
  // the sequence).
  void Marshal(LStringLongTemplate<char>& record) const override;
  int Unmarshal(const char* record) override;

  const char* GetName() const { return name_.GetString(); }
  // Cut at 259 bytes at a character boundary.
  void SetName(const char* name);

  bool IsEmpty() const { return clips.IsEmpty(); }
  QMTrackClip* GetClip(uint32_t handle);
  const QMTrackClip* GetClip(uint32_t handle) const;
  // The clip after the one with the handle in list order; null when last or absent.
  QMTrackClip* GetNextClip(uint32_t handle);
  const QMTrackClip* GetNextClip(uint32_t handle) const;
  // The clip before the given one; null when it is first or not on the track.
  QMTrackClip* GetPreviousClip(const QMTrackClip& clip);
  const QMTrackClip* GetPreviousClip(const QMTrackClip& clip) const;
  // The first clip with offset <= position < GetOffsetEnd(true).
  QMTrackClip* GetClipFromPosition(int position);
  const QMTrackClip* GetClipFromPosition(int position) const;
  // Takes the clip: after every clip whose offset is at or below its own.
  void AddClipOrdered(QMTrackClip* clip);
  // Removes and deletes the clip; its transitions stay (DeleteTransition first).
  void DeleteClip(uint32_t handle);
  // Hands the clip to the caller; null when it is not on the track.
  QMTrackClip* DetachClip(uint32_t handle);
  // Back into offset order after offsets changed; clips of equal offsets keep their order.
  void SortClips();

  // GetOffsetEnd of the last clip in list order; 0 when empty.
  int GetDuration(bool timeline) const;
  // GetOffsetEnd(true) of the clip with the largest offset (the later one of equals).
  int GetTrackEnd() const;
  // No clip but the excepted one has offset < end and start < offset + GetDuration(true).
  bool IsRegionEmpty(int start, int end, uint32_t except) const;

  // Takes the toolbar's tab number: 14 is tab 0, n is tab n - 10.
  void SetCurrentTab(int toolbarTab);
  // The stored tab held to 0..6.
  int GetCurrentTab() const;

  // The volume's level on each side, the other side lowered by the pan.
  LdB<float> GetVolumeLeft() const;
  LdB<float> GetVolumeRight() const;

  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine, bool scrubbing) const;
  // "type=%d&locked=%d&clips=%d&solo=%d&mute=%d", then for every clip that overlaps
  // start..end its state with "&offset=%i" (and "&transition=%s" for the transition that
  // starts at it) as "&clip%d=%U". In, out and speed of the state stay as they are.
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly) const;

  // Attaches the transition after the clip (its clip A), clip B being the next clip when
  // that starts exactly at the clip's end; with no such clip on the track the pointer keeps
  // the transition.
  void SetTransition(uint32_t clip, LPtr<QMTransitionBase>& transition);
  // Removes and deletes it, clearing its clip A's transition handle.
  void DeleteTransition(const QMTransitionBase& transition);
  // Removes and deletes the first transition after the clip; the clip's handle is cleared.
  void DeleteTransition(QMTrackClip& clip);
  QMTransitionBase* GetTransition(uint32_t handle);
  const QMTransitionBase* GetTransition(uint32_t handle) const;
  QMTransitionBase* GetTransitionForClipB(uint32_t clip);
  const QMTransitionBase* GetTransitionForClipB(uint32_t clip) const;
  // After an edit: fade-ins held to their clips and dropped at joins; transitions without
  // their clip A dropped, the rest fitted to their clips; two transitions that crowd one
  // middle clip shortened (or dropped) to share it, which sets changed.
  void FixBrokenTransitions(bool* changed);

  int32_t type;
  bool output = true;  // shown or heard
  bool solo = false;
  bool locked = false;
  bool collapsed[kTabCount] = {};
  LList<QMTrackClip> clips;
  // Newest first until the project sorts them.
  LList<QMTransitionBase> transitions;
  int32_t currentTab = 0;
  double volume = 1.0;  // fraction, 1.0 = 0 dB
  double pan = 0.0;     // -0.5 left .. +0.5 right

private:
  void DeleteTransitionAt(LListIterator<QMTransitionBase>& at);

  LStringLongTemplate<char> name_;
};

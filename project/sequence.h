// QMSequence: clip kind 6, a timeline of video and audio tracks (interleaved freely in one
// list) that hold track clips and the transitions between them, with one subtitle track,
// the groups of track clips that move together, timeline bookmarks (newest first), the
// selection (its head is the main selection), the current track, the remembered regions
// of the timeline and storyboard displays, and the name its render caches are filed under.
// A sequence lives among the project clips and may itself be placed on a track of another.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "llib/gen/arrays.h"
#include "llib/gen/gui_color.h"
#include "llib/gen/owning_list.h"
#include "project/clip.h"
#include "project/group.h"
#include "project/handle_list.h"
#include "project/sequence_open_source_flags.h"
#include "project/subtitle_track.h"
#include "project/timeline_bookmark.h"
#include "project/track.h"
#include "project/track_clip.h"

// A stretch of a sequence that no clip on any track covers.
struct QMSequenceGapDescriptor : LListable {
  QMSequenceGapDescriptor() = default;
  QMSequenceGapDescriptor(int from, int to) : start(from), end(to) {}
  QMSequenceGapDescriptor(const QMSequenceGapDescriptor& other) = default;
  int32_t start = 0;
  int32_t end = 0;
};

class QMSequenceClipIndex;

class QMSequence : public QMClip {
public:
  // Audio Track 1, then Video Track 1, both shown in their first view tab; a new cache name.
  QMSequence();
  // Every field, the same handles and cache name.
  QMSequence(const QMSequence& other);
  ~QMSequence() override;

  QMClip* Clone() const override { return new QMSequence(*this); }
  // "h", "type", "name", "note", "hfolder", "duration" (out - in), "in", "out", "thumb",
  // "seqcachename", "thumbpos"; no line end (the project file adds "selected").
  void Marshal(LStringLongTemplate<char>& record) const override;
  // Drops the two tracks the constructor made (the file's tracks come as their own
  // records), then reads the fields; a missing or empty cache name makes a new one. 0.
  int Unmarshal(const char* record) override;
  // The whole sequence as one picture: cached clips, no speed change of its own clips, its
  // full length, subtitles when it shows them.
  LVideoSource OpenSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                          const QMClipOpenSourceFlags* flags) const override;
  LSoundSource OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const override {
    return OpenSequenceSoundSource(project, engine, false);
  }
  // Null options mean the defaults; subtitles only when the sequence also shows them.
  LVideoSource OpenSequenceSource(const QMProject& project, const LVideoFormat& format, QMClipSourceServices& engine,
                                  const QMSequenceOpenSourceFlags* flags) const;
  LSoundSource OpenSequenceSoundSource(const QMProject& project, QMClipSourceServices& engine, bool scrubbing) const;
  // The base state, then "&tracks=%d", every track with clips in the range as
  // "&track%d=%U", and the subtitles' state when they are shown.
  void GetState(QMClipState& state, const QMProject& project, int start, int end, bool enabledOnly,
                const QMTrackClip* placement) const override;
  // A stored position below the duration, else the middle of the picture tracks on a
  // whole step of a twentieth of their length.
  int GetThumbPosition() const override;

  // "Seq%d_%d_%d" with the handle, the time and a random number.
  void CreateUniqueSequenceName();
  // Cut at 259 bytes; an empty text makes a new unique name.
  void SetUniqueSequenceName(const char* name);
  const char* GetUniqueSequenceName() const { return cacheName_.GetString(); }

  // Tracks. Types: 1 video, 2 audio; 0 means any where a type is asked for.
  // Appended, named after the highest number of its kind plus one ("Video Track %i" for
  // type 1, "Audio Track %i" for every other); 0 and nothing added for type 0.
  uint32_t AddTrack(int type);
  // With its clips and transitions; the current track when it was that.
  void DeleteTrack(uint32_t handle);
  QMTrack* GetTrack(uint32_t handle);
  const QMTrack* GetTrack(uint32_t handle) const;
  int GetTrackCount(int type) const;
  // Tracks of the type before it; -1 when no track has the handle.
  int GetTrackIndex(uint32_t handle, int type) const;
  // The track at that place among the type's; with add, a new track when there is none.
  uint32_t GetTrackAtIndex(unsigned long index, int type, bool add);
  // Down (later among its type) with the flag, else up.
  bool IsTrackAbleToMove(uint32_t handle, bool down) const;
  // By places among the tracks of its type, held to them; false when nothing moved.
  bool MoveTrack(uint32_t handle, int places);
  // Appended in track order.
  void GetAudioTrackHandles(QMHandleList& list) const { AppendTrackHandles(list, kQMTrackAudio); }
  void GetVideoTrackHandles(QMHandleList& list) const { AppendTrackHandles(list, kQMTrackVideo); }
  // Also true when there is no track of the type.
  bool AreAllTracksLocked(int type) const;
  bool AreAllVideoTracksLocked() const { return AreAllTracksLocked(kQMTrackVideo); }
  bool AreAllSoundTracksLocked() const { return AreAllTracksLocked(kQMTrackAudio); }
  bool AreAllTracksLocked() const { return AreAllVideoTracksLocked() && AreAllSoundTracksLocked(); }
  bool IsAnyTrackLocked() const;
  // The track's locked flag; false for a handle that names no track.
  bool IsTrackLocked(uint32_t track) const;
  bool HasSoloVideoTrack() const;
  bool HasSoloSoundTrack() const;
  // The track repair on every video track.
  void FixBrokenTransitions(bool* changed);
  // On a track that is not an audio track.
  QMTransitionBase* GetTransition(uint32_t handle);
  const QMTransitionBase* GetTransition(uint32_t handle) const;

  // Track clips.
  // A new track clip of the clip at the offset, in offset order; 0 when the track is not
  // the sequence's.
  uint32_t AddClipToTrack(const QMClip& clip, uint32_t track, int offset);
  // Takes the clip; false (the caller keeps it) when the track is not the sequence's.
  bool AddClipToTrack(QMTrackClip* clip, uint32_t track);
  // With the transition that starts at it. Selection and groups keep the handle.
  void RemoveTrackClip(uint32_t handle);
  QMTrackClip* GetTrackClip(uint32_t handle);
  const QMTrackClip* GetTrackClip(uint32_t handle) const;
  // 0 for none.
  uint32_t GetTrackForClip(uint32_t handle) const;
  int GetTrackType(uint32_t handle) const;
  uint32_t GetTotalTrackClips() const;
  bool IsEmpty() const;
  // At the head of the list, every track clip made from the project clip.
  void GetDerivedClips(uint32_t clip, QMHandleList& list) const;
  // At the head of the list, the project clip shown by every track clip of the tracks that
  // are not audio tracks.
  void GetClipsShownOnPictureTracks(QMHandleList& list) const;
  // A clip on an audio track has a non-zero processing state.
  bool IsAnySoundTrackClipProcessing() const;
  // A track clip shows a project clip of the type, nested sequences searched through;
  // never true for type 6 itself.
  bool HasClipWithType(const QMProject& project, int type) const;

  // Selection.
  // Moved to the head: the main selection.
  void SelectClip(uint32_t handle);
  void DeselectClip(uint32_t handle);
  // Every track clip, the last clip of the last track the main selection.
  void SelectAll();
  // The clip with its group's other members, or with its linked partner.
  void SelectClipAndGroup(const QMProject& project, uint32_t handle);
  void DeselectClipAndGroup(const QMProject& project, uint32_t handle);
  uint32_t GetMainSelection() const;
  uint32_t GetSelectedClipsSize() const { return uint32_t(selection.GetCount()); }
  bool IsClipSelected(uint32_t handle) const { return selection.DoesExist(handle); }
  bool IsSelectedClipLocked() const;
  bool IsMainSelectedClipLocked() const;

  // Groups.
  QMGroup* GetGroupForTrackClip(uint32_t handle);
  const QMGroup* GetGroupForTrackClip(uint32_t handle) const;
  void RemoveGroupsWithTrackClip(uint32_t handle);
  // The span of the group's members on this sequence; false for a group without members.
  bool GetGroupRegion(const QMGroup& group, int& start, int& end) const;
  // Moves the clip's group (the members on other tracks) or its linked partner by delta,
  // skipping the handles in done and putting the moved ones into moved.
  void OffsetGroupedClips(const QMTrackClip& clip, int delta, const QMHandleList& done, QMHandleList& moved);
  void OffsetGroupedClips(const QMTrackClip& clip, int delta);
  // The same for passes that move many clips, with hashed sets and an index of the clips
  // that the caller keeps informed of its own moves. The sequence's length is left to the
  // caller, worked out once after its pass (UpdateDuration): true when a group moved.
  bool OffsetGroupedClips(const QMTrackClip& clip, int delta, const std::unordered_set<uint32_t>& done,
                          std::vector<uint32_t>& moved, QMSequenceClipIndex& index);
  // Every clip of the track after start moves left by end - start, with its group.
  void CloseGap(QMTrack& track, int start, int end);
  // Adds to the tracks those tied to them: the tracks of the other members of the groups
  // their clips are in, then the tracks of the linked partners of the clips of every track
  // listed by then; each track once.
  void GetRelatedTracks(QMHandleList& tracks) const;

  // Bookmarks, display regions, gaps and snapping.
  void AddBookmark(const char* name, int position, const LGuiColorRef& colour);
  // Storyboard with the flag, timeline without; an empty region is ignored.
  void SetViewRegion(int start, int end, bool storyboard);
  void GetViewRegion(int& start, int& end, bool storyboard) const;
  // The stretches no clip on any track covers, up to the duration.
  void GetGaps(LList<QMSequenceGapDescriptor>& gaps) const;
  void GetGaps(LList<QMSequenceGapDescriptor>& gaps, const QMHandleList& excluded) const;
  // 0, the timeline region, the cursor, the start and end of every clip not excluded and
  // every bookmark: neither sorted nor de-duplicated.
  void GetSnapPoints(LSizedArray<int>& points, const QMHandleList& excluded) const;

  // The latest clip end becomes the full length; with the flag the play region follows an
  // end it stood on and is held within the length.
  int UpdateDuration(bool followEnd);

  LList<QMTrack> tracks;
  QMSubtitleTrack subtitleTrack;
  LList<QMGroup> groups;
  LList<LTimeLineBookmark> bookmarks;
  bool subtitlesShown = true;  // not in the record
  QMHandleList selection;
  uint32_t currentTrack = 0;

private:
  void AppendTrackHandles(QMHandleList& list, int type) const;
  // The other track clip of a linked pair, when it lies in this sequence.
  const QMTrackClip* GetLinkedTrackClip(const QMTrackClip& clip) const;

  int32_t storyboardStart_ = 0;
  int32_t storyboardEnd_ = 1;
  int32_t timelineStart_ = 0;
  int32_t timelineEnd_ = 1;
  LStringLongTemplate<char> cacheName_;
};

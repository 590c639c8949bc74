// QMProject: the document that every editing command changes. Its content is a list of
// snapshots (QMProjectData): the current one is the live project, older ones are the
// states before each recorded edit, newer ones what Redo can bring back. Before every edit
// the caller records a step with PrepareUndo, which clones every clip and bin into a new
// current snapshot; at most 96 snapshots (95 steps) are kept. The project also keeps the
// project file's folder, the dirty and loading flags, the record of media files it may
// open, the backup paths and a spare sequence, finds objects by handle in the current
// snapshot, and makes the edits of its clips, sequences and bins there. Used on the main
// thread only; workers take private copies (CopyFrom).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "llib/effects/clip_state.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/string_long.h"
#include "llib/sys/sandbox_document_bookmarks.h"
#include "llib/unix/file.h"
#include "project/handle_list.h"
#include "project/project_autosave.h"
#include "project/project_data.h"

class LProcessInterface;
class QMClipFile;
class QMMediaImportServices;
struct QMProjectLoadProcessData;
class QMSequence;
class QMTrack;
class QMTrackClip;
class QMTransitionBase;

class QMProject : public LListable {
public:
  // The most snapshots kept: the state before each of 95 edits and the current one.
  static constexpr uint32_t kMaxUndoSnapshots = 96;

  // An empty document: one empty snapshot, current; dirty.
  QMProject();
  // With the flag, a new project's content (InitFirstData); without it, empty.
  explicit QMProject(bool withDefaults);
  ~QMProject();
  QMProject(const QMProject&) = delete;
  QMProject& operator=(const QMProject&) = delete;

  // One empty snapshot at index 0 with the default bins (Images, Audio Files, Video Files,
  // Sequences in list order; Video Files current) and one sequence, selected; not dirty.
  QMSequence* InitFirstData();
  // One empty snapshot at index 0 and nothing else; the loaders start with it.
  void ClearProject();
  // This project's current snapshot becomes a deep copy (same handles) of the other's,
  // with its folder path, selected sequence and current bin. The undo list, the name,
  // the flags and the file records stay.
  void CopyFrom(const QMProject& other);
  // The same with only those of the other's project clips whose handles are given (the
  // ones it has), for work that needs no other clip.
  void CopyFrom(const QMProject& other, const std::vector<uint32_t>& clips);

  // Points the current snapshot at the current index (null when that is outside the list).
  void SetCurrentData();
  QMProjectData* GetCurrentData() { return current_; }
  const QMProjectData* GetCurrentData() const { return current_; }

  // Records one undo step before an edit; the caption is cut at 259 bytes.
  void PrepareUndo(const char* caption);
  // For an edit that came to nothing: drops the newest step when it is the current one, so
  // that the snapshot before it is current again (the redo steps the step dropped stay
  // gone). False, changing nothing, when the current step is not the newest or the first.
  bool TakeBackUndoStep();
  uint32_t GetUndoRedoCount() const { return uint32_t(snapshots_.GetCount()); }
  uint32_t GetCurrentIndex() const { return index_; }
  bool CanUndo(uint32_t steps) const { return index_ >= steps; }
  bool CanRedo(uint32_t steps) const { return uint64_t(index_) + steps < GetUndoRedoCount(); }
  // False, changing nothing, when there are not so many steps. Otherwise the snapshot that
  // many steps back (or on) becomes current, every sequence's duration is recomputed and
  // file access is switched on exactly for the media files of the new snapshot.
  bool Undo(uint32_t steps);
  bool Redo(uint32_t steps);
  // The caption of the edit Undo would take back; "" for the first snapshot.
  const char* GetUndoName() const;
  // The caption of the edit Redo would bring back; null when there is none.
  const char* GetRedoName() const;
  // The Edit menu's items: "Undo %s" and "Redo %s" with those captions.
  void GetUndoMenuText(LStringLongTemplate<char>& text) const;
  void GetRedoMenuText(LStringLongTemplate<char>& text) const;

  // Null gives "Untitled"; a text ending in ".qmj" (any case) its file name without folder
  // and extension, or "Untitled" when that is empty; any other text stays as it is. Kept in
  // the current snapshot.
  void SetProjectName(const char* name);
  const char* GetProjectName() const;
  // Copies the name, cut at 259 bytes, into 260 bytes; nothing for null.
  void GetProjectName(char* buffer) const;
  // Keeps the folder of the project file's path.
  void SetProjectFilePath(const char* path);
  const char* GetProjectFolder() const { return folder_.GetString(); }
  // Makes folder + name + ".qmj" the document of file-record slot 0.
  bool UpdateSecurityBookmarks();
  void SetBackupPaths(const char* file, const char* folder);
  void GetBackupPaths(LFilePathBuffer& file, LFilePathBuffer& folder) const;

  bool IsDirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }
  bool IsLoading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }
  LSandboxDocumentBookmarkManager& GetBookmarks() { return bookmarks_; }
  const LSandboxDocumentBookmarkManager& GetBookmarks() const { return bookmarks_; }

  // The project file. Appends the whole file: "version=10", "hindex=%i" with the last
  // handle issued, the state text and the checksum line. Relative paths write media files
  // by name alone (the backup copy beside its media); autosave takes the autosave slot's
  // file records.
  void SaveToString(LStringLongTemplate<char>& text, bool relativePaths, bool autosave) const;
  // Appends every section, from "securitybookmarks=" to the timeline bookmarks.
  void GetStateString(LStringLongTemplate<char>& text, bool relativePaths, bool autosave) const;
  // The fingerprint of the content: the SHA-256 of the plain state text, 64 hex digits and
  // a terminator into 65 bytes.
  void GetState(char* buffer) const;
  // Versions below 8 always pass; later ones need their checksum line to match.
  static bool IsChecksumValid(const char* text, int version);
  // Hands the text's file records to slot 0 of this project's record of files.
  void LoadSecurityBookmarksFromString(const char* text);
  // A new media clip, path set, at the head of the list for each media file the text names;
  // relative tells whether the text names them by file name alone. True when any was found.
  bool GetFilePathsFromString(const char* text, int version, LList<QMClipFile>& list, bool& relative) const;
  // Fills this (cleared) project from the text of a job; 0, 1 when stopped, 2 for a
  // version this program reads no more.
  LProcessResult LoadFromString(LProcessInterface& process, QMProjectLoadProcessData& data);
  // The picture size that pixel settings of project files older than version 7 refer to:
  // 512 x 288 for blank and text clips, the image's or video's own (asked of the import
  // services; 0 x 0 when it does not open), 0 x 0 for any other kind. A track clip
  // answers for the clip it shows.
  void GetLegacySourceDimensions(const QMClip& clip, int& width, int& height, QMMediaImportServices& media) const;

  // Writes the project as the autosave file, whole or not at all; true when written.
  bool AutoSaveIfReady();
  // Refreshes the file-record block of the project file itself where a system keeps file
  // access there; this one does not, so nothing is done and the result is false.
  bool AutoSaveSecurityBookmarks(const char* path, LStringLongTemplate<char>& text);
  const QMProjectAutoSave& GetAutoSave() const { return autosave_; }

  void SetSelectedSequence(uint32_t sequence);
  uint32_t GetSelectedSequence() const;
  // The first project clip that is a sequence, or none.
  void SelectFirstSequence();

  // Look-ups in the current snapshot; handle 0 never matches.
  QMClip* GetProjectClip(uint32_t handle);
  const QMClip* GetProjectClip(uint32_t handle) const;
  // A project clip, or a track clip of any sequence.
  QMClip* GetClip(uint32_t handle);
  const QMClip* GetClip(uint32_t handle) const;
  QMTrackClip* GetTrackClip(uint32_t handle);
  QMTrack* GetTrack(uint32_t handle);
  QMTransitionBase* GetTransition(uint32_t handle);
  const QMTransitionBase* GetTransition(uint32_t handle) const;
  uint32_t GetSequenceCount() const;
  // Appends the handle of every sequence, in project order.
  void GetSequenceHandles(QMHandleList& list) const;
  // Every project clip is a sequence.
  bool IsEmpty() const;
  // The sequence one of whose tracks holds the track clip (kind 7), or null.
  QMSequence* GetSequenceForTrackClip(const QMClip& clip);
  const QMSequence* GetSequenceForTrackClip(const QMClip& clip) const;
  QMSequence* GetSequenceForTrackClip(uint32_t handle);
  // The track of that sequence that holds the track clip, or null.
  QMTrack* GetTrackForTrackClip(const QMClip& clip);
  const QMTrack* GetTrackForTrackClip(const QMClip& clip) const;
  QMSequence* GetSequenceForTrack(uint32_t track);
  const QMSequence* GetSequenceForTrack(uint32_t track) const;
  // The handle names a track clip on a locked track.
  bool IsClipLocked(uint32_t handle) const;
  // A track clip of some sequence shows the clip; with the flag also when some track
  // clip is the clip's linked partner.
  bool IsClipOnAnySequence(const QMClip& clip, bool alsoLinked) const;
  // The outer sequence shows the inner one on a track that is not an audio track, itself
  // or through sequences nested in it.
  bool IsSequenceNestedInSequence(uint32_t inner, uint32_t outer) const;
  bool IsAnySoundTrackClipProcessing(const QMSequence& sequence) const;
  // The first project clip of that name (case-sensitive) in the bin, anywhere for bin 0;
  // its handle or 0.
  uint32_t GetClipWithName(const char* name, uint32_t bin) const;
  // Adds every media clip whose file path is the path (case-sensitive).
  void GetProjectClipsWithFilePath(QMHandleList& list, const char* path) const;
  // The track clips of every sequence made from the clip.
  void GetDerivedClips(uint32_t clip, QMHandleList& list) const;

  // The project clip with the handle, or the spare sequence (never saved, never shown)
  // when none has it: callers always get a sequence to work on. Without a handle, the
  // selected sequence.
  QMSequence* GetSequence(uint32_t handle);
  QMSequence* GetSequence() { return GetSequence(GetSelectedSequence()); }
  // Render-state look-ups of the preview cache. Project clips whose state over their own
  // in..out, with enabled effects only, has the text (range and speed not compared).
  void GetProjectClipsWithStateString(QMHandleList& list, const char* text) const;
  // The same for the track clips on video tracks of every sequence.
  void GetVideoTrackClipsWithStateString(QMHandleList& list, const char* text) const;
  // A transition's state from the states of its two clips.
  void GetTransitionState(const QMTransitionBase& transition, QMClipState& state) const;
  // Transitions of every sequence whose whole state equals the state.
  void GetTransitionsWithState(QMHandleList& list, const QMClipState& state) const;

  // Edits of the current snapshot.
  // Takes the clip, at the end of the project clips.
  void AddClip(QMClip* clip);
  // In the Sequences bin (made when missing), named "Sequence %i" after the highest number
  // in the names of the sequences there are; selected.
  QMSequence* AddSequence();
  // A name for a clip that no clip of the bin (of any bin for 0) has, into 260 bytes: the
  // name itself, else with " (n)" before its extension counted up; a name without an
  // extension that ends in a number in brackets counts on from that number. True when the
  // first candidate was taken.
  bool GetUniqueClipName(const char* name, char* unique, uint32_t bin) const;
  // A project clip (its media file released) or, in the sequences before it, the track
  // clips with the handle; false when nothing had it. The first sequence is selected when
  // the selected one went.
  bool DeleteClip(uint32_t handle);
  // Only a project clip; the track clips that show it are the caller's.
  void DeleteProjectClip(uint32_t handle);
  void DeleteAllClips();
  // The processing state of the media clips of the file and of the track clips showing them.
  void SetClipsState(const char* path, int state);
  // In source time: out held to the full length, in below out.
  void ClampClipPositions(QMClip& clip) const;
  // The sequence's length again, given to the track clips that show it; the overwrite rule
  // then runs for those on the selected sequence. 0 for a handle that names no clip.
  int UpdateSequenceDuration(uint32_t sequence);
  void UpdateAllSequenceDurations();
  // The overwrite rule: each listed track clip, in list order, wins over the clips of its
  // track that it overlaps (deleted when covered, cut at a head or tail, split in two
  // around it, with a linked partner split to match). Null is the selected sequence.
  void ResolveTrackClipConflicts(const QMHandleList& clips, QMSequence* sequence);
  // Every clip of the sequence, the later on the track winning.
  void ResolveAllTrackClipConflicts(QMSequence* sequence);
  // Every track's transitions in the order of their start.
  void SortTransitions();
  // In every sequence, per kind, the tracks after the last one that holds a clip (after
  // the first when none does) go. True when any went.
  bool RemoveEmptyTracks();
  // Until nothing changes: in every sequence the track clips showing a sequence without
  // track clips go (with their transitions; selection, groups and links forget them).
  // True when any went.
  bool RemoveEmptySequenceTrackClips();

  // Bins of the current snapshot.
  // A new bin at the head; a top-level one becomes the current bin. 0 at 750 bins.
  uint32_t AddFolder(const char* name, uint32_t parent);
  // Clips and sub-bins in it stay.
  void DeleteFolder(uint32_t handle);
  QMFolder* GetFolder(uint32_t handle);
  const QMFolder* GetFolder(uint32_t handle) const;
  // The first bin of that name, letter case aside; 0 for none.
  uint32_t GetFolderWithName(const char* name) const;
  int GetClipTypeForBin(uint32_t handle) const;
  // The first top-level bin of the clip type (blank and text clips go with images), or 0.
  uint32_t GetDefaultBin(int clipType) const;
  // "Images", "Video Files", "Audio Files" or "Sequences" for the clip type, at the head;
  // 0 for another type or at 750 bins.
  uint32_t CreateDefaultBin(int clipType);
  // The bin stays when the clip fits it and it lies in a bin the clip fits; else the
  // clip type's default bin.
  void CorrectFolderToAddTo(uint32_t& bin, int clipType) const;
  // "Audio Recordings" and "Video Recordings", made when missing.
  uint32_t GetDefaultAudioRecordingBin();
  uint32_t GetDefaultVideoRecordingBin();
  // No clip in it and every sub-bin empty.
  bool IsFolderEmpty(uint32_t handle) const;
  bool IsFoldersLimitReached() const;
  // Its clips (a sound shown through its linked video counts once) and sub-bins.
  uint32_t GetNumFolderItemsDisplayable(uint32_t handle) const;
  // The same for every bin that holds anything, from one walk of the clips.
  std::unordered_map<uint32_t, uint32_t> GetFolderItemsDisplayableCounts() const;
  // At the head of the list, the clips in the bin; with the items, then its sub-bins.
  void GetFolderClips(uint32_t handle, QMHandleList& list) const;
  void GetFolderItems(uint32_t handle, QMHandleList& list) const;

private:
  // Drops the snapshots after the current one, and the oldest beyond the limit.
  void RemoveRedoActions();
  void LimitUndoActions();
  // The steps of Undo and Redo after the index moved.
  void AfterStepChange();
  void StartWithEmptySnapshot();
  LProcessResult LoadProjectFromString(LProcessInterface& process, QMProjectLoadProcessData& data);
  // Versions 0 to 6: converted into the current model.
  LProcessResult LoadOldProjectFromString(LProcessInterface& process, QMProjectLoadProcessData& data);
  bool GetFilePathsFromOldProjectString(const char* text, LList<QMClipFile>& list, bool& relative) const;

  QMProjectAutoSave autosave_{".qmj"};
  LList<QMProjectData> snapshots_;
  QMProjectData* current_ = nullptr;
  uint32_t index_ = 0;
  LStringLongTemplate<char> folder_;
  bool dirty_ = true;
  bool loading_ = false;
  // Slot 0 the project file, slot 1 the autosave file.
  LSandboxDocumentBookmarkManager bookmarks_{2};
  LStringLongTemplate<char> backupFile_;
  LStringLongTemplate<char> backupFolder_;
  LPtr<QMSequence> spare_;
};

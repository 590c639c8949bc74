// QMProject: the document that every editing command changes. Its content is a list of
// snapshots (QMProjectData): the current one is the live project, older ones are the
// states before each recorded edit, newer ones what Redo can bring back. Before every edit
// the caller records a step with PrepareUndo, which clones every clip and bin into a new
// current snapshot; at most 96 snapshots (95 steps) are kept. The project also keeps the
// project file's folder, the dirty and loading flags, the record of media files it may
// open, and the backup paths, and finds objects by handle in the current snapshot. Used on
// the main thread only; workers take private copies (CopyFrom).
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"
#include "llib/sys/sandbox_document_bookmarks.h"
#include "llib/unix/file.h"
#include "project/handle_list.h"
#include "project/project_data.h"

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

  // Points the current snapshot at the current index (null when that is outside the list).
  void SetCurrentData();
  QMProjectData* GetCurrentData() { return current_; }
  const QMProjectData* GetCurrentData() const { return current_; }

  // Records one undo step before an edit; the caption is cut at 259 bytes.
  void PrepareUndo(const char* caption);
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

  // Bins and edits that the document's own steps call; they are given with the bin and
  // edit operations of the project.
  uint32_t CreateDefaultBin(int clipType);
  uint32_t GetDefaultBin(int clipType) const;
  QMSequence* AddSequence();
  void UpdateAllSequenceDurations();

private:
  // Drops the snapshots after the current one, and the oldest beyond the limit.
  void RemoveRedoActions();
  void LimitUndoActions();
  // The steps of Undo and Redo after the index moved.
  void AfterStepChange();
  void StartWithEmptySnapshot();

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
};

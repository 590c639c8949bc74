// QMEditCommands: the main window's editing handlers that change the project as undo
// steps: the undo frame and the selection, moving clips with snapping and ripple,
// inserting and pasting clips, cut and copy on the timeline and in the bins. Each handler
// refuses before anything changes, opens one undo step, changes the model through the
// operations of project/, puts the sequence back in order and asks the views for what
// changed. The window it serves is reached through QMEditCommandsHost, so that the
// commands run headless with a fake host. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog_handlers.h"
#include "app/sequence_navigation_host.h"
#include "llib/effects/effect_chain.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/rectangle.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_time.h"
#include "llib/unix/file.h"
#include "project/clip_blank.h"
#include "project/clip_text.h"
#include "project/program_clipboard.h"
#include "project/project.h"
#include "project/sequence_gaps.h"
#include "project/sequence_insert.h"
#include "ui/sequence_views_panel.h"

class LWindow;
class QMEffectsPopupWindow;
class QMEngine;

// Fades and clip volume: what the clip volume pop-up knows of one opening.
struct QMVolumePopupValues {
  uint32_t clip = 0;
  double openingVolume = 1.0, volume = 1.0;  // fractions, 1.0 full level
  bool openingMuted = false, muted = false;
};

// What the transitions browser opens with, as the selection gives it.
struct QMTransitionsBrowserRequest {
  uint32_t clip = 0;        // the transition the browser's buttons act on; 0 for none
  uint32_t buttonClip = 0;  // the clip whose transition button asked for it; 0 for none
  bool fromToolbar = false;
  // Only what the selection has in common is shown: a mixed length or type is left out.
  bool lengthCommon = false, typeCommon = false;
  int maximumLength = 0;  // 0: no duration field
  int length = 0, type = 0;
};

// What the editing commands need of the main window.
class QMEditCommandsHost {
public:
  virtual ~QMEditCommandsHost() = default;
  virtual QMProject& GetEditProject() = 0;
  virtual QMSequenceViewsPanel& GetEditViews() = 0;
  virtual unsigned& PendingViewUpdates() = 0;
  virtual void AutoSave() = 0;
  virtual void SetDirty(bool dirty) = 0;
  virtual void EvUndoRedoComplete() = 0;
  virtual void UpdateViews() = 0;
  virtual void UpdateTimeline() = 0;
  virtual void UpdateGUI() = 0;
  // After an edit that changed the sequences and no project clip or bin.
  virtual void UpdateGUIAfterSequenceEdit() { UpdateGUI(); }
  // After clips were placed on the sequence: the window's usage figures and its refresh of
  // everything that shows them.
  virtual void EvClipsAdded() {
    UpdateGUI();
    AutoSave();
  }
  virtual void UpdateToolbarAndMenu() {}
  // Shift 0x20000, Command 0x10000, Option (Alt) 0x80000, Control 0x100000.
  virtual bool IsKeyPressed(unsigned modifier) = 0;
  // The bins.
  virtual bool IsBinsFocused() = 0;
  // In the bins' order.
  virtual void GetBinsSelection(QMHandleList& items) = 0;
  virtual void ClearBinsSelection() = 0;
  virtual void SelectAllInBins() = 0;
  virtual void SelectInBins(uint32_t /*item*/) {}
  virtual uint32_t GetCurrentBin() = 0;
  virtual void BinsChangeApply() {}
  // The clip preview.
  virtual void OpenInClipPreview(uint32_t /*clip*/, bool /*force*/) {}
  virtual void CloseClipPreview() {}
  virtual uint32_t GetClipPreviewClip() { return 0; }
  // The system clipboard's marker of the program's own content.
  virtual QMClipboardMarker& GetClipboardMarker() = 0;
  // Boxes: a warning, and a question of two buttons (true for the first).
  virtual void ShowWarning(const char* message, const char* title) = 0;
  virtual bool AskYesNo(const char* message, const char* title, const char* yes, const char* no) = 0;
  // A question of three buttons: 1 or 2 by the button chosen, 3 for Cancel (the last).
  virtual int AskChoice(const char* message, const char* title, const char* first, const char* /*second*/,
                        const char* cancel) {
    return AskYesNo(message, title, first, cancel) ? 1 : 3;
  }
  // Where a paste of other programs' content ends: media files added to the bins, a new
  // text clip. Not there yet by default.
  virtual void AddFiles(const std::vector<std::string>& /*paths*/) { ShowWarning("Not available yet", "Paste"); }
  virtual void AddFile(const char* /*path*/) { ShowWarning("Not available yet", "Paste"); }
  virtual void AddTextClip(const char* /*text*/) { ShowWarning("Not available yet", "Paste"); }
  // The clipboard's sound written to the path under the progress "Pasting Audio".
  virtual LProcessResult RunPasteAudio(const char* path);

  // ---- The previews as resizes and splits use them; nothing until the panes answer ----
  virtual int GetClipPreviewPosition() { return 0; }
  // The clip preview's in and out handles held within min..max; 0, INT32_MAX frees them.
  virtual void SetClipPreviewClamping(int /*min*/, int /*max*/) {}
  // Showing a position without moving the cursor, in the clip preview (source time) or
  // the sequence preview (when it is visible); the end of one puts both cursors back.
  virtual void StartTemporarySeeks() {}
  virtual void TemporarySeek(bool /*sequencePreview*/, int /*position*/) {}
  virtual void EndTemporarySeeks() {}
  virtual void ReloadPreview(bool /*sequencePreview*/) {}
  virtual void SetClipPreviewViewRegion(int /*start*/, int /*end*/) {}
  virtual bool IsSequencePreviewPlaying() { return false; }
  // ---- deleting and removing ----
  // The main window's information bar: a note with one button, and its hiding.
  virtual void ShowInfoBarNote(const char* /*text*/, const char* /*button*/) {}
  virtual void HideInfoBarNote() {}
  // The bins window's own delete of its selection (it asks back for the removal).
  virtual void BinsDeleteSelected() {}
  virtual void BinsRemoveItemsFromList(const QMHandleList& /*items*/) {}
  // An OK/Cancel question with a check box whose state comes back in box; true for OK.
  virtual bool AskOkCancelWithCheckBox(const char* message, const char* title, const char* /*checkText*/,
                                       bool& /*box*/, const char* ok, const char* cancel) {
    return AskYesNo(message, title, ok, cancel);
  }
  // The sequence tabs, the new-sequence tab counted; 0 when not known.
  virtual int GetSequenceTabCount() { return 0; }
  virtual void RebuildSequenceTabs() {}
  virtual void FocusTimeline() {}
  virtual void ReloadSequencePreview() {}
  // The project's media files locked again after clips went.
  virtual void SyncLockFiles() {}

  // ---- tracks and groups ----
  // A text asked for in the window's text entry box; false on Cancel.
  virtual bool AskText(const char* /*title*/, const char* /*prompt*/, const char* /*okText*/, const char* /*help*/,
                       std::string& /*text*/) {
    return false;
  }
  // The sequence preview follows a track's live volume or pan.
  virtual void UpdateTrackSourceVolume(uint32_t /*track*/) {}
  // Both previews' controls after a lock.
  virtual void UpdatePreviewControls() {}

  // ---- Fades and clip volume ----
  // An effects dialog edits a clip: its edits of the fade points are no undo steps then.
  virtual bool IsEffectsDialogOpen() { return false; }
  // The length of a sound fade in ms, asked with the last one offered; false on Cancel.
  virtual bool AskSoundFadeLength(bool /*fadeIn*/, LSoundTime& /*length*/) { return false; }
  // The clip volume dialog over the window; false on Cancel.
  virtual bool AskClipVolume(LdB<float>& /*volume*/, bool& /*mute*/) { return false; }
  // A time asked for with the current one as text and held to min..max ms; false on Cancel.
  virtual bool AskTimeInRange(const char* /*prompt*/, const char* /*current*/, int /*min*/, int /*max*/,
                              const char* /*rangeText*/, int64_t& /*time*/) {
    return false;
  }
  virtual void UpdateClipPreviewFadePoints() {}
  virtual uint32_t GetSequencePreviewClip() { return 0; }
  // The previews' sound of the timeline clip follows its volume or mute flag live.
  virtual void UpdateTrackClipSourceVolume(bool /*sequencePreview*/, const QMTrackClip& /*clip*/) {}
  virtual void UpdateTrackClipSourceMute(bool /*sequencePreview*/, const QMTrackClip& /*clip*/) {}
  virtual void UpdateViewForClip(uint32_t /*clip*/) {}
  virtual void UpdateSequencePreview() {}
  // The transitions browser, any earlier effects browser closed; false when none opened.
  virtual bool OpenTransitionsBrowser(const QMTransitionsBrowserRequest& /*request*/) { return false; }
  // The last transitions browser opened, while the window keeps it; null for none.
  virtual QMEffectsPopupWindow* GetTransitionsBrowser() { return nullptr; }
  // The timeline's volume button of the clip, in screen pixels; false when not shown.
  virtual bool GetHitVolumeButtonRect(uint32_t /*clip*/, LRectangle& /*r*/) { return false; }
  // The volume pop-up of the clip opened at the rectangle (null: under the window), any
  // earlier one deleted; false while the window has no pop-up to open.
  virtual bool OpenVolumePopup(uint32_t /*clip*/, double /*volume*/, bool /*muted*/, const LRectangle* /*at*/) {
    return false;
  }
  // The open volume pop-up's values; null when none was opened.
  virtual const QMVolumePopupValues* GetVolumePopup() { return nullptr; }

  // ---- Transitions and effects ----
  // The window that transition dialogs open over.
  virtual LWindow* GetDialogParent() { return nullptr; }
  // The effects dialog run modally on the clip's video or sound side, the previews closed
  // meanwhile: true on OK, with the dialog's chain and whether it differs from the clip's.
  virtual bool RunEffectsDialog(uint32_t /*clip*/, bool /*video*/, LEffectChain& /*result*/, bool& changed) {
    changed = false;
    ShowWarning("Not available yet", "Effects");
    return false;
  }
  virtual void RefreshClipAndSequencePreviews(uint32_t /*clip*/) {}
  virtual void ReloadThumbsForClip(uint32_t /*clip*/) {}

  // ---- Speed, duration, picture settings and text clips ----
  // The clip speed dialog on the values; false on Cancel.
  virtual bool AskClipSpeed(double& /*speed*/, bool& /*pitchFollowsSpeed*/) { return false; }
  virtual void ShowInformation(const char* message, const char* title) { ShowWarning(message, title); }
  virtual void ReloadStoryboardThumb(uint32_t /*clip*/) {}
  virtual void ReloadActiveClip(bool /*sequencePreview*/) {}
  // The sequence window redraws those track clips.
  virtual void UpdateSequenceClips(const QMHandleList& /*clips*/) {}
  virtual void SelectClipPreview(bool /*select*/) {}
  virtual void FocusTextAreaOnNextOpen() {}
  virtual bool IsSequencePreviewVisible() { return false; }
  virtual void AfterAddClipActions(uint32_t /*clip*/) {}
  // Whether the bins tell the window of their selection changes.
  virtual void SetBinsReportSelection(bool /*report*/) {}
  virtual uint32_t GetBinsCurrentFolder() { return GetCurrentBin(); }

  // ---- Clip files, linked audio, bins and sequences ----
  // The engine that probes a new media file and rebuilds its sound; null while none.
  virtual QMEngine* GetEngine() { return nullptr; }
  // The job under a progress window of the caption; here without one.
  virtual LProcessResult RunJob(const char* caption, const std::function<LProcessResult(LProcessInterface&)>& job);
  // The file panel of the media files over the folder (both updated); false on Cancel.
  virtual bool ChooseMediaFile(const char* /*title*/, LFilePathBuffer& /*path*/, LFilePathBuffer& /*folder*/) {
    return false;
  }
  // Both previews closed, their readers stopped.
  virtual void CloseClipPreviewsAndWait() {}
  // The clip properties dialog; false when it was not shown or was cancelled.
  virtual bool OpenClipProperties(uint32_t /*clip*/) { return false; }
  virtual void RenameInBins(uint32_t /*item*/) {}
  virtual void FocusBins() {}
  // The sequence whose tab was right-clicked last; 0 for none.
  virtual uint32_t GetRightClickedSequence() { return 0; }
};

class QMTrackWindow;
struct QMTrackWindowDragFilesData;

class QMEditCommands : public QMMainDialogHandlers {
public:
  static constexpr unsigned kShift = 0x20000, kOption = 0x80000;

  explicit QMEditCommands(QMEditCommandsHost& host);
  ~QMEditCommands() override;

  // ---- Undo frame and selection ----
  void PrepareUndo(const char* caption);
  void CmUndo();
  void CmRedo();
  uint32_t GetMainSelectedClip();
  // The effect sides the clip (0: the main selected clip) offers: 1 video, 16 sound, 17
  // both, 0 none.
  uint8_t GetMainSelectedClipEffectsFlag(uint32_t clip = 0);
  void GetSelectedClips(QMHandleList& out, bool fromBins, bool nonSound);
  void CmSelectAll();
  void CmSelectAllInProject();
  void CmSelectAllInSequence();
  void EvTrackClipSelection() override;
  void EvTrackClipSelection(unsigned int clip);
  void EvSequenceRegionSelectionChanged(int position, int markStart, int markEnd);

  // ---- Moving clips and snapping ----
  int GetSnapDistance();
  int PerformSnapping(const LSizedArray<int>& targets, const LSizedArray<int>& moving, int& chosen);
  void GetSnapPointsFromSelectedClips(LSizedArray<int>& out, bool startOnly, bool addOffset, int offset);
  bool CanRippleEdit();
  void ShowRippleInsertLine(bool atStart);
  void EvMoveClipsBegin(int x);
  void EvMoveClipsProgress(int rows, int x);
  void EvMoveClipsEnd(int rows, int x);
  void EvMoveClipsCancel();
  void EvDragClipsScrollViewRegion(int x);
  void EvDropClipsToTrack(int row, int time, QMHandleList* items);
  // Bin clips or files dragged over the track of the window at the data's x pixel.
  void EvDragClipsOverTrack(QMTrackWindow* window, QMTrackWindowDragFilesData* data);
  void DragClipsOverTrack(uint32_t track, int x, bool files);
  // The drag left the tracks or ended: its outlines, lines and autoscroll go.
  void EvDragClipsOverTrackEnd() override;
  // Message 38.
  void EvDragFromOutside() { bDragFromOutside = true; }

  // ---- Inserting and pasting ----
  bool CanClipBeAddedToSequence(unsigned int sequence, const QMClip* clip);
  bool CanFolderBeAddedToSequence(unsigned int sequence, const QMFolder* bin);
  bool GetTracksToPasteTo(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode, int& video,
                          int& audio);
  bool CanInsertClipsIntoSequence(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode,
                                  int video, int audio);
  bool WillInsertConflict(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode, int video,
                          int audio);
  bool InsertClipsIntoSequence(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode,
                               bool retainHandles, QMHandleList* newHandles, bool makeVisible);
  void AddSelectedClipsToSequence(int position, int row, int time, const QMHandleList* items) override;
  // The bins' selection, or with none the project clip the timeline's main selection shows.
  void EvAddSelectedClipsToSequence(int position);
  // The project clip the timeline's main selection was made from (for a video's sound, the
  // video); 0 for none.
  uint32_t GetMainSelectionSourceClip();
  void CmPaste(QMSequenceAddClipsMode mode);
  void CmPasteInSequence(QMSequenceAddClipsMode mode);
  void QyCanPasteInSequence(QMSequenceAddClipsMode mode, bool* answer);
  bool CmPasteInTimelineSequence(QMSequenceAddClipsMode mode);
  void CmPasteInStoryboardSequence();
  // Messages 49 and 50: the track whose context menu is open, 0 for none.
  void SetContextMenuTrack(uint32_t track) { hContextMenuTrack = track; }

  // ---- Cut, copy and the program clipboard ----
  void CmCutCopy(bool cut);
  void CmCutCopyInSequence(bool cut);
  void CmCutCopyInProject(bool cut);
  void ClipboardCutCopyList(bool cut, QMHandleList& items);
  void CopyClipsFromSequence(QMSequenceCopyInsertObject& set, bool cut);
  void CutCopyClip(QMClip* clip, LList<QMProjectClipboardItem>& list, bool cut);
  uint32_t PasteClip(QMClip* clip, QMClip* linked, unsigned int bin);
  void CmPasteInProject();
  void CmPasteInProjectCustomFormat();
  void CmPasteInProjectOtherFormats();
  // Message 1035.
  bool CanPasteInFolder(unsigned int bin);
  QMProgramClipboard& GetClipboard() { return clipboard_; }

  // ---- Gaps, tracks and the sequence's view ----
  void GetNewGaps(const LList<QMSequenceGapDescriptor>& before, const LList<QMSequenceGapDescriptor>& after,
                  LList<QMSequenceGapDescriptor>& out) const;
  void CloseGaps(const LList<QMSequenceGapDescriptor>& gaps);
  void RemoveEmptyTracks() override;
  void EnsureRegionIsVisible(int start, int end);
  void ClearSequenceMarkedRegion() override;

  // Drag state of the one move at a time.
  int iDragStartX = -1;
  int vpDragStart = 0;
  bool bDragScrollLeft = false, bDragScrollRight = false;
  bool bDragMoved = false;
  bool bDragTipShown = false;
  bool bDragTargetLocked = false;
  bool bDragOverlaps = false;
  bool bDragFromOutside = false;
  uint32_t hContextMenuTrack = 0;

  // ---- The handler interface's forms of the calls above: message values as they come,
  // pointer-sized, read only during the call ----
  void CmPaste(int mode) override { CmPaste(QMSequenceAddClipsMode(mode)); }
  void CmPasteInSequence(int mode) override { CmPasteInSequence(QMSequenceAddClipsMode(mode)); }
  bool QyCanPasteInSequence(int mode) override {
    bool answer = false;
    QyCanPasteInSequence(QMSequenceAddClipsMode(mode), &answer);
    return answer;
  }
  void EvMoveClipsProgress(intptr_t rows, intptr_t x) override { EvMoveClipsProgress(int(rows), int(x)); }
  void EvMoveClipsEnd(intptr_t rows, intptr_t x) override { EvMoveClipsEnd(int(rows), int(x)); }
  void EvDragClipsScrollViewRegion(intptr_t x) override { EvDragClipsScrollViewRegion(int(x)); }
  void EvDropClipsToTrack(uint32_t row, int time, const QMHandleList* clips) override {
    EvDropClipsToTrack(int(row), time, const_cast<QMHandleList*>(clips));
  }
  using QMMainDialogHandlers::EvDropClipsToTrack;
  void EvDragClipsOverTrack(intptr_t window, intptr_t data) override {
    EvDragClipsOverTrack(reinterpret_cast<QMTrackWindow*>(window), reinterpret_cast<QMTrackWindowDragFilesData*>(data));
  }
  void EvSequenceRegionSelectionChanged() override;

private:
  QMProject& Project() { return host_.GetEditProject(); }
  QMSequence& Sequence() { return *Project().GetSequence(); }
  QMSequenceViewsPanel& Views() { return host_.GetEditViews(); }
  // The snapped time offset of the selected clips dragged to x (Shift: none), the target
  // snapped to or -1.
  int SnappedMoveOffset(int x, int& chosen);
  bool IsAnySelectedClipLocked();
  void MoveGhosts(int rows, int offset);
  void ReselectMain(uint32_t main);
  void AfterUndoRedo();

  QMEditCommandsHost& host_;
  QMProgramClipboard clipboard_;

public:
  // ---- resizing ----
  bool IsStillTrackClip(const QMTrackClip* clip);
  // The deltas of the dragged edges of the selected clips from one position to another,
  // snapped (unless Shift is held) with the flag.
  void SequenceResizeClipGetRealPositions(bool startEdge, int from, int to, int& deltaStart, int& deltaEnd,
                                          bool snap);
  void EvResizeClipsBegin(bool startEdge, bool resetClamping) override;
  void EvResizeClipsBeginSequence(bool startEdge, intptr_t x) override;
  void EvResizeClipsProgressSequence(bool startEdge, intptr_t x) override;
  void EvResizeClipsEndSequence(bool startEdge, intptr_t x) override;
  void EvResizeClipsProgressClipPreview(bool startEdge, intptr_t position) override;
  void EvResizeClipsEndClipPreview(bool startEdge, intptr_t position) override;
  void EvResizeClipsProgress(bool startEdge, int from, int to, bool fromPreview);
  void EvResizeClipsEnd(bool startEdge, int from, int to, bool fromPreview);
  void EvClipChangeDuration(uint32_t clip, int duration) override;
  void EvResizeSequenceBegin() override;
  void EvResizeSequenceProgress(bool startEdge, intptr_t position) override;
  void EvResizeSequenceEnd(bool startEdge) override;

  bool bSequenceResizing = false;
  int vpSequenceResizeIn = 0, vpSequenceResizeOut = 0;

private:
  // The previewed clip's edge before the drag (in or out point, timeline ms); false when
  // nothing is previewed.
  bool GetPreviewReference(bool startEdge, int& reference);
  // The clips a resize acts on: the previewed track clip with its partner, or the selection.
  void GetResizedClips(bool fromPreview, QMHandleList& clips);
  void ResizeProjectClip(QMClip& clip, bool startEdge, int position);
  // Snapped on the timeline; from the preview the previewed clips' limits alone.
  void GetResizeDeltas(bool startEdge, int from, int to, bool fromPreview, const QMHandleList& clips, int& deltaStart,
                       int& deltaEnd);
  // The previewed track clip's handles held to where its edges are being dragged.
  void ClampPreviewToResize(int deltaStart, int deltaEnd);
  int iResizeX = 0;
  bool bResizeSnapped = false;

public:
  // ---- splitting and joining ----
  void EvSplitAllTracks() override;
  void EvSplitVideoTrack(uint32_t index) override;
  void EvSplitAudioTrack(uint32_t index) override;
  void EvSplitClipsSelected() override;
  void EvClipPreviewSplit() override;
  void EvUnSplitClips() override;
  void SetUnsplitPair(uint32_t first, uint32_t second) override {
    hUnsplitFirst = first;
    hUnsplitSecond = second;
  }

  // The two clips the timeline's context menu offered to join.
  uint32_t hUnsplitFirst = 0, hUnsplitSecond = 0;

private:
  // The video or audio tracks (every one for index 0, else the one at index - 1).
  void SplitTracksOfKind(int type, uint32_t index, const char* caption);
  void AfterSplit();

public:
  // ---- deleting and removing ----
  // leaveGap: a plain delete (true) or a ripple delete (false).
  void CmDelete(bool leaveGap) override;
  void CmDeleteInSequence(bool leaveGap);
  void EvDeleteSelectedTrackClips(bool leaveGap) override;
  void EvDeleteSelectedSequenceRegion();
  void EvCloseTrackGap(uint32_t track, intptr_t time) override;
  void EvCloseSequenceGap(intptr_t time) override;
  // One bin item; the three flags are shared by all items of one removal. True when removed.
  bool EvRemoveItem(unsigned int item, bool& sameForAll, bool& confirmed, bool& undoOpened);
  // An empty list: the bins' selection.
  void EvRemoveItems(QMHandleList& items);
  void EvRemoveItems() override;
  void CmSequenceDeleteSequence() override;
  void DeleteSequence(uint32_t sequence) override;
  // "Sequence %i" in the sequences bin, selected, its first tracks open, as an undo step.
  void CmAddNewSequence() override;
  void EvSequenceTabBarTabCloseRequested(uint32_t sequence) override;
  void RemoveEmptySequenceTrackClips();
  bool bDeleteLockedInfoShown = false;

  // ---- tracks and groups ----
  void EvTrackSelect(uint32_t track) override;
  void EvToggleTrackOutput(uint32_t track) override;
  void EvTrackMuteToggle(uint32_t track) override;
  void EvToggleTrackMute(uint32_t track) override;
  void EvToggleTrackSolo(uint32_t track) override;
  void EvToggleTrackLocked(uint32_t track) override;
  void EvToggleTrackCollapsed(uint32_t track) override;
  void EvTrackRename(uint32_t track) override;
  void EvTrackMoveUp(uint32_t track, int places) override;
  void EvTrackMoveDown(uint32_t track, int places) override;
  // -1: every empty track.
  void EvDeleteTrack(int64_t track) override;
  void EvChangeTrackVolume(uint32_t track, int percent) override;
  void EvChangeTrackPan(uint32_t track, int percent) override;
  // The percent is the value at the start of the drag.
  void EvChangeTrackVolumeFinished(uint32_t track, int percent) override;
  void EvChangeTrackPanFinished(uint32_t track, int percent) override;
  void EvGroupSelectedTrackClips() override;
  void EvUnGroupSelectedTrackClips(bool withUndo) override;
  void EvRemoveFromGroup() override;

private:
  // The deletes' common ending: the model put back in order, the views told.
  void FinishTrackClipDelete();
  // One flag of the current sequence's track inverted as an undo step.
  void ToggleTrackFlag(uint32_t track, const char* setCaption, const char* clearCaption, bool QMTrack::*flag);
  void FinishTrackDrag(uint32_t track, int startPercent, double QMTrack::*value, const char* caption);

public:
  // ---- navigation, zoom and bookmarks ----
  // The window's timeline control, sequence window refreshes, sequence preview and boxes;
  // null: the do-nothing host.
  void SetNavigationHost(QMSequenceNavigationHost* host);
  void CmSequencePlayerZoomIn() override;
  void CmSequencePlayerZoomOut() override;
  void CmSequencePlayerZoomEntire() override;
  void CmSequenceZoomToSelection() override;
  void CmSequencePlayerGotoPosition() override;
  // 1 forward, 0 backward.
  void CmIterateTimeToClipBorder(int direction) override;
  void CmNavigateToClipBoundary(bool forwards) override;
  void CmSequenceBookmarkNext() override;
  void CmSequenceBookmarkPrev() override;
  void EvBookmarksGoto(int command) override;
  void CmSequenceBookmarkSet(int position) override;
  void CmSequenceBookmarkAdd() override;
  void CmSequenceBookmarkEdit() override;
  void CmSequenceBookmarkRemove() override;
  void EvSequenceBookmarksChanged() override;
  void EvJumpToClipInSequence(int command, uint32_t clip) override;
  // The timeline control's cursor moved.
  void EvSequenceTimelinePositionChanged() override;
  // A new position for the sequence (the preview's while it plays): stored, the region
  // follows it.
  void EvSequenceTimelinePositionChanged(intptr_t position) override;
  void EvSequenceTimelineViewRegionChanged() override;
  void EvSequenceTimelineViewRegionChanged(intptr_t start, intptr_t end) override;
  void EvClipPreviewTimelineViewRegionChanged(intptr_t pane) override;
  void EvSeqencePan(intptr_t start, intptr_t end) override;

  // Transitions and effects
  void EvTrackClipTransition(uint32_t trackClip) override;
  void TransitionSelectionMenu(bool underToolbar) override;
  // Type 0 removes; a length of 0 keeps an old transition's, or takes the default.
  void CmTransitionSet(int type, int length) override;
  void CmTransitionDurationSet(int length);
  void CmTransitionProperties() override;
  void EvTransitionPopupWindowClosed() override;
  void EvTrackClipTransitionDuration(uint32_t trackClip) override;
  void EvTransitionDurationChanged(uint32_t trackClip, int length) override;
  // The value is the browser (a QMEffectsPopupWindow), read during the call.
  void EvEffectsPopupWindowApplyTransition(intptr_t popup) override;
  void EvEffectsPopupWindowTransitionProperties(intptr_t) override {
    browserActed_ = true;
    CmTransitionProperties();
  }
  void AddVideoEffectAndOpenDialog(int type) override;
  void AddAudioEffectAndOpenDialog(int type) override;
  void CmEffectsDialog(bool video, uint32_t clip) override;
  void EvSelectedTrackClipEffect(bool linked) override;
  void EvClipRemoveEffectsAndTransitions(uint32_t clip) override;
  void EvEffectsPopupWindowApplyEffect(int number) override;
  void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) override { CmEffectsDialog(true, clip); }
  void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) override { CmEffectsDialog(false, clip); }
  // The timeline clip whose transition button was pressed; while set, the transition
  // commands act on it alone.
  uint32_t hTransitionButtonClip = 0;
  // The clip the open effects dialog edits; 0 while none is open.
  uint32_t hEffectsDialogClip = 0;

private:
  // A button of the open transitions browser ran its command.
  bool browserActed_ = false;
  // The clips a transition command acts on; false when it acts on none.
  bool GetTransitionClips(std::vector<uint32_t>& clips);
  // The common ending of the transition commands: repaired, sorted, shown, saved.
  void FinishTransitionEdit(bool report);
  bool IsEffectEditRefused(const QMClip& clip);
  void AddEffectAndOpenDialog(int type, bool video);
  // The effects dialog on the clip; true when the dialog was closed with OK.
  bool RunEffectsDialog(uint32_t clip, bool video, LEffectChain& result, bool& changed);

private:
  QMSequenceNavigationHost& Navigation() { return *navigation_; }
  // Jumps to a bookmark's position in the sequence, the preview and the timeline.
  void GoToBookmarkPosition(int position);
  static QMSequenceNavigationHost& NoNavigation();
  QMSequenceNavigationHost* navigation_ = &NoNavigation();

public:
  // ---- Fades and clip volume ----
  void EvClipFadeIn() override;
  void EvClipFadeIn(uint32_t clip) override;
  void EvClipFadeOut() override;
  void EvClipFadeOut(uint32_t clip) override;
  void EvFadeIn(uint32_t clip, int length, bool undo);
  void EvFadeOut(uint32_t clip, int length, bool undo);
  void EvTrackClipRemoveFadePoints() override;
  void EvClearFadePoints(uint32_t clip, bool undo) override;
  // The list is read only during the call.
  void EvUpdateSoundClip(uint32_t clip, const LList<LSoundClipFadePoint>& points, bool undo);
  void EvUpdateSoundClip(uint32_t clip, intptr_t points, bool undo) override;
  void EvDeleteFadePoint(uint32_t clip, int time, bool undo) override;
  void EvTrackClipFadeIn(uint32_t trackClip) override;
  void EvTrackClipFadeInDurationChanged(uint32_t trackClip, int duration) override;
  // The pop-up form needs the window's volume pop-up; the dialog form edits as one step.
  void EvClipVolume(uint32_t clip, bool popup) override;
  void EvClipVolume(uint32_t clip) override;
  void ChangeClipVolume(uint32_t clip, LdB<float> volume, bool mute);
  void EvVolumeSliderPopupWindowClosed() override;
  void EvTrackClipVolumeChanged(uint32_t trackClip, double fraction) override;
  void EvTrackClipMuted(uint32_t trackClip, bool muted) override;
  void EvSelectedTrackClipMuteUnmute() override;
  void EvEffectsPopupWindowFadeIn(uint32_t clip) override;
  void EvEffectsPopupWindowFadeOut(uint32_t clip) override;
  void EvEffectsPopupWindowNoFade(uint32_t clip) override;
  void EvEffectsPopupWindowVolume(uint32_t clip) override;

private:
  // The clip of a fade point edit, after the undo step when one is asked; null for none.
  QMClip* FadeTarget(uint32_t clip, bool undo, const char* caption);
  // The views and previews after the fade points of the clip changed.
  void AfterFadePointsChanged(const QMClip& clip);
  // The effects browser's clip, or for one that carries no sound its partner; 0 for none.
  uint32_t BrowserSoundClip(uint32_t clip);

public:
  // ---- Speed, duration, picture settings and text clips ----
  void EvClipSpeedChange(uint32_t clip) override;
  void EvEffectsPopupWindowSpeedChange(uint32_t clip) override { EvClipSpeedChange(clip); }
  void CmReverseClip(uint32_t clip) override;
  void EvTrackClipDuration(uint32_t trackClip) override;
  void EvRotateClips(int angle, const QMHandleList& clips) override;
  void EvRotateClip(uint32_t clip, int angle) override;
  void EvFlipClips(bool horizontal, bool vertical, const QMHandleList& clips);
  void EvFlipClipsProjectWindow(bool horizontal, bool vertical) override;
  void EvFlipClipClipPreview(bool horizontal, bool vertical) override;
  void EvForceAspectRatio(int x, int y, bool crop, const QMHandleList& clips);
  void EvForceAspectRatioProjectWindow(int x, int y, bool crop) override;
  void EvForceAspectRatioClipPreview(int x, int y, bool crop) override;
  void EvClipSolidColorChanged(uint32_t clip, uint16_t red, uint16_t green, uint16_t blue) override;
  void EvClipGradientColorChanged(const QMClipBlank& settings);
  void EvClipGradientColorChanged(intptr_t settings) override;
  void EvClipColorModeChanged(uint32_t clip, bool solid) override;
  void EvChangeClipThumbPosition(uint32_t clip, int position) override;
  // Text clips.
  void CmAddText() override;
  // A new text clip of the text in the bins, placed on the sequence when it holds clips.
  void CreateTextClip(const char* text);
  void EvTextClipUpdated(uint32_t clip) override;
  void EvTextClipAttributesChanging(const char* richText, const QMRichTextSourceSettings& settings);
  void EvTextClipAttributesChanging(intptr_t richText, intptr_t settings) override;
  void EvTextClipAttributesFinishedChanging(const QMClipText& before);
  void EvTextClipAttributesFinishedChanging(intptr_t before) override;
  void EvTextClipOffsetStartedChanging() override;
  void EvTextClipOffsetChanging(float x, float y) override;
  void EvTextClipOffsetFinishedChanging(float x, float y) override;

private:
  // The clip a speed change is made on: a timeline sound's linked picture, else the clip.
  uint32_t SpeedChangeTarget(uint32_t clip);
  // The picture commands' common frame: one step, then each image or video clip of the
  // list changed, the previews and views told.
  template <class Change>
  void ChangePictureClips(const char* caption, const QMHandleList& clips, Change change);
  // The sequence preview and views after a project clip's picture changed.
  void RefreshDerivedClips(uint32_t clip, bool reloadClipPreview);
  // The clip preview's active clip as a text clip (the project clip of a track clip); null
  // for none. The track clip, if any, comes in trackClip.
  QMClipText* ActiveTextClip(QMTrackClip** trackClip);

public:
  // ---- Clip files, linked audio, bins and sequences ----
  // The file chooser for the clip (a track clip stands for its project clip) until a file
  // of its kind is chosen; the change is one undo step, taken back when it fails.
  void EvClipChangeFile(uint32_t clip) override;
  // The clip and its partner read the new file (probed by the media import), named and
  // sized after it with their track clips; false, changing nothing, when the file lacks
  // the video or sound the old one had or cannot be read.
  bool ChangeClipFile(uint32_t clip, const char* path);
  void EvClipProperties(uint32_t clip) override;
  void CmClipProperties() override;
  // A new project clip (with its partner) over in..out of the clip, in the clip's bin.
  void EvClipPreviewSaveNewClip(uint32_t clip, int in, int out) override;
  void EvTrackClipRestoreLinkedAudio(uint32_t trackClip) override;
  void EvSelectedTrackClipUnlink() override;
  void EvGoToOriginalClip() override;
  void CmMoveToFolder(int command) override;
  // The bins' selection into the bin; moved (may be null) is set when anything moved.
  void MoveToFolder(uint32_t bin, bool* moved);
  // Message 1024: the bin and the flag's address, read during the call.
  void MoveToFolder(intptr_t bin, intptr_t moved) override {
    MoveToFolder(uint32_t(bin), reinterpret_cast<bool*>(moved));
  }
  void EvRightClickRenameSequence() override;

private:
  // The kind of clip a file makes: 2 image, 3 video, 5 sound, 0 none.
  int MediaFileKind(const char* path);
};

// QMEditCommands: the main window's editing handlers that change the project as undo
// steps: the undo frame and the selection, moving clips with snapping and ripple,
// inserting and pasting clips, cut and copy on the timeline and in the bins. Each handler
// refuses before anything changes, opens one undo step, changes the model through the
// operations of project/, puts the sequence back in order and asks the views for what
// changed. The window it serves is reached through QMEditCommandsHost, so that the
// commands run headless with a fake host. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog_handlers.h"
#include "app/sequence_navigation_host.h"
#include "llib/gen/process_interface.h"
#include "project/program_clipboard.h"
#include "project/project.h"
#include "project/sequence_gaps.h"
#include "project/sequence_insert.h"
#include "ui/sequence_views_panel.h"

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
  // Where a paste of other programs' content ends: media files added to the bins, a new
  // text clip. Not there yet by default.
  virtual void AddFiles(const std::vector<std::string>& /*paths*/) { ShowWarning("Not available yet", "Paste"); }
  virtual void AddFile(const char* /*path*/) { ShowWarning("Not available yet", "Paste"); }
  virtual void AddTextClip(const char* /*text*/) { ShowWarning("Not available yet", "Paste"); }
  // The clipboard's sound written to the path under the progress "Pasting Audio".
  virtual LProcessResult RunPasteAudio(const char* path);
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
  void GetSelectedClips(QMHandleList& out, bool fromBins, bool nonSound);
  void CmSelectAll();
  void CmSelectAllInProject();
  void CmSelectAllInSequence();
  void EvTrackClipSelection() override;
  void EvTrackClipSelection(unsigned int clip);
  void EvSequenceRegionSelectionChanged(int position, int markStart, int markEnd);
  void CmNewSequence(QMProject& project) override { QMMainDialogHandlers::CmNewSequence(project); }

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
  void EvAddSelectedClipsToSequence(int position);
  void CmPaste(QMSequenceAddClipsMode mode);
  void CmPasteInSequence(QMSequenceAddClipsMode mode);
  void QyCanPasteInSequence(QMSequenceAddClipsMode mode, bool* answer);
  bool CmPasteInTimelineSequence(QMSequenceAddClipsMode mode);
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

  QMEditCommandsHost& host_;
  QMProgramClipboard clipboard_;

  // ---- navigation, zoom and bookmarks ----
public:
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

private:
  QMSequenceNavigationHost& Navigation() { return *navigation_; }
  // Jumps to a bookmark's position in the sequence, the preview and the timeline.
  void GoToBookmarkPosition(int position);
  static QMSequenceNavigationHost& NoNavigation();
  QMSequenceNavigationHost* navigation_ = &NoNavigation();
};

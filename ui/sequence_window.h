// QMSequenceWindow: one track area of the timeline (kind 1 the video tracks, kind 2 the
// audio tracks): a column of track headers and the track view beside them, scrolling
// vertically. It relays its children's messages to the host, renumbered as the main window
// expects them; records and objects it passes by address live only during the send. Of
// its own it handles the track menus, renaming, reordering by header drags, selection
// clicks and drops.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/gen/point.h"
#include "llib/gui/drag_drop_handler.h"
#include "llib/gui/drop_target.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/mouse_capture.h"
#include "llib/gui/paint_background.h"
#include "ui/engine_thumb_frame_requests.h"
#include "ui/track_view.h"
#include "ui/track_window.h"

class LPopupMenu;
class QMEngine;
class QMTrack;
class QMTrackClip;

// The drop record of messages 15 and 16.
struct QMTrackDropData {
  int32_t type;
  int32_t row;
  int32_t position;
};

// The drag-over record of message 17.
struct QMTrackWindowDragFilesData {
  int32_t x;
  uint8_t flag;
};

class QMSequenceWindow : public LEmbeddedWindow,
                         public LMouseCapture,
                         public LDropTarget,
                         public LDragDropHandler,
                         public LPaintBackgroundCustom,
                         public LInterWinMessageHandler {
public:
  static constexpr int kHeaderWidth = 208;
  static constexpr int kTrackViewId = 1001;

  QMSequenceWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache, LVideoTimeLineControl& timeline,
                   int type);
  ~QMSequenceWindow() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMButtonUp(int x, int y) override;
  // Another button pressed while panning ends the pan.
  void EvLButtonDown(int, int) override { EndPan(); }
  void EvRButtonDown(int, int) override { EndPan(); }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override;

  bool EvDragStarted(LDroppedFileData&) override { return true; }
  bool EvDragStarted(LDroppedListViewElement) override { return true; }
  bool EvDragStarted(LDroppedImageSelectionListElement) override { return true; }
  void EvDragging(LDroppedFileData& data) override;
  void EvDragging(LDroppedListViewElement element) override;
  void EvDragging(LDroppedImageSelectionListElement element) override;
  void EvDropFiles(LDroppedFileData& data) override;
  void EvDropListViewElement(LDroppedListViewElement& element) override;
  void EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) override;
  void EvDragStopped() override { OnLeave(); }
  bool OnDragOver(int x, int y) override;
  void OnDrop(int x, int y) override;
  void OnLeave() override;

  // Called by the host.
  void UiUpdateSequence();
  void UpdateTrackData();
  void UpdateAllTracks();
  void UiUpdateAllTracks() { UpdateAllTracks(); }
  void UiUpdateScroll() { TrackView.Update(); }
  void UpdateTimelineCursor() { TrackView.UpdateTimelineCursor(); }
  void ExpandInitialTrack();
  QMTrackWindow* GetTrackAtIndex(unsigned long index) const;
  QMTrackWindow* GetControlsForTrack(unsigned handle) const;
  int FindTrack(unsigned handle) const;
  // left, top, right, bottom in track-view pixels; index -1 the strip after the last row.
  LRectangle ComputeTrackBounds(int index);
  LRectangle ComputeClipBounds(int index, unsigned clip);
  // The same for a clip of the track at index, found already.
  LRectangle ComputeClipBounds(int index, const QMTrackClip& placed);
  void ScrollToShowTrack(const QMTrackWindow* header);
  void AddGhostClip(int track, QMGhostClip* ghost) { TrackView.AddGhostClip(track, ghost); }
  void ClearAllGhostClips() { TrackView.ClearGhostClips(); }
  void ShowRippleInsertLine(int position) { TrackView.qmInsertionLine = position; }
  void SetSnapLine(int position) { TrackView.qmSnapLine = position; }
  void ClearSnapLine() { TrackView.qmSnapLine = -1; }
  bool IsSnapping() const { return TrackView.qmSnapLine != -1; }
  void ClearSelection();
  void CancelDrag() { EndDrag(); }
  void EndDrag();
  void BeginDrag(int a, int b);
  void BeginResizeStart(int) { iDragInProgress = 2, iTrackOffset = 0; }
  void BeginResizeEnd(int) { iDragInProgress = 3, iTrackOffset = 0; }
  void ResizeStart(int) { UpdateAllTracks(); }
  void ResizeEnd(int) { UpdateAllTracks(); }
  void OnMouseOut();
  void UiResetDBDisplays();
  void UiUpdateDBDisplays();
  void EvTrackControlPanelRightClick(int track, int position);

  QMTrackView& GetTrackView() { return TrackView; }
  unsigned GetTrackCount() const { return uTrackCount; }
  int GetDragInProgress() const { return iDragInProgress; }
  int GetTrackOffset() const { return iTrackOffset; }
  int GetTrackDragIndex() const { return iTrackDragIndex; }
  bool IsDraggingTracks() const { return bDraggingTracks; }
  bool IsPanning() const { return bPanning; }
  int GetInsertLineY() const { return iTrackInsertLineY; }
  int GetDropAreaY() const { return iDropAreaY; }
  int GetDropAreaHeight() const { return iDropAreaHeight; }

  // The seams the window's dialogs and the platform go through.
  virtual void SendMessage(int id, intptr_t a, intptr_t b) { SendParentInterWinMessage(id, a, b); }
  virtual void ShowMenu(const LPopupMenu& menu);
  // The rename entry on the buffer; false when cancelled.
  virtual bool AskTrackName(char* buffer);
  // The mouse in this window's pixels.
  virtual LPoint GetMousePoint();

  void EvSelectClip(uint32_t clip);
  void EvTrackRightClick(const QMTrackClip* clip, int zone);
  void EvTrackDrag(uint32_t track);
  void EvTrackDragEnd(uint32_t track);
  void EvEndDrag(int x, bool cancel);
  // The middle button went down on the track view at (x, y) of the view.
  void BeginPan(int x, int y);
  void EndPan();
  void CmMoveTrack(bool up, int count);
  void CmRenameTrack();

private:
  QMSequence* Sequence() const;
  void SetVisibleTracks(unsigned n);
  bool FirstTrackEmpty() const;
  int ExpandedHeight() const;
  int HeaderHeight(const QMTrackWindow& header, int expanded) const;
  uint32_t ActiveTrack() const;
  // The row under a point of this window, -1 for none.
  int RowAt(int y);
  LPoint ConvertRealWindowPointToSequencePoint(int x, int y);
  void SendDrop(int x, int y, bool files, const LDroppedFileData* data);
  void FocusFirst() { SendMessage(9000, intptr_t(this), 0); }
  void Relayout();
  void AppendPasteItem(LPopupMenu& menu, bool& answer, int query, int id, const char* text, const char* shortcut);

  QMGUICacheManager& GUICacheManager;
  QMProject& Project;
  QMEngine& Engine;
  LVideoTimeLineControl& Timeline;
  int Type;
  unsigned uTrackCount = 0;
  std::vector<std::unique_ptr<QMTrackWindow>> arTrackWindows;
  QMTrackView TrackView;
  QMEngineThumbFrameRequests thumbRequests_;
  int iDragInProgress = 0;
  int iTrackOffset = 0;
  int iTrackOffsetStart = -1;
  bool bDraggingTracks = false;
  int iTrackDragIndex = -1;
  int iTrackInsertLineY = -1;
  int qmRightClicked = -1;
  int iDropAreaY = 0;
  int iDropAreaHeight = 0;
  bool bDragging = false;
  LPoint ptDragOver{0, 0};
  // Middle-button panning: where it began, in track-view x and visible y, and what the
  // scroll position and the view region were then.
  bool bPanning = false;
  int iPanStartX = -1;
  int iPanLastX = -1;
  int iPanScrollbarStartY = -1;
  int iPanStartY = -1;
  int iPanLastY = -1;
  int qmViewRegionStartPanStart = -1;
  int qmViewRegionEndPanStart = -1;
  int contentHeight_ = 0;
  bool initialised_ = false;
};

// QMSequenceViewsPanel: what the main window asks of its sequence views (the timeline or
// the storyboard under the sequence tabs). The sequence host derives from it; until it
// exists the main window shows this empty panel.
#pragma once

#include "engine/process_queue_interface.h"
#include "engine/queue_item_base.h"
#include "llib/gui/embedded_window.h"
#include "project/ghost_clip.h"
#include "project/handle_list.h"
#include "ui/focus_window.h"

class QMSequenceViewsPanel : public QMFocusWindowT<LEmbeddedWindow> {
public:
  void InitDialog() override { InitFocusWindow(); }
  void DestroyDialog() override { DestroyFocusWindow(); }
  void LayoutControls(int, int, int, int) override {}

  virtual bool IsStoryboard() const { return false; }
  // The main window's choice of view: 3 the storyboard, else the timeline.
  virtual void SetSequenceWindowMode(int /*mode*/) {}
  virtual void HideCursorTool() {}
  virtual void ClearSelection() {}
  // Moves the main selection by (step along the track, step across tracks).
  virtual void MoveSelection(int /*along*/, int /*across*/) {}
  virtual void Redraw() {}
  // The toolbar tab the views now serve (tracks keep per-tab state).
  virtual void SetToolbarTab(int /*tabId*/) {}

  // ---- What the editing commands ask of the views: reloads, the cursor and regions of
  // the current timeline, the marked region, drag feedback (ghosts, snap line, ripple
  // marker, the offset tip, the cursor shape) and scrolling. Nothing by default. ----
  virtual void ReloadViewData() {}
  virtual void ReloadTrackData() {}
  virtual void Relayout() {}
  virtual void RedrawCursor() {}
  virtual void SetTimelinePosition(int /*position*/) {}
  virtual int GetTimelinePosition() { return 0; }
  // The visible region and the length of the current timeline.
  virtual void SetTimelineRegion(int /*start*/, int /*end*/) {}
  virtual void GetTimelineRegion(int& start, int& end) const {
    start = 0;
    end = 1;
  }
  virtual void SetTimelineLength(int /*length*/) {}
  virtual int GetTimelineLength() const { return 1; }
  // The timeline position under an x pixel of the track area.
  virtual int GetPositionFromPixel(int x) const { return x; }
  virtual int GetTrackAreaWidth() const { return 0; }
  // False when no region is marked.
  virtual bool GetMarkedRegion(int& /*start*/, int& /*end*/) const { return false; }
  virtual void ClearMarkedRegion() {}
  virtual void RemoveGhosts() {}
  virtual void AddGhost(const QMGhostClip& /*ghost*/, bool /*audio*/, int /*row*/) {}
  // -1 hides them.
  virtual void SetSnapLine(int /*position*/) {}
  virtual void SetRippleInsertLine(int /*position*/) {}
  // The offset tip at an x pixel of the track area.
  virtual void ShowTip(const char* /*text*/, int /*x*/) {}
  virtual void HideTip() {}
  // A theme cursor: 0 arrow, 18 not allowed.
  virtual void SetDragCursor(int /*cursor*/) {}
  virtual void ScrollToTrack(uint32_t /*track*/) {}
  virtual void ScrollToClip(uint32_t /*trackClip*/) {}
  // ---- What the main window's messages, notifications and timers ask of the views ----
  virtual void ShowCursorTool() {}
  virtual void RedrawSimple() {}
  virtual void ReloadMoveBar() {}
  virtual void RefreshLevels() {}
  virtual void ZoomIn() {}
  virtual void ZoomOut() {}
  virtual bool CanZoomIn() const { return false; }
  // The timeline's whole and visible spans, for the zoom-out query.
  virtual int GetTotalSpan() const { return 0; }
  virtual int GetVisibleSpan() const { return 0; }
  virtual void UpdateThumbnails(const QMHandleList& /*trackClips*/) {}
  virtual void RedrawCacheBars(const QMHandleList& /*clips*/) {}
  // The storyboard's thumbnails queue's reports; a finished job's item is freed here.
  virtual void EvQueuedNotifyData(unsigned /*type*/, const void* data, unsigned long /*length*/) {
    const auto* record = static_cast<const QMProcessQueueNotificationData*>(data);
    if (record != nullptr && record->kind == QMProcessQueueNotificationData::kFinished)
      delete record->item;
  }
};

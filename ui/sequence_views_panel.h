// QMSequenceViewsPanel: what the main window asks of its sequence views (the timeline or
// the storyboard under the sequence tabs). The sequence host derives from it; until it
// exists the main window shows this empty panel.
#pragma once

#include "llib/gui/embedded_window.h"
#include "project/handle_list.h"
#include "ui/focus_window.h"

class QMSequenceViewsPanel : public QMFocusWindowT<LEmbeddedWindow> {
public:
  void InitDialog() override { InitFocusWindow(); }
  void DestroyDialog() override { DestroyFocusWindow(); }
  void LayoutControls(int, int, int, int) override {}

  virtual bool IsStoryboard() const { return false; }
  virtual void HideCursorTool() {}
  virtual void ClearSelection() {}
  // Moves the main selection by (step along the track, step across tracks).
  virtual void MoveSelection(int /*along*/, int /*across*/) {}
  virtual void Redraw() {}
  // The toolbar tab the views now serve (tracks keep per-tab state).
  virtual void SetToolbarTab(int /*tabId*/) {}

  // ---- What the main window's messages, notifications and timers ask of the views ----
  virtual void ShowCursorTool() {}
  virtual void RedrawSimple() {}
  virtual void ReloadMoveBar() {}
  virtual void UpdateTrackData() {}
  virtual void RefreshLevels() {}
  virtual void ZoomIn() {}
  virtual void ZoomOut() {}
  virtual bool CanZoomIn() const { return false; }
  // The timeline's whole and visible spans, for the zoom-out query.
  virtual int GetTotalSpan() const { return 0; }
  virtual int GetVisibleSpan() const { return 0; }
  virtual void UpdateThumbnails(const QMHandleList& /*trackClips*/) {}
  virtual void RedrawCacheBars(const QMHandleList& /*clips*/) {}
  virtual void RepaintFocusFrame() {}
  // The storyboard's thumbnails queue's reports.
  virtual void EvQueuedNotifyData(unsigned /*type*/, const void* /*data*/, unsigned long /*length*/) {}
};

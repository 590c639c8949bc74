// QMClipPreviewPanel: what the main window asks of a preview pane (the clip preview and the
// sequence preview), docked or floating. The preview classes derive from it; until they
// exist the main window shows this empty panel.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dockable_embedded_window.h"

class QMClipPreviewPanel : public QMDockableEmbeddedWindow {
public:
  void LayoutControls(int, int, int, int) override {}

  virtual void CloseClip() {}
  // Opens the clip the other instance shows, at its position and view region.
  virtual void TakeClipFrom(QMClipPreviewPanel& /*other*/, bool /*withPosition*/) {}
  virtual void StopPlaying() {}
  // Off while the preview tab bar names the pane.
  virtual void ShowTitleBar(bool /*show*/) {}
  virtual std::string GetStatusText() const { return {}; }
  virtual void ClearStatusText() {}

  // ---- What the main window's commands, messages and notifications ask of a pane ----
  virtual void CmPlayPause() {}
  virtual bool IsPlayback() const { return false; }
  virtual void ScrubForward() {}
  virtual void ScrubBack() {}
  virtual void CmGotoStart() {}
  virtual void CmGotoEnd() {}
  virtual void CmShowPrevNext() {}
  // Ask for the time.
  virtual void CmSetInPoint() {}
  virtual void CmSetOutPoint() {}
  // At the current position.
  virtual void CmInPoint() {}
  virtual void CmOutPoint() {}
  virtual void CmZoomIn() {}
  virtual void CmZoomOut() {}
  virtual void CmZoomFull() {}
  // The clip the pane shows, 0 for none.
  virtual uint32_t GetActiveClip() const { return 0; }
  // What the menus and the toolbar are enabled by.
  virtual int GetPosition() const { return 0; }
  virtual bool IsAtEnd() const { return false; }
  virtual bool CanZoomIn() const { return false; }
  virtual bool IsZoomedIn() const { return false; }
  virtual bool IsSaveAsNewClipEnabled() const { return false; }
  virtual void OpenClip(uint32_t /*handle*/, bool /*force*/) {}
  virtual void ReloadSource(bool /*keepFlags*/) {}
  virtual void ReloadActiveClip() {}
  virtual void UpdateThumbframes() {}
  virtual void UpdateMarkedRegion() {}
  virtual void StartAutoScroll() {}
  virtual void StopAutoScroll() {}
  virtual void TimelineCursorDrag() {}
  virtual void TimelineCursorDrop() {}
};

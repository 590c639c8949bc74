// QMClipPreviewPanel: what the main window asks of a preview pane (the clip preview and the
// sequence preview), docked or floating. The preview classes derive from it; until they
// exist the main window shows this empty panel.
#pragma once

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
};

// QMClipBinsPanel: what the main window asks of the clip bins, docked or floating. The
// bins view derives from it; until it exists the main window shows this empty panel.
#pragma once

#include "ui/dockable_embedded_window.h"
#include "ui/focus_window.h"

class QMClipBinsPanel : public QMFocusWindowT<QMDockableEmbeddedWindow> {
public:
  void InitDialog() override { InitFocusWindow(); }
  void DestroyDialog() override { DestroyFocusWindow(); }
  void LayoutControls(int, int, int, int) override {}

  virtual void ClearSelection() {}
  // Re-reads the bins' clip list.
  virtual void UiClipsChangeApply() {}
  virtual void ResetColumnWidths() {}
};

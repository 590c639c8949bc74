// QMSequenceViewsPanel: what the main window asks of its sequence views (the timeline or
// the storyboard under the sequence tabs). The sequence host derives from it; until it
// exists the main window shows this empty panel.
#pragma once

#include "llib/gui/embedded_window.h"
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
};

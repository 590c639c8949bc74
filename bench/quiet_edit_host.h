// The editing commands' host window as the benchmarks need it: a project and sequence
// views, and a window that does nothing else (no autosave, no boxes, nothing repainted),
// so a figure is the commands' own cost.
#pragma once

#include "app/edit_commands.h"
#include "project/project.h"

template <class Views = QMSequenceViewsPanel>
class QMQuietEditHost : public QMEditCommandsHost {
public:
  QMProject& GetEditProject() override { return project; }
  QMSequenceViewsPanel& GetEditViews() override { return views; }
  unsigned& PendingViewUpdates() override { return pending; }
  void AutoSave() override {}
  void SetDirty(bool dirty) override { project.SetDirty(dirty); }
  void EvUndoRedoComplete() override {}
  void UpdateViews() override { pending = 0; }
  void UpdateTimeline() override {}
  void UpdateGUI() override {}
  bool IsKeyPressed(unsigned) override { return false; }
  bool IsBinsFocused() override { return false; }
  void GetBinsSelection(QMHandleList&) override {}
  void ClearBinsSelection() override {}
  void SelectAllInBins() override {}
  uint32_t GetCurrentBin() override { return 0; }
  QMClipboardMarker& GetClipboardMarker() override { return marker; }
  void ShowWarning(const char*, const char*) override {}
  bool AskYesNo(const char*, const char*, const char*, const char*) override { return true; }

  QMProject project{true};
  Views views;
  QMInProcessClipboardMarker marker;
  unsigned pending = 0;
};

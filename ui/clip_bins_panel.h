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
  // The details view's sort column (-1 none) and direction, and the columns that hold the
  // date and the notes (-1 when there are none).
  virtual void GetSortState(int& column, bool& descending, int& dateColumn, int& notesColumn) {
    column = dateColumn = notesColumn = -1;
    descending = false;
  }
  virtual void ShowDateAndNotesColumns(bool /*date*/, bool /*notes*/) {}
  // Sorts by the first column in the current direction: the sort column was hidden.
  virtual void SortByFirstColumn() {}
};

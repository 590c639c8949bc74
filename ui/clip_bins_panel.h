// QMClipBinsPanel: what the main window asks of the clip bins, docked or floating. The
// bins view derives from it; until it exists the main window shows this empty panel.
#pragma once

#include <vector>

#include "project/handle_list.h"
#include "ui/dockable_embedded_window.h"
#include "ui/focus_window.h"

class QMClip;
class QMFolder;

class QMClipBinsPanel : public QMFocusWindowT<QMDockableEmbeddedWindow> {
public:
  void InitDialog() override { InitFocusWindow(); }
  void DestroyDialog() override { DestroyFocusWindow(); }
  void LayoutControls(int, int, int, int) override {}

  virtual void ClearSelection() {}
  // Re-reads the bins' clip list.
  virtual void UiClipsChangeApply() {}
  // After an edit of the sequences alone: which clips the sequences show may have changed,
  // nothing else the bins list.
  virtual void UiBadgesChangeApply() { UiClipsChangeApply(); }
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

  // ---- What the main window's commands, messages and notifications ask of the bins ----
  // Column -1: the current one; false while the bins cannot sort.
  virtual bool Sort(int /*column*/, bool /*ascending*/) { return false; }
  virtual int GetSortColumn() const { return 0; }
  // 2 descending.
  virtual int GetSortOrder() const { return 1; }
  virtual void SetThumbStyle(bool /*thumbnails*/) {}
  virtual bool IsThumbStyle() const { return false; }
  virtual void CmRename(uint32_t /*handle*/) {}
  virtual void CmNewBin() {}
  virtual void CmDeleteBin(uint32_t /*handle*/) {}
  virtual void CmNewFolder() {}
  virtual void CmUnlinkSelected() {}
  virtual void CmBrowseToSelected() {}
  virtual void CmGoBack() {}
  virtual void GetSelectedItems(QMHandleList& /*list*/, bool /*includeNotReady*/) {}
  virtual bool IsNewFolderEnabled() const { return false; }
  virtual bool SelectClip(uint32_t /*handle*/, bool /*force*/) { return false; }
  virtual void ReloadThumbForClip(uint32_t /*handle*/) {}
  // The current bin's clips whose thumbnail would now come out other than the one last
  // asked for (an undo gives every clip a new object, and most are as they were).
  virtual void ReloadChangedThumbs() {}
  virtual void UpdateClipTextNotProcessing(const QMClip& /*clip*/) {}
  // The same for many clips at once (a file's clips when its sound is ready).
  virtual void UpdateClipsTextNotProcessing(const std::vector<const QMClip*>& clips) {
    for (const QMClip* clip : clips) UpdateClipTextNotProcessing(*clip);
  }
  virtual void UpdateSoundClipTextProcessingPercent(const QMHandleList& /*clips*/, signed char /*percent*/) {}
  virtual void SetClipInfoTip(const QMClip* /*clip*/) {}
  virtual void SetFolderInfoTip(const QMFolder* /*folder*/) {}
  // A short note pointing at the selected clip.
  virtual void SelectedClipBubbleTipShow(const char* /*text*/) {}
  // The clip-list thumbnails queue's reports.
  virtual void EvQueuedNotifyData(unsigned /*code*/, const void* /*data*/, unsigned long /*length*/) {}
};

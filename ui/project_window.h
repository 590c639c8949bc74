// QMProjectWindow: the clip bins panel. One tab per top-level bin (oldest first, then "+"),
// a tool row, and the current bin shown as thumbnails or as a nine-column details list.
// The window itself only adds, renames and deletes bins and folders, renames and unlinks
// clips and opens and closes folders; everything else it asks of the host, the window that
// holds the panel, by inter-window messages (sent, 1019 posted). Out-parameters and caption
// texts in those messages are addresses valid only while the send runs. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "llib/gen/small_map.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/drag_drop_handler.h"
#include "llib/gui/drag_source.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/list_view_sorter.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "project/handle_list.h"
#include "ui/clip_bins_panel.h"

class QMClip;
class QMEngine;
class QMFolder;
class QMGUICacheManager;
class QMComparisonLookup;
class QMProject;
class QMSequencePresence;
struct LKeyToCommandMap;

// The keys the tool row's tips name: place on the sequence, delete the selection.
extern const LKeyToCommandMap arButtonsKeyMap[2];

class QMProjectWindow : public QMClipBinsPanel,
                        public LListViewSorter,
                        public LTimerHandler,
                        public LDragDropHandler,
                        public LDragSource,
                        public LTipWithCheck<LTrackableToolTip>,
                        public LListviewMouseHoverHandler {
public:
  enum : int {
    kTabBar = 3001, kDetails = 3002, kThumbs = 3003, kViewSwitch = 3004, kGoBack = 3005, kNewFolder = 3006,
    kDelete = 3007, kPlace = 3008, kFolderName = 3009, kDock = 3010,
  };
  enum : int {
    kTmHideTip = 2052, kTmRegenerate = 2053, kTmShowTip = 2055, kTmSelChange = 2056, kTmEnable = 2057,
    kTmFinishedThumbs = 2058,
  };
  static constexpr const char* kEmptyText = "Drop media files here to add clips";

  // Without an engine no thumbnails are made; without a GUI cache none are kept.
  QMProjectWindow(QMProject& project, QMEngine* engine, QMGUICacheManager* guiCache);
  ~QMProjectWindow() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int code) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EnableControls() override { TimerSet(kTmEnable, 25); }
  void EvTimer(int id) override;
  int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b) override;

  // Operations of the host.
  void UiClipsChangeApply() override;
  // The thumbnails whose badge no longer matches the sequences get their picture again;
  // the details view, which shows no badge but a sequence's duration, is read again.
  void UiBadgesChangeApply() override;
  void UpdateClipsAddedToSequence() { UiClipsChangeApply(); }
  void ClearSelection() override;
  void ResetColumnWidths() override;
  void SelectAll();
  uint32_t GetSelectedItem();
  int GetSelectedCount();
  // In view order; sub-folders always, clips when they exist and (unless asked) are ready.
  void GetSelectedItems(QMHandleList& list, bool includeNotReady);
  void SetSelectedItem(uint32_t handle);
  bool SelectClip(uint32_t handle, bool force);
  void SetSelectedBin(uint32_t handle, bool refresh);
  void SelectDefaultTab(int clipType);
  uint32_t GetOpenFolder() const;
  uint32_t GetCurrentFolder();
  bool IsNewFolderEnabled() const override;
  void ReloadThumbForClip(uint32_t handle);
  void ReloadChangedThumbs() override;
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length);
  void SetClipInfoTip(const QMClip* clip);
  void SetFolderInfoTip(const QMFolder* folder);
  // A bubble under the current item for 2.5 s: below its middle in the thumbnail view,
  // 20 pixels in from the row's left edge in the details view. Nothing without one.
  void SelectedClipBubbleTipShow(const char* text) override;
  void UpdateClipTextNotProcessing(const QMClip& clip);
  // One look over the list's items for them all: a search of the list per clip cost the
  // square of a large bin.
  void UpdateClipsTextNotProcessing(const std::vector<const QMClip*>& clips) override;
  void UpdateSoundClipTextProcessingPercent(const QMHandleList& clips, signed char percent);
  void RemoveItemsFromList(const QMHandleList& items);
  int GetSelectedItemIndex();
  void SetSelectedItemIndex(int index);
  int GetListItemCount();
  void ShowColumnDate(bool show) { LVShowColumn(kDetails, 7, show); }
  void ShowColumnNotes(bool show) { LVShowColumn(kDetails, 8, show); }
  bool IsSortColumnHidden();
  void GetSortState(int& column, bool& descending, int& dateColumn, int& notesColumn) override;
  void ShowDateAndNotesColumns(bool date, bool notes) override;
  void SortByFirstColumn() override;
  // The details list sorted; the thumbnails take its order too.
  bool Sort(int column, bool ascending) override;
  int GetSortColumn() const override;
  int GetSortOrder() const override;
  void EvLVMouseHoverListView() override { EvLVMouseHoverExit(); }
  void EvLVMouseHoverExit() override;
  void EvLVMouseHoverRow(int row, int column, LPoint& global) override;
  void EvShowTip();
  bool IsThumbStyle() const { return thumbStyle_; }
  void SetReportSelection(bool on) { reportSelection_ = on; }

  // Commands.
  void CmShowListRightClickMenu();
  void CmShowAddToSequencePopup();
  void CmAddSelectedToSequence(int command);
  void CmRename(uint32_t handle);
  void CmNewBin();
  void CmNewFolder();
  void CmDeleteBin(uint32_t handle);
  void CmDeleteSelected();
  bool CmToggleFolderOpen();
  void CmDoubleClickList();
  void CmGoBack();
  void CmUnlinkSelected();
  void CmEditEffects(bool linked);
  void CmBrowseToSelected();
  void SetThumbStyle(bool thumbnails);
  void EvTabBarTabSelected(const LTab& tab);
  void EvTabBarTabRightClicked(const LTab& tab);
  bool GetUniqueBinName(char* name, const char* oldName, uint32_t parent);
  bool IsFolderNameUniqueSibling(const char* name, uint32_t parent) const;
  static void AddAspectRatioMenuItems(LPopupMenu& menu, bool mark, int numerator, int denominator, bool crop);

  // Drops: the bin a point of the window takes the selection into, 0 for none.
  bool GetDropFolderFromTabBar(int x, int y, uint32_t& folder);
  uint32_t GetDropFolder(int x, int y);
  bool DoesFolderTakeSelection(uint32_t folder);
  bool OnDragOver(int x, int y);
  void EvDropFiles(LDroppedFileData& data) override;
  void EvDropImageSelectionListElement(LDroppedImageSelectionListElement element) override;
  void EvDropListViewElement(LDroppedListViewElement& element) override;
  void MoveClipsToFolder(uint32_t folder);

  LTabBar& GetTabBar() { return tabs_; }
  const std::string& GetButtonTip(int id) { return buttonTips_[id]; }
  const char* GetTipText() const { return tipText_.GetString(); }
  int ActiveView() const { return thumbStyle_ ? kThumbs : kDetails; }

protected:
  // What the user is asked and told; tests answer here.
  virtual bool AskText(char* text, const char* title, const char* okText, const char* prompt);
  virtual void Inform(const char* message, const char* caption);
  // 1 the suggested name, 2 cancel, 3 another name.
  virtual int AskNameInUse(const char* message, const char* caption, const char* suggestion);
  virtual void ShowMenu(LPopupMenu& menu, const LPoint* leftAlignedAt);
  virtual void Reveal(const char* path);

  bool Send(int id, intptr_t a = 0, intptr_t b = 0);

private:
  void FillThumbs();
  void FillDetails();
  // Into the order of the views.
  void SortHandles(std::vector<uint32_t>& handles, const QMComparisonLookup& lookup);
  // The details view sorted again, its comparisons looking the items up by handle.
  void SortDetails(int column, bool ascending);
  void TmSelChange();
  void TmEnableControls();
  void TmRegenerateThumbs();
  void SetButtonTip(int id, const char* tip, int icon);
  uint32_t CurrentBin() const;
  void SetCurrentBin(uint32_t handle);
  bool TakesClip(int binType, const QMClip& clip) const;
  const LImageBuffer* Badge();
  // The cached thumbnail with its on-a-sequence badge; false, with the clip's thumbnail
  // asked for when it can be made, when there is none.
  bool CachedThumbPicture(const QMClip& clip, const QMSequencePresence& presence, LGuiImage& out);
  // The thumbnails the queue finished in the last tenth of a second, shown together.
  void TmShowFinishedThumbs();

  QMProject& project_;
  QMEngine* engine_;
  QMGUICacheManager* guiCache_;
  LMap<uint32_t, uint32_t> openFolders_;
  LImageBuffer badge_;
  bool badgeTried_ = false;
  QMHandleList reload_;
  // The picture made of a clip's cached thumbnail, with what it was made of: a reload
  // shows it again instead of copying the thumbnail once more.
  struct MadeThumb {
    const LImageBuffer* source = nullptr;
    const unsigned char* pixels = nullptr;
    LImageFormat format;
    bool badge = false;
    uint64_t stamp = 0;
    LGuiImage picture;
  };
  std::unordered_map<uint32_t, MadeThumb> madeThumbs_;
  // For each clip the thumbnail view shows with its thumbnail: whether the picture shown
  // carries the badge. None for a state picture, which never does. Items no longer shown
  // may stay; only shown ones are looked at.
  std::unordered_map<uint32_t, bool> shownBadges_;
  std::unordered_map<int, LGuiImage> statePictures_;
  LGuiImage folderPicture_;
  bool folderPictureMade_ = false;
  // Finished thumbnails waiting for TmShowFinishedThumbs: a clip, its picture and its stamp.
  struct FinishedThumb {
    uint32_t clip;
    LImageBuffer picture;
    uint64_t stamp;
  };
  std::vector<FinishedThumb> finishedThumbs_;
  LTabBar tabs_;
  uint32_t rightClickedBin_ = 0;
  bool thumbStyle_ = true;
  bool dropAllowed_ = false;
  int hoveredRow_ = -1;
  LStringLongTemplate<char> tipText_;
  bool selectionNotifications_ = true;
  bool reportSelection_ = true;
  bool initialised_ = false;
  std::map<int, std::string> buttonTips_;
  // Set only while SortDetails sorts: the project does not change meanwhile. A sort the
  // list starts itself (a header click) looks the items up in the project's lists.
  const QMComparisonLookup* sortLookup_ = nullptr;
};

// MainDialog: the editor's main window, the LMainWindow of the program. It is made of the
// tabbed toolbar, the status bar, the three dockable panels (clip bins, clip preview,
// sequence preview) with the divider bars between them, the preview tab bar, the sequence
// tabs and the sequence views below. InitDialog builds it in its fixed order; LayoutControls
// shares the client area by dock state and toolbar tab, the divider places kept per tab.
// Each panel comes from its own factory, so that a view that does not exist yet shows as
// an empty panel and tests put fakes in. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog_handlers.h"
#include "app/main_dialog_services.h"
#include "app/main_dialog_engine.h"
#include "app/main_dialog_job.h"
#include "app/menu_state.h"
#include "app/selection_profile.h"
#include "app/main_window.h"
#include "engine/engine.h"
#include "engine/sound_queue.h"
#include "export/export_queue.h"
#include "export/export_queue_control.h"
#include "export/export_queue_dialog.h"
#include "export/video_export_process_data.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/paint_background.h"
#include "llib/gui/popup_menu.h"
#include "llib/gen/qm_vector.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/timer_handler.h"
#include "llib/unix/queued_notify.h"
#include "project/data.h"
#include "project/file_locker.h"
#include "ui/clip_bins_panel.h"
#include "ui/clip_preview_panel.h"
#include "ui/dockable_embedded_window_holder.h"
#include "ui/key_popup.h"
#include "ui/main_window_move_bar.h"
#include "ui/project_window.h"
#include "ui/sequence_views_panel.h"

class MainDialog : public LMainWindow,
                   public LInterWinMessageHandler,
                   public LQueuedNotifyDataHandler,
                   public QMDockableEmbeddedWindowHolderNotifyee<QMClipBinsPanel>,
                   public QMDockableEmbeddedWindowHolderNotifyee<QMClipPreviewPanel> {
public:
  using BinsHolder = QMDockableEmbeddedWindowHolder<QMClipBinsPanel>;
  using PreviewHolder = QMDockableEmbeddedWindowHolder<QMClipPreviewPanel>;

  static constexpr int kToolBarId = 2000;
  static constexpr int kBar1Id = 3009, kBar2Id = 3010, kBar3Id = 3011;
  static constexpr int kSequenceTabBarId = 3012;
  static constexpr int kRuleId = 3016;
  static constexpr int kPreviewTabBarId = 3017;
  static constexpr int kHomeTabId = 10;
  static constexpr uint32_t kClipPreviewTag = 1, kSequencePreviewTag = 2;

  MainDialog();
  ~MainDialog() override;

  void InitDialog() override;
  void DestroyDialog() override;
  bool CmCancel() override;
  void Command(int command, int notification) override;
  bool EvKeyDown(LKey key) override;
  virtual bool EvKeyRepeat(LKey key) { return EvKeyDown(key); }

  void LayoutControls(int width, int height) override;
  void ResizeWindows();
  void SaveWindowSizes();
  void CmLayoutRestoreDefault();
  void UpdateAfterDockStateChanged();

  void AddAddSequenceTab();
  void EvUpdateSequenceTabs();
  void EvSequenceTabBarTabSelected(const LTab& tab);
  void EvPreviewTabBarTabSelected(const LTab& tab);
  void EvTabbedToolbarTabSwitch(int tabId);

  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  void EvQueuedNotifyData(unsigned int type, const void* data, unsigned long size) override;

  void EvWindowDockStateChanged(BinsHolder& holder, bool floating) override;
  void EvWindowDockStateChanged(PreviewHolder& holder, bool floating) override;
  void EvDockWindowCmHelp(BinsHolder& holder) override;
  void EvDockWindowCmHelp(PreviewHolder& holder) override;

  // The sequence views hold the keyboard focus (the focus change of the panels sets it).
  void SetSequenceAreaFocused(bool focused) { sequenceFocused_ = focused; }
  // The pop-ups open now, or null; not owned.
  void SetEffectsPopup(QMKeyPopup* popup) { effectsPopup_ = popup; }
  void SetVolumePopup(QMKeyPopup* popup) { volumePopup_ = popup; }

  QMData& GetData() { return data_; }
  BinsHolder& GetBins() { return bins_; }
  PreviewHolder& GetClipPreview() { return clipPreview_; }
  PreviewHolder& GetSequencePreview() { return sequencePreview_; }
  QMSequenceViewsPanel& GetSequenceViews() { return *sequenceViews_; }
  LTabBar& GetSequenceTabBar() { return sequenceTabs_; }
  LTabBar& GetPreviewTabBar() { return previewTabs_; }
  QMVMoveBar& GetBar1() { return bar1_; }
  QMVMoveBar& GetBar2() { return bar2_; }
  QMHMoveBar& GetBar3() { return bar3_; }
  int GetCurrentTabId() const { return currentTabId_; }
  bool IsSinglePreview() const;

protected:
  // One factory per panel; each makes one instance (called twice for the dockable ones).
  virtual std::unique_ptr<QMClipBinsPanel> MakeBinsPanel() {
    return std::make_unique<QMProjectWindow>(*data_.GetProject(), nullptr, nullptr);
  }
  virtual std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind);
  virtual std::unique_ptr<QMSequenceViewsPanel> MakeSequenceViews() { return std::make_unique<QMSequenceViewsPanel>(); }
  virtual std::unique_ptr<QMMainDialogHandlers> MakeHandlers() { return std::make_unique<QMMainDialogHandlers>(); }
  virtual std::unique_ptr<QMMainDialogServices> MakeServices() { return std::make_unique<QMMainDialogServices>(); }
  virtual std::unique_ptr<QMExportQueueControl> MakeExportQueueControl() {
    return std::make_unique<QMExportQueueControlOver>(exportQueue_);
  }
  // The boxes the frame shows, one place for tests to answer them.
  virtual void DisplayError(const char* message, const char* title);
  // True for "Wait for Exports".
  virtual bool AskWaitForExports(const char* message, const char* title);
  // Saves a changed project, asking first; false when the user cancels.
  virtual bool SaveIfDirty();

  QMMainDialogHandlers& Handlers() { return *handlers_; }
  QMMainDialogServices& Services() { return *services_; }
  QMExportQueueControl& ExportQueueControl() { return *exportQueueControl_; }

public:
  // ---- Exports: the commands, the questions before a render, the queue or a foreground
  // run, the export pop-up and button, the status-bar progress and the batch wizard ----
  void CreateDefaultExportPresets();
  bool OpenExportDialog(LVideoExportSettings& settings, int type);
  bool CmExportVideo(int commandId, const char* filePath);
  bool ExportVideo(LVideoExportSettings& settings);
  bool ExportDvdSettings(LVideoExportProcessData& data, bool& useChapters, bool& asked);
  void ShowExportQueue();
  void CmExportPopup(int toolbarItemId);
  void UpdateExportToolbarButtons();
  void UpdateExportStatusBarProgress();
  void CmBatch();
  // The export queue's reports: the queue window and the status-bar progress follow them.
  void EvExportQueueNotifyData(const QMProcessQueueNotificationData& record);
  bool IsExporting() const { return exporting_; }
  QMExportQueue& GetExportQueue() { return exportQueue_; }
  // The export type of an export command, -1 for the wizard, -2 for no export command.
  static int GetExportTypeOfCommand(int commandId);
  // The pop-up command of an export type (2762 for the wizard and any other value).
  static int GetExportPopupCommand(int exportType);
  static bool IsExportTooLong(int64_t videoMs, int64_t soundEndMs, int sampleRate);
  // Routes the export commands; false for a command that is none.
  bool CmExportCommand(int command);
  // The chapter positions (ms) the last disc export was given.
  const std::vector<int32_t>& GetExportChapters() const { return exportChapters_; }

protected:
  // Where the export road meets the user, the engine and the system; tests put fakes in.
  virtual bool RunExportWizard(LVideoExportSettings& settings, int type);
  // The wait for the sound queue under its progress dialog; false when it did not finish.
  virtual bool WaitForSoundQueue();
  // The button pressed, 1 to 3 from the first.
  virtual int AskExportQuestion(const char* message, const char* title, const char* first, const char* second,
                                const char* third);
  virtual int AskExportQuestionWithBox(const char* message, const char* title, const char* box, bool& boxState,
                                       const char* first, const char* second);
  virtual void TellExport(const char* message, const char* title, bool error);
  // True for "Open folder...".
  virtual bool AskExportDone(const char* message);
  virtual void ShowExportTip(const char* text);
  virtual void RevealExport(const char* path);
  // Sleep and power-off held off around the run.
  virtual LProcessResult RunForegroundExport(LVideoExportProcessData& data);
  virtual LProcessResult RunVideoExport(LVideoExportProcessData& data);
  // False while the disc pieces are missing: nothing of a disc export is built here.
  virtual bool RunDiscMenuCreator(LVideoExportProcessData&) { return false; }
  // 1 Retry, 2 Computer File, 3 ISO Image File, 4 Cancel.
  virtual int RunNoDiscDialog() { return 4; }
  // Into the background queue, its window shown.
  virtual void QueueExport(LVideoExportProcessData& data);
  virtual QMEngine& GetExportEngine();
  virtual QMEngineSourceServices& GetExportSourceServices();
  virtual uint64_t ClearUnusedExportCache();
  virtual bool IsCacheDriveAlsoTheOutputDrive(uint64_t& freeMiB, const LVideoExportSettings& settings);
  virtual void PopupExportMenu(int toolbarItemId, LPopupMenu& menu);

private:
  // 0 done, 1 ended, 2 try again.
  int RunExportAttempt(LVideoExportSettings& settings, bool& useChapters, bool& asked, int regionEnd);
  void FailedToCreateMovie(const LVideoExportProcessData& data);
  QMExportQueueDialog& GetExportQueueWindow();
  std::unique_ptr<QMEngine> exportEngine_;
  std::unique_ptr<QMExportQueueDialog> exportQueueWindow_;
  std::vector<int32_t> exportChapters_;
  bool exporting_ = false;
  bool exportProgressShown_ = false;
  double exportProgress_ = 0;

private:
  void InitToolBar();
  void InitStatusBar();
  void StoreFirstStartPlacement();
  void CheckDecodingLibraries();
  void ClearMissingRecentFiles();
  void InitSequenceTabBar();
  void InitPreviewTabBar();
  void ApplyLayout(int x, int y, int width, int bottom);
  void ShowBar(LBaseMoveBar& bar, QMMoveBarRatio& ratio, int id, bool show);
  void MovePreviewState(PreviewHolder& holder, bool withPosition);

  QMData data_;
  std::unique_ptr<QMMainDialogHandlers> handlers_;
  std::unique_ptr<QMMainDialogServices> services_;
  BinsHolder bins_{"ProjectWindowDockDialog", "Clip List"};
  PreviewHolder clipPreview_{"ClipPreviewDockDialog", "Clip Preview"};
  PreviewHolder sequencePreview_{"SequencePreviewDockDialog", "Sequence Preview"};
  LGuiJPG pictures_[13];
  QMKeyPopup* effectsPopup_ = nullptr;
  QMKeyPopup* volumePopup_ = nullptr;
  QMExportQueue exportQueue_;
  std::unique_ptr<QMExportQueueControl> exportQueueControl_;
  QMVMoveBar bar1_{1};
  QMVMoveBar bar2_{2};
  QMHMoveBar bar3_{3};
  bool laidOut_ = false;
  double appliedRatios_[3] = {0, 0, 0};
  int laidOutWidth_ = 0;
  int laidOutBottom_ = 0;
  bool sequenceFocused_ = false;
  LGuiIcon icon_;
  LTabBar sequenceTabs_;
  LTabBar previewTabs_;
  std::unique_ptr<QMSequenceViewsPanel> sequenceViews_;
  int currentTabId_ = kHomeTabId;
  LPaintBackground background_;

  // ---- Project documents: open, save, autosave, the start-up road and launch inputs ----
public:
  static constexpr int kStartUpTimer = 2500, kWelcomeTimer = 2501, kAddFilesTimer = 2512;
  using LMainWindow::EvRunArguments;

  bool IsDirty();
  void SetDirty(bool dirty);
  void UpdateCaptionDirty();
  // True when the file was written (or the export it became was started).
  bool CmSaveProject(bool saveAs);
  bool SaveProjectToFile(const char* path);
  // True when the file became the open project; otherwise it is unchanged.
  bool OpenProject(const char* path, const char* name);
  void CmLoadFile(const char* path);
  void EvRecentFileOpen(const char* path) override { CmLoadFile(path); }
  void CmNewProject();
  void AutoSave();
  void CmBackupProject();
  bool ClearAndRestartQueueThreads();
  void CopyReferenceProject();
  void SyncLockFiles();
  bool CheckProjectFilesExist();
  void EvUndoRedoComplete();
  LProcessResult StartEngine(LProcessInterface& process);
  void CheckForAutoSavedProject();
  void OpenAutoSavedProject();
  void CmShowWelcomeDialog();
  void EvRunArguments(const char* const* arguments, int count) override;
  void EvLoadFile(const char* path) override;
  void CheckAndLoadProjectFile(const char* path);
  // The first run after installing; false when a folder could not be made.
  bool OnInstallWithExe(const char* path);
  void EvLaunchTimer(int id);
  // New, Open, Save, Save As and Backup; false for any other command.
  bool DocumentCommand(int command);
  bool IsEngineStarted() const { return engineStarted_; }
  bool IsWelcomeDialogSkipped() const { return skipWelcomeDialog_; }
  QMMainDialogEngine& Engine();
  // The default project folder: "LastFolder" of "Settings", stored when it was empty;
  // made when missing.
  static bool GetDefaultProjectFolder(LFilePathBuffer& out);
  // The filter list of the open panel, pairs of zero-terminated texts.
  static const char* GetOpenFilesFilter();

protected:
  virtual std::unique_ptr<QMMainDialogEngine> MakeEngine();
  // A question of two or three buttons: 1, 2 or 3 by the button chosen (the last is Cancel).
  virtual int Ask(const char* message, const char* title, const char* first, const char* second,
                  const char* third);
  virtual void DisplayNotice(const char* message, const char* title);
  virtual bool ChooseSavePath(LFilePathBuffer& path, LFilePathBuffer& folder);
  // The chosen files in the order chosen; false on Cancel.
  virtual bool ChooseOpenPaths(std::vector<std::string>& paths, LFilePathBuffer& folder);
  virtual LProcessResult RunJob(const char* caption, QMMainDialogJob& job);
  // 0 skipped or closed, 1 new, 2 open (recent: the chosen project), 3 tutorials, 4 guide.
  virtual int RunWelcomeDialog(std::string& /*recent*/) { return 0; }
  virtual void LoadSubtitleFile(const char* /*path*/) {}
  virtual void AfterAddClipActions(uint32_t /*clip*/) {}
  virtual void ArmTimer(int id, unsigned milliseconds);
  virtual void CancelTimer(int id);
  // Whether a modal window other than this one is in front.
  virtual bool IsBlockedByModal();

private:
  class LaunchTimers : public LTimerHandler {
  public:
    explicit LaunchTimers(MainDialog& owner) : owner_(owner) {}
    void EvTimer(int id) override { owner_.EvTimer(id); }
    bool initialised = false;

  private:
    MainDialog& owner_;
  };
  void ImportFiles(const std::vector<std::string>& paths, const char* undoCaption);
  bool CopyToFirstFreeBackup(const char* target);

  std::unique_ptr<QMMainDialogEngine> engine_;
  LaunchTimers timers_{*this};
  LFileLocker fileLocker_;
  bool engineStarted_ = false;
  bool skipWelcomeDialog_ = false;
  std::vector<std::string> listFilesToAdd_;

  // ---- Selection profile and menu and toolbar state ----
public:
  // Rebuilds the profile and sets the text of 1407 by the main track clip.
  void CurrentSelectionProfileUpdate();
  const QMCurrentSelectionProfile& GetSelectionProfile() const { return selectionProfile_; }
  void GetObjectTypes(const QMSequence& sequence, QMVector<int>& effects, QMVector<int>& transitions,
                      QMVector<int>& clipTypes);
  void GetRandomObjectTypes(int& effect, int& transition, int& clipType);
  void AppUsageUpdateSequence();
  // Nothing while a project loads; the texts only with the flag (the menus are opening).
  void UpdateToolbarAndMenu(bool withMenus);
  void EnableControls() override;
  void EnableDisableTransitionMenus();
  bool IsDeleteMenuItemEnabled(int id);
  bool IsClipPropertiesEnabled();
  int GetSequenceViewMode() const { return sequenceViewMode_; }
  static constexpr int kMenusOpeningCommand = 993;
  // The menus opening send 993 from now on, and the states are set once.
  void EvLaunched() override;

protected:
  // What the views, the handlers and the clipboard report now.
  virtual void ReadSelectionViewState(QMSelectionViewState& state);
  // The bins' columns and sort, and the sequence window's mode, as the toolbar tab asks.
  virtual void ApplyControlsLayout(const QMControlsLayout& layout);

private:
  QMCurrentSelectionProfile selectionProfile_;
  QMSelectionViewState selectionViews_;
  int sequenceViewMode_ = 0;
  // The submenus of the selection the bar holds now (Go to Bookmark, Move to Bin).
  std::unique_ptr<LPopupMenu> bookmarkMenu_, moveToBinMenu_;
  // The menu bar's opening handlers, removed with the window.
  struct MenuOpeningHandlers {
    ~MenuOpeningHandlers();
    std::vector<uint64_t> refs;
  } menuOpening_;

  // ---- Views and previews: the pending view updates and the refreshes after an edit ----
public:
  // Bits an edit sets before UpdateViews: 1 repaint, 2 clip data, 4 position, 8 tracks,
  // 0x10 bookmarks, 0x20 view region.
  unsigned uPendingViewUpdates = 0;
  // Applies the pending bits once and clears them.
  virtual void UpdateViews() { uPendingViewUpdates = 0; }
  // Fits the sequence window's and the sequence preview's rulers to the sequence's length.
  virtual void UpdateTimeline() {}
  // Reopens or reloads the current sequence in the sequence preview.
  virtual void UpdateSequencePreview() {}
  // The full refresh after a project change.
  virtual void UpdateGUI() {}

  // ---- Commands, messages, queued notifications and timers: how menus, buttons, keys,
  // panels, workers and timers reach the window ----
public:
  static constexpr int kLowDiskTimer = 2510, kInfoBarTimer = 2511, kExportQueueTimer = 2513;
  // Below the default the cache drive is low, in MB.
  static constexpr int kLowDiskThresholdMB = 1000;
  // Shown under the toolbar button with that id, left-aligned.
  void DisplayPopupMenuOnToolbar(int buttonId, LPopupMenu& menu);
  // The point a toolbar button's drop-down opens at: its left edge, below it.
  bool GetToolbarPopupPoint(int buttonId, LPoint& point) const;
  void CmOpenFindClipDialog();
  void CmSelectClipFromFindClipsDialog(uint32_t clipHandle);
  bool IsSequencePreviewVisible() const;
  // Every timer of the window; nothing once the window is gone.
  void EvTimer(int id);
  void EvChangeFocusedWindow(const QMFocusWindowBase* focus);
  // Both take the queue item and delete it.
  void EvProcessQueueSoundReady(QMQueueItemSound* item);
  void EvProcessQueueImageReady(const QMProcessQueueNotificationData* data);
  void TmCheckLowDiskSpace();
  void TmInfobarStatistics();
  void EvGetClipInfoTip(uint32_t handle);
  bool IsSequenceAreaFocused() const { return sequenceFocused_; }
  bool IsDraggingOverTracks() const { return dragOverTracks_; }
  uint32_t GetPasteTargetTrack() const { return pasteTargetTrack_; }
  // The menu text of a command, without a trailing "...": the menu bar's, else the
  // toolbar's label, else empty.
  static std::string GetCommandText(int command);
  // The selected track and the main selection of the current sequence (0 for none).
  uint32_t GetSelectedTrack();
  uint32_t GetSequenceMainSelection();

protected:
  // A handler or view that is not built yet: status part 0 names what the user chose.
  virtual void ReportNotAvailable(const std::string& call);
  // The help links' share of the commands.
  virtual void HandleHelpLinkCommand(int id);
  // The cache drive's free bytes and its readable name; false when unknown.
  virtual bool GetCacheDriveFreeSpace(uint64_t& bytes, std::string& drive);
  virtual void ShowToolbarBubbleTip(int buttonId, const char* title, const char* text);
  virtual void ShowPopupMenuAt(const LPopupMenu& menu, const LPoint& point);
  // The monitors reported, for the screenshot entries.
  virtual int GetMonitorCount();
  virtual void OpenKnowledgeBaseArticle(int article);
  // The finished frame goes into the GUI cache under the item's key.
  virtual void AddThumbframeToGuiCache(const QMQueueItemBase* item, const QMQueueItemNotifyCustomDataThumbframes& data);
  virtual void SetSoundCacheProgress(const QMQueueItemBase* item, int percent);
  // True when the regions changed anything.
  virtual bool SetVideoCacheRegions(const QMQueueItemBase* item, const QMQueueItemNotifyCustomDataVideoCache& data);
  // The open subtitles and effects dialogs follow the engine's thumbnails and cache.
  virtual void UpdateDialogThumbframes() {}
  virtual void UpdateDialogMarkedRegions() {}
  virtual bool IsEffectsDialogOpen() const { return false; }
  virtual void OpenExportQueueHidden();

private:
  class HandlersHost : public QMMainDialogHandlersHost {
  public:
    explicit HandlersHost(MainDialog& owner) : owner_(owner) {}
    void HandlerNotAvailable(const std::string& call) override { owner_.ReportNotAvailable(call); }

  private:
    MainDialog& owner_;
  };
  bool DispatchRange(int id);
  bool DispatchCommand(int id);
  bool DispatchEffectCommand(int id);
  bool DispatchViewCommand(int id);
  bool DispatchContextCommand(int id);
  void PreviewCommand(PreviewHolder& pane, bool (QMClipPreviewPanel::*operation)(), const char* name);
  void BinsCommand(bool done, const char* call);
  void ToggleDock(QMDockableEmbeddedWindowInterface& holder);
  void ShowToolbarMenu(int buttonId);
  void CmChangeClipVolume();
  void CmSortBins(int id);
  bool DispatchMessageSequence(int id, intptr_t a, intptr_t b);
  bool DispatchMessageBins(int id, intptr_t a, intptr_t b);
  bool DispatchMessagePreview(int id, intptr_t a, intptr_t b);
  void EffectsDialogForProjectClip(uint32_t clip, bool linked);
  void NotifyThumbframes(const QMProcessQueueNotificationData& record);
  void NotifySound(const QMProcessQueueNotificationData& record);
  void NotifyVideoCache(const QMProcessQueueNotificationData& record);
  // The window is going: its timers are disarmed and no late one does anything.
  void StopTimers();
  bool timersStopped_ = false;

  HandlersHost handlersHost_{*this};
  // The command being run, for what a missing handler reports; 0 outside commands.
  int dispatching_ = 0;
  bool dragOverTracks_ = false;
  uint32_t pasteTargetTrack_ = 0;

  // ---- Seams: shell members that later work fills ----
public:
  // Adding media.
  virtual void CmAddFiles();
  virtual void CmAdd3DFile();
  virtual void CmAddImageSequence();
  virtual void CmAddBlank();
  virtual void CmAddCDAudio();
  virtual void CmAddOrvaneLib();
  virtual void CmAddClipArt();
  virtual void EvDropFiles(intptr_t files);
  virtual void EvDropFilesToTrack(uint32_t track, int time, intptr_t files);
  virtual void EvAddNarrationClip(intptr_t clip);
  virtual void EvAddRecordedAudioFile(const char* path, intptr_t window);
  virtual void EvClipsAdded();
  // Feature launchers.
  virtual void CmCapture();
  virtual void CmOpenRecordAudioDialog();
  virtual void CmScreenshot();
  virtual void CmScreenshotGo();
  virtual void CmOpenNarrationDialog();
  virtual void CmAudioSetupWizard();
  virtual void CmTextToSpeech();
  virtual void CmSnapshotAtResolution(int command, bool sequence);
  virtual void CmSnapshot(bool sequence);
  virtual void CmSaveAudioFile();
  virtual void CmSubtitles();
  virtual void CmSettings();
  virtual void CmDevicePluggedIn(const char* device);
  virtual void EvPowerResume();
  // 0 the whole desktop, else the monitor's number.
  int iScreenshotSource = 0;
  // Views and previews.
  virtual void CmOpenFullscreenPreview(bool fromStart);
  virtual void SelectClipPreview(bool force);
  virtual void SelectSequencePreview(bool force);
  virtual void EvSequenceModeStoryboard();
  virtual void EvSequenceModeTimeline();
  virtual void CmToggleAudioScrubbing();
  virtual void EvPreviewStatusChanged(intptr_t pane);
  virtual void EvSequenceOpened(uint32_t sequence);
  virtual void EvProjectClipSelectionCleared();
  virtual void EvProjectClipSelected(uint32_t clip);
  virtual void EvClipListItemChanged(uint32_t clip);
  virtual void EvProjectClipDoubleClick(uint32_t clip);
  virtual void EvProjectClipSelectionAll();
  virtual void EvClipPreviewShowPrevNextChanged(intptr_t pane);
  virtual void EvClipPreviewPlayPause(intptr_t pane, bool playing);
  virtual void EvClipPreviewClipClosed(intptr_t pane);
  virtual void EvTrackClipDoubleClick(uint32_t trackClip);
  // Context menus.
  virtual void CmDisplaySortListPopup();
  virtual void EvSelectedTrackRightClick(intptr_t a, intptr_t b);
  virtual void EvSelectedSequenceRegionRightClick();
  virtual void EvSequenceTimelineRightClick();
  virtual void EvSequenceTabBarTabRightClicked(uint32_t sequence);
  virtual void EvPreviewTabBarRightClicked();
  // The clip and the sequence the last context menu was opened for.
  uint32_t hContextMenuClip = 0;
  uint32_t hContextMenuSequence = 0;
  // "Entire Desktop (%i x %i)" as 1017, then "Monitor %i (%i x %i)" from 1018.
  virtual void PopulateScreenshotMenu(LPopupMenu& menu);
};

// MainDialog: the editor's main window, the LMainWindow of the program. It is made of the
// tabbed toolbar, the status bar, the three dockable panels (clip bins, clip preview,
// sequence preview) with the divider bars between them, the preview tab bar, the sequence
// tabs and the sequence views below. InitDialog builds it in its fixed order; LayoutControls
// shares the client area by dock state and toolbar tab, the divider places kept per tab.
// Each panel comes from its own factory, so that a view that does not exist yet shows as
// an empty panel and tests put fakes in. Main thread only.
#pragma once

#include <functional>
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
#include "app/recording_dialogs.h"
#include "engine/engine.h"
#include "engine/sound_queue.h"
#include "export/export_format_detector.h"
#include "export/export_queue.h"
#include "export/export_queue_control.h"
#include "export/export_queue_dialog.h"
#include "export/video_export_process_data.h"
#include "llib/gui/gui_icon.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/paint_background.h"
#include "llib/gui/popup_menu.h"
#include "llib/gen/qm_vector.h"
#include "llib/gen/rectangle.h"
#include "llib/gen/time_remaining.h"
#include "llib/gui/tab_bar.h"
#include "llib/gui/timer_handler.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "project/data.h"
#include "project/file_locker.h"
#include "project/project_load_job.h"
#include "project/project_autosave_writer.h"
#include "ui/clip_bins_panel.h"
#include "ui/clip_preview_panel.h"
#include "ui/dockable_embedded_window_holder.h"
#include "ui/key_popup.h"
#include "ui/main_window_move_bar.h"
#include "ui/narration_clip.h"
#include "ui/preview_tab_bar.h"
#include "ui/project_window.h"
#include "engine/gui_cache_manager.h"
#include "llib/gui/dropped_file_data.h"
#include "llib/media/sound_source.h"
#include "ui/sequence_views_panel.h"
#include "ui/effects_popup_window.h"
#include "ui/video_capture_notify.h"

class LEffectChain;
class QMBatchWizardData;
class QMEffectsDialog;
class QMSubtitlesDialog;
class QMSubtitleTrack;
class LReadFileRef;
class LProcessCopyFile;
class QMClipPreview;
class QMSuperSequenceWindow;
struct QMTransitionsBrowserRequest;

class MainDialog : public LMainWindow,
                   public LInterWinMessageHandler,
                   public LQueuedNotifyDataHandler,
                   public QMDockableEmbeddedWindowHolderNotifyee<QMClipBinsPanel>,
                   public QMDockableEmbeddedWindowHolderNotifyee<QMClipPreviewPanel>,
                   public LVideoExportFormatDetector,
                   public QMVideoCaptureNotify {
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
  // A transition's frames are painted on the processor, as OpenGL could not paint them
  // (for the reason): said in status part 0, where it stays.
  void ShowProcessorPaintingNote(const char* reason);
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
  QMPreviewTabBar& GetPreviewTabBar() { return previewTabs_; }
  QMVMoveBar& GetBar1() { return bar1_; }
  QMVMoveBar& GetBar2() { return bar2_; }
  QMHMoveBar& GetBar3() { return bar3_; }
  int GetCurrentTabId() const { return currentTabId_; }
  bool IsSinglePreview() const;

protected:
  // One factory per panel; each makes one instance (called twice for the dockable ones).
  virtual std::unique_ptr<QMClipBinsPanel> MakeBinsPanel();
  virtual std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind);
  // The sequence host (ui/super_sequence_window.h) over the open project.
  virtual std::unique_ptr<QMSequenceViewsPanel> MakeSequenceViews();
  // The editing commands, serving this window.
  virtual std::unique_ptr<QMMainDialogHandlers> MakeHandlers();
  // The end's steps over the engine, when one was made.
  virtual std::unique_ptr<QMMainDialogServices> MakeServices();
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
  // Made hidden on first use.
  QMExportQueueDialog& GetExportQueueWindow();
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
  // Whether an output of one aspect needs no question over a preview of the other: their
  // ratios differ by less than 1 %.
  static bool IsSameAspectToTheEye(int width, int height, int otherWidth, int otherHeight);
  // Routes the export commands; false for a command that is none.
  bool CmExportCommand(int command);
  // The export panels' format detector over the current sequence: "Detect..." scans it
  // from 25 fps up; the sequence's own format is scanned once per export.
  bool DetectFormat(LWindow& parent, int& width, int& height, double& frameRate) override;
  bool GetSequenceFormat(LWindow& parent, int& width, int& height, double& frameRate) override;
  // While the wizard shows an export type this project has not had yet: no export of it
  // was made of this document since it was opened or made, and none of the project file
  // last exported ("ExportDialog"/"LastExportProject", its types "LastExportProjectTypes").
  bool ProposesSequenceFormat() override;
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
  // The batch wizard over data; true when it ended with OK.
  virtual bool RunBatchWizard(QMBatchWizardData& data);
  // Sleep and power-off held off around the run.
  virtual LProcessResult RunForegroundExport(LVideoExportProcessData& data);
  virtual LProcessResult RunVideoExport(LVideoExportProcessData& data);
  // "Empty disc is required": 0 Retry, 1 Computer File, 2 ISO Image File, 3 Cancel.
  virtual int RunNoDiscDialog();
  // What the menu designer of a movie disc sees: the movie (opened for it alone), the
  // disc's stored frame and shape, and the cursor (ms of the movie).
  struct DiscMenuMovie {
    LVideoSource video;
    LSoundSource sound;
    int width = 720;
    int height = 480;
    bool wide = false;
    int cursor = 0;
  };
  // The menu designer over the authoring job, its title 1 holding the movie; true when
  // it was closed with OK (the job then holds the menu).
  virtual bool RunMenuCreator(LMovieAuthor& author, const DiscMenuMovie& movie);
  // The image file of a disc export into "Disc_ImagePath" by the save panel, asked again
  // while the file cannot be written (titled "Error" after the no-disc dialog); false
  // when cancelled.
  virtual bool AskDiscImagePath(LVideoExportSettings& settings, bool afterNoDisc);
  // Into the background queue, its window shown.
  virtual void QueueExport(LVideoExportProcessData& data);
  virtual QMEngine& GetExportEngine();
  virtual QMEngineSourceServices& GetExportSourceServices();
  virtual uint64_t ClearUnusedExportCache();
  virtual bool IsCacheDriveAlsoTheOutputDrive(uint64_t& freeMiB, const LVideoExportSettings& settings);
  virtual void PopupExportMenu(int toolbarItemId, LPopupMenu& menu);
  // Seconds since 1970, for the time an export still needs.
  virtual int64_t GetExportClockSeconds();

private:
  // "Create Menu": an authoring job in a new folder of its own (its path into folder, for
  // the caller to delete), the chapters asked for as the disc will have them, and the
  // designer over the movie. False ends the export: the designer was closed without OK,
  // the chapter question cancelled, or no folder could be made.
  bool CreateDiscMenu(LVideoExportProcessData& data, const DiscMenuMovie& movie, bool& useChapters, bool& asked,
                      LFilePathBuffer& folder);
  // 0 done, 1 ended, 2 try again.
  int RunExportAttempt(LVideoExportSettings& settings, bool& useChapters, bool& asked, int regionEnd);
  // What a foreground run counts: its file type, made or failed, the type, the picture's
  // shape and the objects of the sequence.
  void CountExportUsage(const LVideoExportSettings& settings, const LVideoOutputSettings& output, int width,
                        int height, LProcessResult result);
  void FailedToCreateMovie(const LVideoExportProcessData& data);
  // The queue's one figure: the window's run progress, or the running job's without it.
  double ExportQueueProgress() const;
  // That percentage and the time the run still needs, for the status bar.
  std::string ExportProgressText();
  std::unique_ptr<QMEngine> exportEngine_;
  std::unique_ptr<QMExportQueueDialog> exportQueueWindow_;
  // The project file's path, "" for a project never saved.
  std::string GetExportProjectIdentity();
  std::vector<int32_t> exportChapters_;
  // One bit per export type: of this document, and before the wizard also of its file.
  uint32_t documentExportedTypes_ = 0;
  uint32_t exportedTypes_ = 0;
  // The record the wizard edits, while it shows.
  const LVideoExportSettings* wizardSettings_ = nullptr;
  bool sequenceFormatScanned_ = false, sequenceFormatFound_ = false;
  int sequenceWidth_ = 0, sequenceHeight_ = 0;
  double sequenceRate_ = 0;
  bool exporting_ = false;
  bool exportProgressShown_ = false;
  double exportProgress_ = 0;  // of the running job
  LTimeRemaining exportTimeLeft_;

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
  // The open effects dialog, from its making until it is destroyed.
  QMEffectsDialog* effectsDialog_ = nullptr;
  QMSubtitlesDialog* subtitlesDialog_ = nullptr;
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
  QMPreviewTabBar previewTabs_;
  std::unique_ptr<QMSequenceViewsPanel> sequenceViews_;
  int currentTabId_ = kHomeTabId;
  LPaintBackground background_;

  // ---- Project documents: open, save, autosave, the start-up road and launch inputs ----
public:
  static constexpr int kStartUpTimer = 2500, kWelcomeTimer = 2501, kAddFilesTimer = 2512;
  // A passing note in status part 0 (a stand-in's, an export tip) goes after this.
  static constexpr int kStatusNoteTimer = 2514;
  static constexpr unsigned kStatusNoteShownMs = 5000;
  // The autosave asked for by an edit is written this long after the first edit that asked:
  // the project's copy (tens of milliseconds in a project of thousands of clips) then never
  // lies between an edit and its answer, and a burst of edits makes one copy.
  static constexpr int kAutoSaveTimer = 2515;
  static constexpr unsigned kAutoSaveDelayMs = 1000;
  using LMainWindow::EvRunArguments;

  bool IsDirty();
  void SetDirty(bool dirty);
  void UpdateCaptionDirty();
  // True when the file was written (or the export it became was started).
  bool CmSaveProject(bool saveAs);
  bool SaveProjectToFile(const char* path);
  // True when the file became the open project; otherwise it is unchanged.
  bool OpenProject(const char* path, const char* name);
  // Files for the media a project being opened lacks (missing path to new path, "" for a
  // clip left out); false stops the opening.
  virtual bool ResolveMissingFiles(LList<QMClipFile>& missing, QMRelocatedPaths& choices);
  // A project opened, or media and subtitle files added (null: chosen in the open panel);
  // false when nothing was chosen, the project did not open or no file made a clip.
  bool CmLoadFile(const char* path);
  bool EvRecentFileOpen(const char* path) override { return CmLoadFile(path); }
  void CmNewProject();
  // Asks for the autosave (and the engine's reference copy) of the project as it will stand
  // kAutoSaveDelayMs from the first ask; FlushAutoSave or WriteDueAutoSave make it sooner.
  void AutoSave();
  // The asked-for autosave now: one copy of the project, written by the autosave's thread
  // and published to the engine's jobs. Nothing when none is due.
  void WriteDueAutoSave();
  bool IsAutoSaveDue() const { return autosaveDue_; }
  void CmBackupProject();
  bool ClearAndRestartQueueThreads();
  void CopyReferenceProject();
  // The engine's reference copy of the project as it stands until the hold ends, which
  // publishes it: the previews and sources opened meanwhile read that one copy. Null
  // without the program's engine, whose reference copy is then made here.
  std::unique_ptr<QMProjectCopies::Hold> HoldReferenceProject();
  void SyncLockFiles();
  bool CheckProjectFilesExist();
  void EvUndoRedoComplete();
  LProcessResult StartEngine(LProcessInterface& process);
  void CheckForAutoSavedProject();
  // Removes what exports killed in an earlier run left, and says so.
  void SayExportsCutShort();
  // Opens the newest recovered autosave; the copy goes once the project holds it.
  void OpenAutoSavedProject();
  // The autosave an earlier run left, moved aside before this run writes its own (once per
  // window), and the newest recovered copy; empty when there is none.
  std::string RecoveredAutoSave();
  // "Discard the recovered changes?": true, with the copy deleted, when the user says so.
  bool DiscardRecoveredAutoSave(const std::string& path, const char* title);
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
  // The panel proposes the name that path holds.
  virtual bool ChooseSavePath(LFilePathBuffer& path, LFilePathBuffer& folder);
  // The open-project panel, on the project files; the chosen files in the order chosen;
  // false on Cancel.
  virtual bool ChooseOpenPaths(std::vector<std::string>& paths, LFilePathBuffer& folder);
  // A file panel of files to read, showing the filter's choice filterIndex first; false on
  // Cancel.
  bool ChooseReadPaths(const char* title, const char* filter, std::vector<std::string>& paths,
                       LFilePathBuffer& folder, int filterIndex = 0);
  virtual LProcessResult RunJob(const char* caption, QMMainDialogJob& job);
  // 0 skipped or closed, 1 new, 2 open (recent: the chosen project), 3 tutorials, 4 guide.
  virtual int RunWelcomeDialog(std::string& recent);
  // Into the current sequence's subtitles, then the editor opens.
  virtual void LoadSubtitleFile(const char* path);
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
  bool CopyToFirstFreeBackup(const char* target);

  std::unique_ptr<QMMainDialogEngine> engine_;
  // The previews' thumbnail strips ask the window's engine for the frames they miss.
  std::unique_ptr<class QMEngineThumbFrameRequests> previewThumbRequests_;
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
  // While a refresh after an edit runs its parts, each of which would read the selection
  // and set every menu item again: the refresh does it once at its end.
  bool menusHeld_ = false;
  int sequenceViewMode_ = 0;
  // The submenus of the selection the bar holds now (Go to Bookmark, Move to Bin).
  std::unique_ptr<LPopupMenu> bookmarkMenu_, moveToBinMenu_;

  // ---- Built-in effect presets ----
public:
  // Writes the presets the effect panels offer first; without force nothing when the mask
  // effect has presets already (they were installed).
  static void AddBuiltInEffects(bool force);

  // ---- Views and previews: the pending view updates and the refreshes after an edit ----
public:
  // Bits an edit sets before UpdateViews: 1 repaint, 2 clip data, 4 position, 8 tracks,
  // 0x10 bookmarks, 0x20 view region.
  unsigned uPendingViewUpdates = 0;
  // Applies the pending bits once and clears them.
  virtual void UpdateViews();
  // Fits the sequence window's and the sequence preview's rulers to the sequence's length.
  virtual void UpdateTimeline();
  // Reopens or reloads the current sequence in the sequence preview.
  virtual void UpdateSequencePreview();
  // The full refresh after a project change.
  virtual void UpdateGUI();
  // The same after an edit of the sequences alone, which changed no project clip or bin:
  // the bins bring only their badges up to date instead of reading every clip again.
  void UpdateGUIAfterSequenceEdit();
  // What the bits ask of the sequence views, once each: a relayout when tracks changed,
  // else a repaint, else only the cursor for a position alone. True when the controls
  // are to be enabled again.
  static bool ApplyViewUpdates(unsigned flags, QMProject& project, QMSequenceViewsPanel& views);
  // A view region moved left to end at the length and held to start at 0.
  static void FitRegionToLength(int& start, int& end, int length);
  // The sequence views, or a panel that does nothing before the window is built.
  QMSequenceViewsPanel& GetEditViews();
  // The editing commands the window made (null when its factory made others).
  class QMEditCommands* GetEditCommands();

protected:
  // The sequence preview's part of a refresh; the preview pane does it.
  virtual void SequencePreviewSetPosition(int position, bool seek);
  // Opens the sequence in the sequence preview, or reloads it when it shows it already.
  virtual void SequencePreviewShowSequence(uint32_t sequence);
  // UpdateGUI, with the bins' badges alone refreshed after an edit of the sequences only.
  void RefreshAfterEdit(bool sequencesOnly);
  virtual void ShowEditWarning(const char* message, const char* title) { DisplayNotice(message, title); }
  // True for the first button.
  virtual bool AskEditQuestion(const char* message, const char* title, const char* yes, const char* no) {
    return Ask(message, title, yes, no, nullptr) == 1;
  }
  friend class QMMainDialogEditHost;

  // ---- Sequence views: the host of the timeline and the storyboard ----
public:
  // The sequence views as the host, null while a test put other views in.
  QMSuperSequenceWindow* GetSequenceHost();

  // ---- Adding media: the add panel, drops, blank clips, recordings and what follows ----
public:
  // A recording handed over by the narration dialog; the main window frees it.
  using QMNarrationClip = ::QMNarrationClip;
  // One chosen track of an audio CD: its name and its sound.
  struct QMRippedTrack {
    std::string name;
    LSoundSource source;
  };

  virtual void CmAddFiles();
  // Imports the files in list order into the bins' current folder under "Import Files".
  // Into the bins' current folder; true when a file made a clip. With a caption the import
  // is an undo step of that name, which a choice of which no file made a clip leaves out.
  bool AddFiles(const std::vector<std::string>& list, const char* undoCaption = nullptr);
  void AddFile(const char* path) { AddFiles({path != nullptr ? path : ""}); }
  virtual void CmAddBlank();
  virtual void CmAdd3DFile();
  virtual void CmAddImageSequence();
  virtual void CmAddClipArt();
  void CmAddStockSound();
  virtual void CmAddCDAudio();
  void EvDropFiles(const LDroppedFileData& data);
  void EvDropFilesToTrack(uint32_t track, int time, const LDroppedFileData& data);
  // The record-audio dialog opened: its recordings share the next undo step.
  void EvRecordAudioDialogOpened() { bRecordAudioUndoTaken = false; }
  void EvAddRecordedAudioFile(const char* path, LWindow* window);
  void EvAddNarrationClip(QMNarrationClip* clip);
  void EvVideoCaptureDialogLoadFileRequested(const char* path, LWindow* window) override;
  // The common end of every addition; 0 applies the bins' clip changes instead of selecting.
  virtual void AfterAddClipActions(uint32_t handle);
  void EvClipsAdded();
  // The add panel's filter pairs.
  static const char* GetAddFilesFilter();
  QMGUICacheManager& GetGuiCache() { return guiCache_; }

  bool bRecordAudioUndoTaken = false;

protected:
  // The dialogs the roads open; those that are not there say so in the status bar and answer
  // false, and nothing is changed.
  virtual bool ChooseAddFiles(std::vector<std::string>& paths, LFilePathBuffer& folder);
  virtual bool ChooseAdd3DFile(LFilePathBuffer& path, LFilePathBuffer& folder, int& format, bool& flag);
  virtual bool RunImageSequenceDialog(std::string& output);
  virtual bool RunClipArtDialog(std::string& path);
  // A comma-separated list of sound files.
  virtual bool RunStockSoundDialog(std::string& files);
  virtual bool RunCDRipperDialog(std::vector<QMRippedTrack>& tracks);
  virtual void OpenAddFilesLog();
  // The bins panel as the roads see it.
  virtual uint32_t GetBinsCurrentFolder();
  virtual uint32_t GetBinsOpenFolder();
  virtual void BinsSelectClip(uint32_t handle);
  virtual void BinsSelectDefaultTab(int clipType);
  virtual void BinsReloadThumb(uint32_t handle);
  virtual void BinsApplyClipChanges();
  // The track drop's transient state ends: temporary seek, snap line, ripple line, ghosts.
  virtual void EndTrackDropFeedback();
  virtual void ShowFloatingClipPreview();
  // The narration dialog's new recording position.
  virtual void SendNarrationPosition(LWindow& window, int position) { window.SendInterWinMessage(997, position, 0); }

private:
  // A passing note in status part 0: it goes at the next menu or toolbar command or after
  // a few seconds, unless another text took its place meanwhile.
  void ShowStatusNote(const std::string& text);
  void ClearStatusNote();
  // The painters' notice, from any thread, reaches this window while it lives.
  void ListenForProcessorPainting(bool listen);
  // A stand-in's note: "Not available yet: " and what the user chose in words.
  void ShowNotAvailable(const std::string& what);
  // The text of the command being run, else the words given.
  std::string ChosenText(const char* words) const;
  // One file into the bin under the caption; the clip made (0 none), 2 when it failed.
  LProcessResult ImportOne(const char* path, uint32_t bin, const char* caption, uint32_t& clip, int& clipType);
  void AddChosenFile(const std::string& path);
  // The walk of dropped paths: true when a project or subtitle file took the drop.
  bool DropTakenByDocument(const LDroppedFileData& data);
  void StoreThumbnails(const QMProcessMediaFilesBase& result);

  QMGUICacheManager guiCache_;

  // ---- Views and previews: selection in the previews, status texts, play notes, modes,
  // the wheel and full screen ----
public:
  static constexpr int kSimpleRedrawTimer = 2506;
  static constexpr uint16_t kClipPreviewColour[3] = {0x3700, 0x5900, 0xDF00};
  static constexpr uint16_t kSequencePreviewColour[3] = {0x8000, 0x9400, 0xA400};

  void UpdateSequenceTimelineControls(bool scroll, bool redraw);
  void ScheduleSequenceSimpleRedraw();
  virtual void SelectClipPreview(bool force);
  virtual void SelectSequencePreview(bool force);
  void RefreshClipAndSequencePreviews(unsigned clipHandle);
  void ReloadThumbsForClip(unsigned clipHandle);
  void UpdateClipPreviewText();
  void EvClipPreviewPlayPause(int previewType, bool playing);
  void EvPreviewStatusChanged(int previewType);
  void EvClipPreviewShowPrevNextChanged(int previewType);
  void EvClipListItemChanged(unsigned clipHandle);
  void EvClipPreviewClipClosed(unsigned clipHandle);
  void EvTrackClipDoubleClick(unsigned trackClipHandle);
  void EvProjectClipDoubleClick(unsigned clipHandle);
  void EvProjectClipSelected(unsigned clipHandle);
  void EvProjectClipSelectionAll();
  void EvProjectClipSelectionCleared();
  virtual void EvSequenceModeStoryboard();
  virtual void EvSequenceModeTimeline();
  void EvProjectSequenceOpened(const QMSequence& sequence);
  void EvSequenceOpened(unsigned sequenceHandle);
  int EvMouseWheelMsg(int x, int y, int delta) { return EvMouseWheelBoth(x, y, delta, false) ? 1 : 0; }
  int EvMouseHWheelMsg(int x, int y, int delta) { return EvMouseWheelBoth(x, y, delta, true) ? 1 : 0; }
  bool EvMouseWheelBoth(int x, int y, int delta, bool horizontal);
  virtual void CmOpenFullscreenPreview(bool fromClipPreview);
  virtual void CmToggleAudioScrubbing();
  // The timeline's view region after a switch from the storyboard: width, end, position.
  static void TimelineRegionAfterSwitch(int start, int end, int timelineEnd, int position, int& newStart, int& newEnd);
  bool IsProcessingNoteShown() const { return processingNoteShown_; }
  const uint16_t* GetPreviewTabColour() const { return previewTabColour_; }

protected:
  // What the views do for these members; the program's reach the panes that exist, tests
  // record them.
  struct QMViewRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool Holds(int x, int y) const { return left <= x && x <= left + width && top <= y && y <= top + height; }
  };
  enum class QMWheelTarget { kClipPreview, kSequenceTimeline, kSequenceWindow };
  virtual int GetSequenceWindowMode() { return sequenceViews_ != nullptr && sequenceViews_->IsStoryboard() ? 3 : 0; }
  virtual void SetSequenceWindowMode(int mode);
  virtual void SequenceWindowRepaint();
  virtual void SequenceWindowUpdateScroll();
  virtual void SequenceWindowRedrawCursor();
  virtual void SequenceWindowRebuild();
  virtual void SequenceWindowSetViewRegion(int start, int end);
  virtual void SequenceWindowClearSelection();
  virtual void SequenceWindowRenewThumbs(uint32_t trackClip);
  virtual void SequencePreviewUpdateTimelineControls();
  virtual bool IsWindowActiveDocked();
  virtual void ArmRedrawTimer();
  virtual QMViewRect GetPaneRect(QMWheelTarget pane);
  virtual void DeliverWheel(QMWheelTarget pane, int x, int y, int delta, bool horizontal);
  virtual bool IsEffectsPopupOpen() { return effectsPopup_ != nullptr; }
  virtual bool IsPreviewTextPopupOpen();
  virtual int GetToolbarTab() { return currentTabId_; }
  virtual void ShowInfoBarNote(const char* text, const char* button);
  virtual void HideInfoBarNote();
  virtual void OpenEffectsDialog(uint32_t clip, bool video);
  virtual void RunFullScreenPreview(uint32_t clip, int position, int start, int end);
  virtual void ShowViewMessage(const char* message, const char* title);
  // The sequence's marked region (start = end when none).
  virtual void GetSequenceMarkedRegion(int& start, int& end);
  // The preview panes as these members see them; null while a pane is not a preview.
  virtual QMClipPreview* GetClipPreviewPane();
  virtual QMClipPreview* GetSequencePreviewPane();
  virtual void OpenInClipPreview(uint32_t clip);
  // The bins' selected count and current item.
  virtual int GetBinsSelectedCount();
  virtual uint32_t GetBinsCurrentItem();
  // The window hears every wheel first and hands those over a pane to that pane.
  void InstallWheelRouting();
  void RemoveWheelRouting();

private:
  bool processingNoteShown_ = false;
  bool noSoundOutputTold_ = false;
  uint64_t wheelHandler_ = 0;
  uint16_t previewTabColour_[3] = {kClipPreviewColour[0], kClipPreviewColour[1], kClipPreviewColour[2]};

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
  // Opened under the toolbar button with that id, under the pointer when the toolbar's
  // tab has no such button; the pop-up's close posts messageId (0 for nothing) to the window.
  void DisplayPopupWindowOnToolbar(int buttonId, LPopupWindow& popup, int messageId);
  // The effects drop-down of a Video Effects (video) or Audio Effects button (the shown
  // tab's of the kind when it has not that one), for the clip given, else the main
  // selection, else the bins' selected clip, their linked partner when that is of the kind.
  void CmEffectPopupWindow(int buttonId, bool video, uint32_t clip = 0);
  // The transitions browser: under the toolbar's Transition button, at the clip's
  // transition button, else at the pointer. Its close posts 2563, also when cancelled.
  bool OpenTransitionsBrowser(const QMTransitionsBrowserRequest& request);
  // The effects browser while it is the transitions browser; null otherwise.
  QMEffectsPopupWindow* GetTransitionsBrowser();
  // Runs the effects dialog modally on the clip: true when it closed with "Apply" and the
  // chain changed, which result then holds. False at once while a dialog is open.
  bool RunEffectsDialog(uint32_t clip, bool video, LEffectChain& result, bool& changed);
  uint32_t GetEffectsPopupClip(bool video);
  // A new effects browser of the list type, any open one closed and the last one retired.
  QMEffectsPopupWindow& MakeEffectsPopupWindow(int listType, uint32_t clip);
  // Made at the first opening; null before.
  QMEffectsPopupWindow* GetEffectsPopupWindow() { return effectsPopupWindow_.get(); }
  // The effect type of a command of the Video Effects menu, 0 for none.
  static int GetVideoEffectType(int command);
  // Find Clips, modal: the matches come back as message 994 while it is up.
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
  // "Export to DVD Movie Disc" and the like.
  static std::string ExportTypeWords(int exportType);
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
  // The finished frame goes into the GUI cache under its key, taken out of data.
  virtual void AddThumbframeToGuiCache(const QMQueueItemBase* item, QMQueueItemNotifyCustomDataThumbframes& data);
  virtual void SetSoundCacheProgress(const QMQueueItemBase* item, int percent);
  // True when the regions changed anything.
  virtual bool SetVideoCacheRegions(const QMQueueItemBase* item, const QMQueueItemNotifyCustomDataVideoCache& data);
  // The open subtitles and effects dialogs follow the engine's thumbnails and cache.
  virtual void UpdateDialogThumbframes();
  virtual void UpdateDialogMarkedRegions();
  virtual bool IsEffectsDialogOpen() const { return effectsDialog_ != nullptr; }
  QMEffectsDialog* GetEffectsDialog() { return effectsDialog_; }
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
  void PreviewCommand(PreviewHolder& pane, void (QMClipPreviewPanel::*operation)(), const char* name);
  void BinsCommand(bool done, const char* call);
  void ToggleDock(QMDockableEmbeddedWindowInterface& holder);
  void ShowToolbarMenu(int buttonId);
  void CmChangeClipVolume();
  void CmSortBins(int id);
  bool DispatchMessageSequence(int id, intptr_t a, intptr_t b);
  bool DispatchMessageBins(int id, intptr_t a, intptr_t b);
  bool DispatchMessagePreview(int id, intptr_t a, intptr_t b);
  void EffectsListForProjectClip(uint32_t clip, bool linked);
  void NotifyThumbframes(const QMProcessQueueNotificationData& record);
  void NotifySound(const QMProcessQueueNotificationData& record);
  void NotifyVideoCache(const QMProcessQueueNotificationData& record);
  // The window is going: its timers are disarmed and no late one does anything, and the
  // windows it opened close.
  void StopTimers();
  bool timersStopped_ = false;

  HandlersHost handlersHost_{*this};
  // The effects pop-up's rows reach the editing handlers of the same names.
  class EffectsNotifyee : public QMEffectsPopupWindowNotifyee {
  public:
    explicit EffectsNotifyee(MainDialog& owner) : owner_(owner) {}
    void EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow& popup) override;
    void EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow& popup) override;
    void EvEffectsPopupWindowApplyEffect(int number) override;
    void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) override;
    void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) override;
    void EvEffectsPopupWindowSpeedChange(uint32_t clip) override;
    void EvEffectsPopupWindowFadeIn(uint32_t clip) override;
    void EvEffectsPopupWindowFadeOut(uint32_t clip) override;
    void EvEffectsPopupWindowNoFade(uint32_t clip) override;
    void EvEffectsPopupWindowVolume(uint32_t clip) override;

  private:
    MainDialog& owner_;
  };
  class PopupChoice;
  EffectsNotifyee effectsNotifyee_{*this};
  std::unique_ptr<QMEffectsPopupWindow> effectsPopupWindow_;
  std::unique_ptr<QMEffectsPopupWindow> retiredEffectsPopupWindow_;
  // Before the window goes: its pop-up closes.
  void CloseOwnedWindows();
  // The command being run, for what a missing handler reports; 0 outside commands.
  int dispatching_ = 0;
  // The passing note shown, empty when none.
  std::string statusNoteShown_;
  bool dragOverTracks_ = false;
  uint32_t pasteTargetTrack_ = 0;

  // ---- Seams: shell members that later work fills ----
public:
  // Adding media.
  virtual void CmAddOrvaneLib();
  virtual void EvDropFiles(intptr_t files);
  virtual void EvDropFilesToTrack(uint32_t track, int time, intptr_t files);
  virtual void EvAddNarrationClip(intptr_t clip);
  virtual void EvAddRecordedAudioFile(const char* path, intptr_t window);
  // Feature launchers.
  virtual void CmCapture();
  virtual void CmOpenRecordAudioDialog();
  virtual void CmScreenshot();
  virtual void CmScreenshotGo();
  virtual void CmOpenNarrationDialog();
  virtual void CmAudioSetupWizard();
  virtual void CmTextToSpeech();
  virtual void CmSnapshotAtResolution(int command, bool sequence);
  virtual void CmSnapshot(bool clip);
  virtual void CmSaveAudioFile();
  virtual void CmSubtitles();
  QMSubtitlesDialog* GetSubtitlesDialog() { return subtitlesDialog_; }
  // The first free "name", "name (1)", ... with ".wav" in the folder.
  static bool GetFreeSoundFilePath(const char* folder, const char* name, LFilePathBuffer& out);
  virtual void CmSettings();
  // The preview panes closed and the engine stopped while the new preview size is taken.
  void ApplyPreviewResolution(int width, int height);
  virtual void CmDevicePluggedIn(const char* device);
protected:
  // Modal; true unless the editor was cancelled.
  virtual bool RunSubtitlesEditor(QMSubtitlesDialog& editor);
  // The SRT reader, else the SSA one at the preview frame's height.
  virtual bool ReadSubtitleFile(QMSubtitleTrack& track, LReadFileRef& file, bool srt, int frameHeight, int& count,
                                int& cutLines);
  // Edits the text and speaks it into the WAVE file; false on Cancel.
  virtual bool RunTextToSpeechDialog(std::string& text, const char* wavePath);
  // A complete sound file into the open bin, or the audio recording bin, as one undo step.
  void ImportWrittenSound(const char* path, const char* undoCaption, bool recordingBin);
public:
  virtual void EvPowerResume();
  // 0 the whole desktop, else the monitor's number.
  int iScreenshotSource = 0;
  // The picture as "<stem> - <n>.png" with the lowest free n in the folder, never over a
  // file that is there; path names the file written, else the name it would have had.
  static bool SaveNumberedPicture(const LImageBuffer& image, const char* folder, const char* stem,
                                  LFilePathBuffer& path);

protected:
  // One frame at the stored snapshot size, under a progress window with the caption: of
  // the clip at the position, or of the current sequence at its cursor (clip 0). Stopped
  // when the user cancelled; the image stays empty when nothing was rendered.
  virtual LProcessResult RenderSnapshot(const char* caption, uint32_t clip, int position, LImageBuffer& image);
  // The display's picture into the image, scaled to its size.
  virtual bool CaptureScreenshot(const LRectangle& display, LImageBuffer& image);
  // The custom snapshot size; false on Cancel.
  virtual bool ChooseSnapshotSize(int& width, int& height);
  // A folder a command writes into cannot be written: the user is sent to the Disk page.
  void TellFolderNotWritable(const char* folder);

public:
  // Context menus.
  virtual void CmDisplaySortListPopup();
  virtual void EvSelectedTrackRightClick(intptr_t a, intptr_t b);
  virtual void EvSelectedSequenceRegionRightClick();
  virtual void EvSequenceTimelineRightClick();
  virtual void EvSequenceTabBarTabRightClicked(uint32_t sequence);
  virtual void EvPreviewTabBarRightClicked();
  // The clip and the sequence the last context menu was opened for, and the track while
  // the track clip's menu is up.
  uint32_t hContextMenuClip = 0;
  uint32_t hContextMenuSequence = 0;
  uint32_t hContextMenuTrack = 0;
  // "Entire Desktop (%i x %i)" as 1017; with several monitors a separator, then
  // "Monitor %i (%i x %i)" from 1018.
  virtual void PopulateScreenshotMenu(LPopupMenu& menu) const;
  // Items 2150 to 2160, the bins' sort column and order checked.
  void PopulateSortListPopup(LPopupMenu& menu, bool enabled);
  // At the mouse; the chosen item's command has run when it returns.
  virtual void ShowContextMenu(const LPopupMenu& menu);
  // While a menu is tracked or something is dragged over the tracks.
  bool IsContextMenuRefused() const;

  // ---- documents, this round ----
public:
  // After an open: each sequence shown whole, the tabs, bins, previews and thumbnails of
  // the new project.
  void RefreshViewsAfterOpen();
  // The desktop's quit (SIGTERM): the work goes to the autosave, which the next start
  // offers back, and the window closes without a question.
  void EvTerminationSignal();
  // Files given at launch or handed over: imported as one step, which marks the project
  // changed when any clip came in. A folder of many files is asked about first.
  void AddLaunchFiles(const std::vector<std::string>& files);
  // True when a folder handed over may be added: one of at most 300 files, or one the user
  // says yes to, told how many files it holds.
  bool AskToAddFolder(const char* folder);
  // Writes a due autosave, then waits until the autosave file holds the last edit handed to
  // it; false when that write failed. Before the file is read, deleted or tested.
  bool FlushAutoSave() {
    WriteDueAutoSave();
    return autosaveWriter_.Flush();
  }

protected:
  // Both previews let go of their clips, waiting for their readers.
  void ClosePreviewClips();
  // The bins' thumbnails of the current bin's clips that changed since theirs were asked.
  void RequestThumbnailsAgain();
  // The backup's panels and its name editor; false on Cancel.
  virtual bool ChooseBackupFolder(LFilePathBuffer& folder);
  virtual bool ChooseBackupFile(LFilePathBuffer& path, LFilePathBuffer& folder);
  virtual bool AskBackupName(std::string& name);
  // Before any paint after the project was replaced under the views.
  void ReloadViewsOfReplacedProject();

private:
  // The one notice that settings cannot be written, shown from the event loop.
  class SettingsNotice : public LThreadRunOnMainThreadData {
  public:
    SettingsNotice(MainDialog& window, std::string message);
    void MainThreadFunction() override;

  private:
    MainDialog& window_;
    std::string message_;
  };
  LThreadRunOnMainThread settingsNotices_;
  bool keepAutoSave_ = false;
  bool leftoverSetAside_ = false;
  bool autosaveDue_ = false;
  QMProjectAutoSaveWriter autosaveWriter_;

  // ---- Disk events and the preview tab bar's colours and title ----
public:
  static constexpr int kDiskMountedCommand = 2550, kDiskEjectedCommand = 2551;
  // The window hears of volumes that are mounted and ejected, as those two commands.
  void HandleDiskEvents();
  // Newly connected media: a question with a check box (1, 2 or 3 by the button chosen, the
  // box's state in boxState) and the copy of one file under its progress dialog.
  virtual int AskWithCheckBox(const char* message, const char* title, const char* box, bool& boxState,
                              const char* first, const char* second, const char* third);
  virtual LProcessResult RunCopyFile(LProcessCopyFile& copy);
  // The back colour and title of the preview tab bar for the preview of that tab's tag:
  // the sequence preview's for its tag, the clip preview's for any other.
  void ShowPreviewTabLook(uint32_t tag);

  // ---- Recording launchers: capture, record audio, narration, the audio set-up wizard ----
public:
  // What the wizard's pages are shown as: the tab, the heading over the page and the text
  // under it, and the page's size in pixels; the microphone's page first.
  struct QMAudioWizardPage {
    const char* tab;
    const char* heading;
    const char* text;
    int width;
    int height;
  };
  static const QMAudioWizardPage kAudioWizardPages[2];

protected:
  virtual std::unique_ptr<QMRecordingDialogs> MakeRecordingDialogs() { return std::make_unique<QMRecordingDialogs>(); }

private:
  // Made at the first use.
  QMRecordingDialogs& RecordingDialogs();
  std::unique_ptr<QMRecordingDialogs> recordingDialogs_;

  // ---- application shell: the desktop session ----
public:
  // The session manager asks for the user's work to be kept safe (a log-out, or a
  // checkpoint while the session goes on): unsaved work goes to the autosave now; the
  // editor keeps running. False when that write failed.
  bool EvSessionSaveRequest();
};

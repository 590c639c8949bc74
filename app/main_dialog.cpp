#include "app/main_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/installer.h"
#include "app/main_menu_table.h"
#include "app/main_window_layout.h"
#include "engine/engine_source_services.h"
#include "llib/gui/alert.h"
#include "llib/gui/screen.h"
#include "llib/gui/tabbed_tool_bar_sample_tabs.h"
#include "llib/gui/window_settings_store.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "project/add_files_log.h"
#include "project/project.h"
#include "project/sequence.h"
#include "app/main_dialog_engine_over.h"
#include "ui/clip_preview_cached.h"
#include "ui/engine_thumb_frame_requests.h"

namespace {

constexpr const char* kSection = "MainWindow";
constexpr int kPictures[13] = {571, 579, 572, 573, 574, 575, 578, 580, 576, 577, 581, 582, 583};
constexpr int kIcon = 585;

// (button, arrow command) pairs of the toolbar's drop-down parts.
constexpr int kDropdowns[][2] = {{1007, 1008}, {2001, 2002}, {2014, 2015}, {2011, 2012}, {2100, 2101}, {2104, 2105},
                                 {2200, 2201}, {2204, 2205}, {2208, 2209}, {2304, 2305}, {2301, 2303}};
constexpr int kDisabledAtStart[] = {2001, 2011, 2003, 1100, 1101};
constexpr int kCustomTabId = 16;
const char* const kTabTips[] = {
    "Contains most of the features you will need to create a video",
    "For working with clips in your clip bins",
    "For working with sequences and their clips",
    "For working with audio clips, recording audio, etc.",
    "When you have finished editing, save, burn or upload your video here",
    "A custom tab so you can choose to show or hide any buttons you want",
};

// The inclusive id ranges the window takes messages of: 199 ids.
constexpr int kMessageRanges[][2] = {
    {1, 26},      {28, 58},     {75, 80},     {82, 83},     {90, 90},     {101, 103},   {201, 201},
    {994, 996},   {998, 998},   {1000, 1005}, {1008, 1011}, {1013, 1021}, {1023, 1025}, {1027, 1030},
    {1032, 1044}, {1050, 1056}, {1101, 1101}, {2000, 2001}, {2007, 2007}, {2015, 2015}, {2018, 2018},
    {3000, 3001}, {4001, 4002}, {4004, 4014}, {4016, 4038}, {4041, 4053}, {4064, 4068}, {4071, 4072},
    {4077, 4090}, {9000, 9000}};

// Status, "Exporting Videos: ", the export's bar, then its icon with its percentage and time left.
constexpr int kStatusEdges[4] = {320, 480, 680, 1040};
constexpr int kExportQueueCommand = 2780;
constexpr int kWakeCommand = 2561;

constexpr int kSequenceTabSelected = 2553, kSequenceTabClose = 2554, kSequenceTabRightClick = 2555;
constexpr int kPreviewTabSelected = 2564, kPreviewTabRightClick = 2565;

bool FileExists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

}  // namespace

MainDialog::SettingsNotice::SettingsNotice(MainDialog& window, std::string message)
    : window_(window), message_(std::move(message)) {}

void MainDialog::SettingsNotice::MainThreadFunction() {
  window_.DisplayNotice(message_.c_str(), "Settings Not Saved");
}

MainDialog::MainDialog()
    : handlers_(MakeHandlers()), services_(MakeServices()), exportQueueControl_(nullptr) {}

MainDialog::~MainDialog() {
  ListenForProcessorPainting(false);
  for (LGuiJPG& picture : pictures_)
    picture.Release();
}

std::unique_ptr<QMClipBinsPanel> MainDialog::MakeBinsPanel() {
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  return std::make_unique<QMProjectWindow>(*data_.GetProject(), over != nullptr ? &over->GetEngine() : nullptr,
                                           &GetGuiCache());
}

std::unique_ptr<QMClipPreviewPanel> MainDialog::MakeClipPreviewPanel(int kind) {
  // The previews show the open project, from the engine's sources when there is one.
  static QMEngineSourceServices none;
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngineSourceServices& services = over != nullptr ? over->GetEngine().sourceServices : none;
  std::unique_ptr<QMClipPreview> pane;
  if (kind == 2)
    pane = std::make_unique<QMClipPreviewSequenceCached>(*data_.GetProject(), services, kind, &GetGuiCache());
  else
    pane = std::make_unique<QMClipPreviewCached>(*data_.GetProject(), services, kind, &GetGuiCache());
  if (over != nullptr) {
    if (previewThumbRequests_ == nullptr)
      previewThumbRequests_ = std::make_unique<QMEngineThumbFrameRequests>(*data_.GetProject(), over->GetEngine());
    pane->SetThumbFrameRequests(previewThumbRequests_.get());
  }
  return pane;
}

bool MainDialog::IsSinglePreview() const { return LUserSettingGet<bool>("Settings", "SingleClipPreview", true); }

void MainDialog::InitDialog() {
  // Virtual factories answer the derived class's only once the object is whole.
  handlers_ = MakeHandlers();
  services_ = MakeServices();
  exportQueueControl_ = MakeExportQueueControl();
  handlers_->SetHost(&handlersHost_);
  // Settings that cannot be written are said once; the box waits for the event loop, not
  // for the write (which may run on any thread, inside anything).
  LSettingsSetWriteFailureHandler([this](const std::string& message) {
    settingsNotices_.RunOnMainThread(new SettingsNotice(*this, message));
  });

  // A new install writes them all once, in OnInstallWithExe.
  if (!LInstallerRanThisStart())
    AddBuiltInEffects(false);
  StatusBarSetTextDefault(0);
  ListenForProcessorPainting(true);
  for (int i = 0; i < 13; ++i)
    pictures_[i].LoadFromResource(kPictures[i]);
  icon_.LoadFromResource(kIcon);
  StoreFirstStartPlacement();
  InitToolBar();
  InitStatusBar();
  // The built-in export presets (a hundred files on a first start) are made by the first
  // export dialog, which makes whatever is missing before it reads them.
  UpdateExportToolbarButtons();
  for (const auto& range : kMessageRanges) {
    for (int id = range[0]; id <= range[1]; ++id)
      HandleInterWinMessage(*this, id);
  }

  sequenceViews_ = MakeSequenceViews();
  sequenceViews_->Init(*this);
  bins_.Init(*this, MakeBinsPanel(), MakeBinsPanel(), this);
  bar1_.Init(*this, kBar1Id, 0, 0);
  bar2_.Init(*this, kBar2Id, 0, 0);
  bar3_.Init(*this, kBar3Id, 0, 0);
  AddHLine(kRuleId);
  clipPreview_.Init(*this, MakeClipPreviewPanel(1), MakeClipPreviewPanel(1), this);
  sequencePreview_.Init(*this, MakeClipPreviewPanel(2), MakeClipPreviewPanel(2), this);
  InitSequenceTabBar();
  InitPreviewTabBar();
  bins_->UiClipsChangeApply();
  HandlePowerEventsStart();
  HandlePowerResume(kWakeCommand);
  HandleDiskEvents();
  // The application's menu-enabling event, before any bar menu shows, becomes 993.
  GetRootControl()->SetProperty(kLPropertyCreator, kLHookMenuEnable, kMenusOpeningCommand);

  bins_.LoadDockState();
  clipPreview_.LoadDockState();
  sequencePreview_.LoadDockState();

  for (const char* key : {"ColumnDate", "ColumnNotes"})
    LUserSettingSet<bool>(kSection, key, LUserSettingGet<bool>(kSection, key, false));
  LUserSettingSet<int>("Conversions", "UseLibavcodec", 1);
  CheckDecodingLibraries();
  ClearMissingRecentFiles();
  background_.PaintBackgroundInit(*this);
  background_.SetBackgroundSolidColor(LGuiColorRef(218, 217, 218));
  exportQueueControl_->Start(*this);
  InstallWheelRouting();
  if (LInstallerRanThisStart())
    OnInstallWithExe("");
  ArmTimer(kStartUpTimer, 0);
  ArmTimer(kLowDiskTimer, 120000);
  ArmTimer(kExportQueueTimer, 0);
}

void MainDialog::StoreFirstStartPlacement() {
  LWindowSettingsStore& store = LWindowSettingsStore::Current();
  int stored = 0;
  if (store.GetInt(kSection, "X", &stored))
    return;
  LRectangle monitor;
  unsigned long display = LScreen::GetMonitorThatMostlyContainsWindow(GetWindowRef());
  if (!LScreen::GetMonitorProperties(display, monitor) && !LScreen::GetPrimaryMonitorProperties(monitor))
    return;
  const int monitorWidth = monitor.right - monitor.left, monitorHeight = monitor.bottom - monitor.top;
  const int width = static_cast<int>(monitorWidth * 0.8), height = static_cast<int>(monitorHeight * 0.8);
  store.SetInt(kSection, "X", monitor.left + (monitorWidth - width) / 2);
  store.SetInt(kSection, "Y", monitor.top + (monitorHeight - height) / 2);
  store.SetInt(kSection, "Width", width);
  store.SetInt(kSection, "Height", height);
}

void MainDialog::InitToolBar() {
  TabbedToolBarInit(*this, qmsample::kTabs, arMainDialogKeyMap, kMainKeyMapCount, kToolBarId);
  for (const auto& pair : kDropdowns)
    HandleToolBarItemDropdown(*this, pair[0], pair[1]);
  CustomTabAdd(kCustomTabId, "MainDialog");
  for (int i = 0; i < 6; ++i)
    TabbedToolBarTipSet(i + 1, kTabTips[i]);
  for (int command : kDisabledAtStart)
    EnableToolBarItem(command, false);
}

void MainDialog::InitStatusBar() {
  StatusBarSetParts(4, kStatusEdges);
  StatusBarAddProgress(2);
  StatusBarHandleClick(*this, 3, kExportQueueCommand);
  StatusBarShowProgressBar(false);
}

// The libraries come with the system's packages and are never fetched: when they are
// missing the box names the packages, and the editor goes on without media.
void MainDialog::CheckDecodingLibraries() {
  LFFMPEGManager* binder = LFFMPEGManager::Get();
  if (binder != nullptr && !binder->IsAvailable())
    DisplayError(binder->GetUnavailableMessage().c_str(), "Component Missing");
}

void MainDialog::ClearMissingRecentFiles() {
  for (int i = 0; i < 10; ++i) {
    char key[16], path[4096] = {};
    snprintf(key, sizeof key, "File%i", i);
    if (LUserSettingGetText("RecentFileList", key, "", path, sizeof path) && path[0] != '\0' && !FileExists(path))
      LUserSettingSetString("RecentFileList", key, "");
  }
}

void MainDialog::InitSequenceTabBar() {
  AddPaintControl(kSequenceTabBarId);
  sequenceTabs_.Init(*this, kSequenceTabBarId);
  sequenceTabs_.ShowCloseButtons(true);
  snprintf(sequenceTabs_.szCloseButtonTooltip, sizeof sequenceTabs_.szCloseButtonTooltip, "%s",
           "Delete this sequence");
  sequenceTabs_.commandIdTabSelected = kSequenceTabSelected;
  sequenceTabs_.commandIdTabCloseRequested = kSequenceTabClose;
  sequenceTabs_.commandIdTabRightClicked = kSequenceTabRightClick;
  EvUpdateSequenceTabs();
}

void MainDialog::InitPreviewTabBar() {
  AddPaintControl(kPreviewTabBarId);
  previewTabs_.Init(*this, kPreviewTabBarId);
  LTab* clip = previewTabs_.AddTab("Clip Preview", kClipPreviewTag);
  previewTabs_.SetTabTooltip(clip, "Switch to Clip Preview");
  LTab* sequence = previewTabs_.AddTab("Sequence Preview", kSequencePreviewTag);
  previewTabs_.SetTabTooltip(sequence, "Switch to Sequence Preview");
  previewTabs_.SelectTab(sequence);
  previewTabs_.commandIdTabSelected = kPreviewTabSelected;
  previewTabs_.commandIdTabRightClicked = kPreviewTabRightClick;
  ShowPreviewTabLook(kSequencePreviewTag);
}

void MainDialog::AddAddSequenceTab() {
  LTab* add = sequenceTabs_.AddTab("+", 0);
  sequenceTabs_.ShowTabCloseButton(add, false);
  sequenceTabs_.SetTabTooltip(add, "Add a new sequence");
}

void MainDialog::EvUpdateSequenceTabs() {
  sequenceTabs_.RemoveAllTabs();
  QMProject& project = *data_.GetProject();
  QMHandleList handles;
  project.GetSequenceHandles(handles);
  for (const QMHandle& node : handles) {
    if (const QMSequence* sequence = project.GetSequence(node.handle))
      sequenceTabs_.AddTab(sequence->GetName(), node.handle);
  }
  AddAddSequenceTab();
  if (LTab* current = sequenceTabs_.GetTabWithDataTag(project.GetSelectedSequence()))
    sequenceTabs_.SelectTab(current);
  else
    sequenceTabs_.SelectTabAtIndex(0);
}

void MainDialog::EvSequenceTabBarTabSelected(const LTab& tab) {
  if (sequenceViews_ != nullptr && sequenceViews_->GetWindowRef() != nullptr)
    SetSequenceAreaFocused(true);
  QMProject& project = *data_.GetProject();
  if (tab.dataTag == 0) {
    handlers_->CmAddNewSequence();
    // Whatever the handlers did, the tabs show the project's sequences again.
    EvUpdateSequenceTabs();
    return;
  }
  project.SetSelectedSequence(tab.dataTag);
  handlers_->EvTrackClipSelection();
  // The views, their rulers and the sequence preview show the chosen sequence, at the
  // place it was last seen.
  uPendingViewUpdates |= 0x20 | 0x04;
  UpdateTimeline();
  UpdateGUI();
}

void MainDialog::EvPreviewTabBarTabSelected(const LTab& tab) {
  ShowPreviewTabLook(tab.dataTag);
  RelayoutControls(*this);
}

void MainDialog::EvTabbedToolbarTabSwitch(int tabId) {
  handlers_->RemoveEmptyTracks();
  currentTabId_ = tabId;
  sequenceViews_->SetToolbarTab(tabId);
  // The next layout applies the new tab's divider places.
  laidOut_ = false;
  // The tab decides the bins' columns and the sequence window's mode.
  EnableControls();
  RelayoutControls(*this);
  UpdateToolbarAndMenu(false);
}

// ---- Layout ----

void MainDialog::LayoutControls(int width, int height) {
  if (sequenceViews_ == nullptr)
    return;
  int x = 0, y = 0, w = width, b = height;
  _LayoutBase(x, y, w, b);
  const int t = currentTabId_;
  if (laidOut_ && w == laidOutWidth_ && b == laidOutBottom_) {
    // The same size: a bar was dragged or a panel docked, so the bars' places are kept.
    ResizeWindows();
    // Where the bars stand now, as shares of the extents they were sized to.
    appliedRatios_[0] = static_cast<double>(bar1_.GetControlPosition()) / std::max(1, w);
    appliedRatios_[1] = static_cast<double>(bar2_.GetControlPosition()) / std::max(1, w);
    appliedRatios_[2] = static_cast<double>(bar3_.GetControlPosition()) / std::max(1, b);
    SaveWindowSizes();
  } else {
    laidOutWidth_ = w, laidOutBottom_ = b;
    QMMoveBarRatio* ratios[3] = {&bar1_, &bar2_, &bar3_};
    LBaseMoveBar* bars[3] = {&bar1_, &bar2_, &bar3_};
    for (int i = 0; i < 3; ++i) {
      appliedRatios_[i] = ratios[i]->GetRatio(t);
      // The tab's range first, so its stored place is not cut to another tab's.
      bars[i]->SetRange(LBaseMoveBar::kMinimumProportion, LBaseMoveBar::kMaximumProportion);
      bars[i]->SetProportion(appliedRatios_[i]);
      bars[i]->EvSize(i < 2 ? w : b);
    }
    ResizeWindows();
    laidOut_ = true;
  }
  ApplyLayout(x, y, w, b);
}

void MainDialog::ResizeWindows() {
  int W = 0, Ht = 0;
  GetClientSize(W, Ht);
  if (W <= 0 || Ht <= 0)
    return;
  const int t = currentTabId_;
  auto apply = [](LBaseMoveBar& bar, QMDividerRange range, int extent) {
    bar.SetRange(static_cast<double>(range.minimum) / extent, static_cast<double>(range.maximum) / extent);
    const int at = bar.GetControlPosition();
    if (range.Clamp(at) != at)
      bar.SetControlPosition(range.Clamp(at));
  };
  int L = 0;
  if (bins_.IsDocked()) {
    apply(bar1_, QMDividerBar1Range(W, t), W);
    L = bar1_.GetControlPosition();
  }
  apply(bar2_, QMDividerBar2Range(W, t, L), W);
  apply(bar3_, QMDividerBar3Range(Ht, t), Ht);
}

// Every relayout of the same size comes here, once per mouse move while a divider is
// dragged: only a whole per cent that changed is written, since each write is a save of
// the settings file. A bar placed from its stored per cent stands a fraction of a pixel
// below it: rounded, that place is the same per cent, where cut it would be one less,
// stored again and applied by the next layout.
void MainDialog::SaveWindowSizes() {
  QMMoveBarRatio* ratios[3] = {&bar1_, &bar2_, &bar3_};
  for (int i = 0; i < 3; ++i) {
    const int stored = static_cast<int>(std::lround(100 * ratios[i]->GetRatio(currentTabId_)));
    if (std::lround(100 * appliedRatios_[i]) != stored)
      ratios[i]->SetRatio(currentTabId_, appliedRatios_[i]);
  }
}

void MainDialog::ShowBar(LBaseMoveBar& bar, QMMoveBarRatio& ratio, int id, bool show) {
  ShowControl(id, show);
  EnableControl(id, show);
  ratio.SetEnabled(show);
  (void)bar;
}

void MainDialog::ApplyLayout(int x, int y, int w, int b) {
  QMMainWindowLayoutInput in;
  in.x = x, in.y = y, in.width = w, in.bottom = b;
  in.tabId = currentTabId_;
  in.binsDocked = bins_.IsDocked();
  in.clipPreviewDocked = clipPreview_.IsDocked();
  in.sequencePreviewDocked = sequencePreview_.IsDocked();
  in.singlePreview = IsSinglePreview();
  in.sequencePreviewTabSelected =
      previewTabs_.pSelectedTab != nullptr && previewTabs_.pSelectedTab->dataTag == kSequencePreviewTag;
  in.bar1 = bar1_.GetControlPosition();
  in.bar2 = bar2_.GetControlPosition();
  in.bar3 = bar3_.GetControlPosition();
  const QMMainWindowLayout out = QMLayOutMainWindow(in);

  ShowBar(bar1_, bar1_, kBar1Id, out.bar1Shown);
  ShowBar(bar2_, bar2_, kBar2Id, out.bar2Shown);
  ShowBar(bar3_, bar3_, kBar3Id, out.bar3Shown);
  if (out.bar1Shown)
    bar1_.SetLineBounds(out.bar1.y, out.bar1.height);
  if (out.bar2Shown)
    bar2_.SetLineBounds(out.bar2.y, out.bar2.height);
  if (out.bar3Shown)
    bar3_.SetLineBounds(x, w);
  ShowControl(kRuleId, out.ruleShown);
  if (out.ruleShown)
    MoveControlPixels(kRuleId, out.rule.x, out.rule.y, out.rule.width, out.rule.height);
  sequenceViews_->SetFocusFrameEdges(false, false, out.sequenceFrameTop, false);

  auto place = [](QMDockableEmbeddedWindow& panel, bool docked, bool shown, const QMLayoutRect& r) {
    if (!docked)
      return;
    panel.ShowWindow(shown);
    if (shown)
      panel.MovePixels(r.x, r.y, r.width, r.height);
  };
  place(bins_.GetDocked(), in.binsDocked, in.binsDocked, out.bins);
  ShowControl(kPreviewTabBarId, out.previewTabBarShown);
  if (out.previewTabBarShown)
    MoveControlPixels(kPreviewTabBarId, out.previewTabBar.x, out.previewTabBar.y, out.previewTabBar.width,
                      out.previewTabBar.height);
  place(clipPreview_.GetDocked(), in.clipPreviewDocked, out.clipPreviewShown, out.clipPreview);
  place(sequencePreview_.GetDocked(), in.sequencePreviewDocked, out.sequencePreviewShown, out.sequencePreview);
  clipPreview_->ShowTitleBar(out.previewTitleBars);
  sequencePreview_->ShowTitleBar(out.previewTitleBars);
  MoveControlPixels(kSequenceTabBarId, out.sequenceTabBar.x, out.sequenceTabBar.y, out.sequenceTabBar.width,
                    out.sequenceTabBar.height);
  sequenceViews_->MovePixels(out.sequenceViews.x, out.sequenceViews.y, out.sequenceViews.width,
                             out.sequenceViews.height);
}

void MainDialog::CmLayoutRestoreDefault() {
  for (QMDockableEmbeddedWindowInterface* holder :
       std::initializer_list<QMDockableEmbeddedWindowInterface*>{&bins_, &clipPreview_, &sequencePreview_}) {
    if (!holder->IsDocked())
      holder->Dock();
  }
  QMMoveBarRatio::RestoreDefaults();
  laidOut_ = false;
  bins_->ResetColumnWidths();
  EnableControls();
  RelayoutControls(*this);
}

// ---- Dock changes ----

void MainDialog::EvWindowDockStateChanged(BinsHolder& holder, bool) {
  holder.GetDocked().UiClipsChangeApply();
  holder.GetFloating().UiClipsChangeApply();
  UpdateAfterDockStateChanged();
}

void MainDialog::MovePreviewState(PreviewHolder& holder, bool withPosition) {
  QMClipPreviewPanel& active = *holder;
  QMClipPreviewPanel& left = holder.GetOther();
  active.TakeClipFrom(left, withPosition);
  left.CloseClip();
}

void MainDialog::EvWindowDockStateChanged(PreviewHolder& holder, bool) {
  if (&holder == &clipPreview_) {
    MovePreviewState(holder, true);
  } else {
    MovePreviewState(holder, false);
    holder->ClearStatusText();
  }
  UpdateAfterDockStateChanged();
}

void MainDialog::EvDockWindowCmHelp(BinsHolder&) { LOpenHelpPage(GetWindowRef(), "clipbins"); }
void MainDialog::EvDockWindowCmHelp(PreviewHolder&) { LOpenHelpPage(GetWindowRef(), "clippreview"); }

void MainDialog::UpdateAfterDockStateChanged() {
  if (!laidOut_)
    return;
  laidOutWidth_ = laidOutBottom_ = 0;
  ResizeWindows();
  EnableControls();
  RelayoutControls(*this);
}

// ---- Closing ----

void MainDialog::DisplayError(const char* message, const char* title) {
  LAlert::DisplayOkError(GetWindowRef(), message, title);
}

bool MainDialog::AskWaitForExports(const char* message, const char* title) {
  return LAlertWithButtonText::DisplayYesNo(GetWindowRef(), message, title, "Wait for Exports", "Cancel Exports");
}

bool MainDialog::CmCancel() {
  if (exportQueueControl_ != nullptr && exportQueueControl_->IsWorking()) {
    exportQueueControl_->ShowQueueWindow();
    if (AskWaitForExports("Some exports have not completed yet. Do you want to cancel them or wait for them to finish?",
                          "Exports in Progress"))
      return false;
    exportQueueControl_->CancelAll();
  }
  if (clipPreview_.HasInstances())
    clipPreview_->StopPlaying();
  if (sequencePreview_.HasInstances())
    sequencePreview_->StopPlaying();
  return SaveIfDirty();
}

void MainDialog::DestroyDialog() {
  LSettingsSetWriteFailureHandler(nullptr);
  settingsNotices_.Close();
  StopTimers();
  RemoveWheelRouting();
  // Kept when the end came with unsaved work that only the autosave holds.
  FlushAutoSave();
  if (!keepAutoSave_) {
    services_->DeletePreviousAutosave();
    data_.GetProject()->GetAutoSave().DeletePreviousAutoSave();
  }
  services_->StopEngineQueues();
  // No worker may post to this window once it goes: each job still running ends first.
  if (engine_ != nullptr)
    engine_->StopAllQueues();
  if (exportQueueControl_ != nullptr)
    exportQueueControl_->Shutdown();
  // The queues are still: what they posted last carries jobs and frames this window owns,
  // so it is taken in while the views are still there, not dropped.
  QueuedNotifyDataHandlerDeliverPending();
  QueuedNotifyDataHandlerDestroy();
  sequencePreview_.Destroy();
  clipPreview_.Destroy();
  bins_.Destroy();
  if (sequenceViews_ != nullptr)
    sequenceViews_->Destroy();
  bar1_.DestroyPaintControl();
  bar2_.DestroyPaintControl();
  bar3_.DestroyPaintControl();
  sequenceTabs_.DestroyPaintControl();
  previewTabs_.DestroyPaintControl();
  QMAddFilesLog::Clear();
  background_.PaintBackgroundDestroy(*this);
  services_->SaveCacheIndex();
  services_->ReleaseMediaAndLocks();
  if (LUserSettingGet<bool>("Settings", "RemoveCacheOnExit", false))
    services_->ClearCache();
}

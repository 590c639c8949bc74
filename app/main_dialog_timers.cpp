// The main window's one-shot timers, the low-disk warning and the information-bar
// reminders, and the keyboard focus moving between the clip bins and the sequence area.
#include <string>

#include "app/main_dialog.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

// Dispatches the main window's timer ticks by id. A job that should repeat arms its own timer
// again after it has run, as the low-disk check does every 120000 ms and the information bar every
// 600000 ms. StopTimers raises timersStopped_, and from then on EvTimer drops whatever still
// arrives. The focus handler at the end is separate from the timers: it records whether the bins
// or the sequence views hold the focus, then switches previews and clears selections to match.
constexpr unsigned kLowDiskPeriodMs = 120000, kInfoBarPeriodMs = 600000, kInfoBarFirstMs = 10;
constexpr int kHomeTab = 10, kExportTab = 14;
constexpr int kPreferencesButton = 2005;

}  // namespace

void MainDialog::StopTimers() {
  // Still counted as initialised, so that a late request is not let in again.
  if (timers_.initialised)
    timers_.TimerDestroy(*this);
  timers_.initialised = true;
  // Set before the owned windows close, so a tick that arrives while they are closing is already
  // ignored by EvTimer.
  timersStopped_ = true;
  CloseOwnedWindows();
}

void MainDialog::EvTimer(int id) {
  // A window on its way out takes no more timers.
  if (timersStopped_)
    return;
  switch (id) {
    case kStartUpTimer: {
      // The start-up road waits (500 ms at a time) while another modal window is in front.
      const bool blocked = IsBlockedByModal();
      // The modal state was read before this call, so the reminder below depends on how things
      // stood when the tick came in.
      EvLaunchTimer(id);
      if (!blocked && LUserSettingGet<bool>("InfoBar", "OpenGLVersion", false))
        ArmTimer(kInfoBarTimer, kInfoBarFirstMs);
      return;
    }
    case kWelcomeTimer: EvLaunchTimer(id); return;
    case 2502: RelayoutControls(*this); return;
    case 2503:
      laidOut_ = false;
      sequenceViews_->ReloadMoveBar();
      EnableControls();
      RelayoutControls(*this);
      return;
    case 2506: sequenceViews_->RedrawSimple(); return;
    case 2507: CmScreenshotGo(); return;
    case 2508: EvPowerResume(); return;
    case kLowDiskTimer:
      // The timer is armed here and not inside the check, which has several early returns; a
      // skipped or failed check still gets its next turn two minutes later.
      TmCheckLowDiskSpace();
      ArmTimer(kLowDiskTimer, kLowDiskPeriodMs);
      return;
    case kInfoBarTimer: TmInfobarStatistics(); return;
    case kAddFilesTimer: EvLaunchTimer(id); return;
    case kExportQueueTimer: OpenExportQueueHidden(); return;
    case kStatusNoteTimer: ClearStatusNote(); return;
    case kAutoSaveTimer: WriteDueAutoSave(); return;
    default:
      return;
  }
}

void MainDialog::OpenExportQueueHidden() { GetExportQueueWindow(); }

// Returns false with both outputs untouched when there is no cache folder. The drive falls back to
// the folder's own path if no mount point is found, so the warning can still name a place.
bool MainDialog::GetCacheDriveFreeSpace(uint64_t& bytes, std::string& drive) {
  LFilePathBuffer folder;
  if (!QMGetCacheFolder(folder))
    return false;
  bytes = LFile::GetDriveFreeSpace(folder);
  LFilePathBuffer mount;
  drive = LFile::GetVolumeMountPoint(mount, folder) ? mount : folder;
  return true;
}

void MainDialog::ShowToolbarBubbleTip(int buttonId, const char* title, const char* text) {
  TabbedToolBarBubbleTipRun(buttonId, title, text);
}

void MainDialog::TmCheckLowDiskSpace() {
  if (currentTabId_ != kHomeTab && currentTabId_ != kExportTab)
    return;
  if (!LUserSettingGet<bool>("Settings", "WarnOnLowDiskSpace", true))
    return;
  uint64_t bytes = 0;
  std::string drive;
  if (!GetCacheDriveFreeSpace(bytes, drive))
    return;
  // Whole units, rounded down: 524287999 bytes give 499, which is low against a threshold of 500.
  const uint64_t megabytes = bytes / 1048576;
  const int threshold =
      LUserSettingGet<int>("Settings", "LowDiskSpaceWarningThreshold", kLowDiskThresholdMB);
  // Zero or a negative threshold turns the warning off. That test must stand before the cast,
  // which would turn -1 into a huge unsigned number.
  if (threshold <= 0 || megabytes >= static_cast<uint64_t>(threshold))
    return;
  const std::string text =
      "You are running out of disk space on the cache drive " + drive +
      ". To delete unused cache files or disable this warning, open the options dialog.";
  ShowToolbarBubbleTip(kPreferencesButton, "Low Disk Space", text.c_str());
}

void MainDialog::TmInfobarStatistics() {
  LInfoBar<LMainWindow>& bar = GetInfoBar();
  if (!bar.IsShown()) {
    // A flag is cleared once its message is shown, so the message does not return until the flag
    // is set again. With both flags set, OpenGL goes first and the driver message waits for a
    // later tick that finds the bar hidden.
    if (LUserSettingGet<bool>("InfoBar", "OpenGLVersion", false)) {
      bar.Show(
          "Your system's OpenGL version is out of date. Update your graphics device drivers to get "
          "the best "
          "experience from Qumara.",
          "Details", 2605, "Close", 2600, 2600);
      LUserSettingSet<bool>("InfoBar", "OpenGLVersion", false);
    } else if (LUserSettingGet<bool>("InfoBar", "AskUpdateDrivers", false)) {
      bar.Show(
          "Your video drivers appear to be more than six months old. Please install the latest "
          "drivers to "
          "avoid stability problems.",
          "Show me how", 2605, "No Thanks", 2600, 2600);
      LUserSettingSet<bool>("InfoBar", "AskUpdateDrivers", false);
    }
  }
  ArmTimer(kInfoBarTimer, kInfoBarPeriodMs);
}

void MainDialog::EvChangeFocusedWindow(const QMFocusWindowBase* focus) {
  if (focus == nullptr || !bins_.HasInstances() || sequenceViews_ == nullptr)
    return;
  QMClipBinsPanel& bins = *bins_;
  const QMFocusWindowBase* binsFocus = &bins;
  const QMFocusWindowBase* sequenceFocus = sequenceViews_.get();
  // Read before SetHasFocus overwrites it; the comparison below skips the preview and selection
  // work when the bins neither gained nor lost the focus.
  const bool binsBefore = bins.HasFocus();
  bins.SetHasFocus(focus == binsFocus);
  sequenceFocused_ = focus == sequenceFocus;
  sequenceViews_->SetHasFocus(sequenceFocused_);
  if (bins.HasFocus() == binsBefore)
    return;
  if (sequenceFocused_) {
    SelectSequencePreview(false);
  } else {
    handlers_->ClearSequenceMarkedRegion();
    sequenceViews_->ClearSelection();
    QMProject& project = *data_.GetProject();
    const QMClip* shown =
        clipPreview_.HasInstances() ? project.GetClip(clipPreview_->GetActiveClip()) : nullptr;
    // A track clip leaves the preview along with the sequence selection cleared above. Otherwise a
    // single preview area just brings the clip preview to the front.
    if (shown != nullptr && shown->GetType() == kQMClipTrackClip)
      clipPreview_->CloseClip();
    else if (IsSinglePreview())
      SelectClipPreview(false);
    sequenceViews_->Redraw();
  }
  bins.RedrawWindow();
  UpdateToolbarAndMenu(false);
}


// The main window as the editing commands see it: its project, sequence views, bins,
// clip preview, boxes, modifier keys and the desktop clipboard's marker.
#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "app/main_dialog_job.h"
#include "llib/gui/file_browse.h"
#include "ui/clip_properties_dialog.h"
#include "ui/sound_fade_length_dialogs.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/clipboard.h"
#include "llib/gui/key_handler.h"
#include "project/sequence_insert.h"
#include "project/system_clipboard_marker.h"
#include "ui/clip_preview.h"
#include "ui/clip_speed_change_dialog.h"
#include "ui/clip_volume_dialog.h"
#include "ui/new_position_dialog.h"
#include "ui/project_window.h"
#include "ui/super_sequence_window.h"
#include "ui/volume_slider_popup_window.h"
#include "ui/text_entry_dialogs.h"

// Answers the editing commands' requests by passing them to the main window, its panes, its bins
// and its dialogs, so the commands need no knowledge of how the window is built. Panes and bins
// are looked up anew at each call and may be absent; requests to them then do nothing or give a
// null, zero or false answer. The class at the end joins this host to the commands and hooks track
// clip deletion up to the engine's job queue. The window creates that joined object as its
// handlers and later finds the commands again by a cast.
class QMMainDialogEditHost : public QMEditCommandsHost {
public:
  explicit QMMainDialogEditHost(MainDialog& window) : window_(window) {}
  // The window holds a pointer into the popup, so the popup can't be left to plain member
  // destruction: DeleteVolumePopup first makes the window forget it.
  ~QMMainDialogEditHost() override { DeleteVolumePopup(); }

  // The project pointer is read from the window's data at each call and dereferenced unchecked, so
  // a project must exist whenever a command runs.
  QMProject& GetEditProject() override { return *window_.GetData().GetProject(); }
  QMSequenceViewsPanel& GetEditViews() override { return window_.GetEditViews(); }
  // Handed out by reference: what the commands write here lands directly in the window's own
  // field.
  unsigned& PendingViewUpdates() override { return window_.uPendingViewUpdates; }
  void AutoSave() override { window_.AutoSave(); }
  void SetDirty(bool dirty) override { window_.SetDirty(dirty); }
  void EvUndoRedoComplete() override { window_.EvUndoRedoComplete(); }
  void UpdateViews() override { window_.UpdateViews(); }
  void UpdateTimeline() override { window_.UpdateTimeline(); }
  void UpdateGUI() override { window_.UpdateGUI(); }
  void UpdateGUIAfterSequenceEdit() override { window_.UpdateGUIAfterSequenceEdit(); }
  void EvClipsAdded() override {
    window_.AppUsageUpdateSequence();
    window_.EvClipsAdded();
  }
  void UpdateToolbarAndMenu() override { window_.UpdateToolbarAndMenu(false); }
  bool IsKeyPressed(unsigned modifier) override { return LKeyHandler::IsKeyPressed(LKey(modifier)); }
  bool IsBinsFocused() override { return Bins() != nullptr && Bins()->HasFocus(); }
  void GetBinsSelection(QMHandleList& items) override {
    // A dynamic_cast of a null pointer gives null, so this one test covers both missing bins and a
    // panel of another type. In either case the list stays as the caller passed it.
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->GetSelectedItems(items, true);
  }
  void ClearBinsSelection() override {
    if (Bins()) Bins()->ClearSelection();
  }
  void SelectAllInBins() override {
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->SelectAll();
  }
  uint32_t GetCurrentBin() override { return GetEditProject().GetCurrentData()->currentBin; }
  void BinsChangeApply() override {
    if (Bins()) Bins()->UiClipsChangeApply();
  }
  // A placed, pasted or split clip, or the one an undo brings back.
  void OpenInClipPreview(uint32_t clip, bool force) override {
    if (QMClipPreview* pane = ClipPane()) {
      // Playback ends before the new clip is opened in the same pane.
      pane->StopPlaying();
      pane->OpenClip(clip, force);
    }
  }
  void CloseClipPreview() override {
    // The instance check has to come first, because the arrow on the next call needs a preview
    // behind it.
    if (window_.GetClipPreview().HasInstances()) window_.GetClipPreview()->CloseClip();
  }
  // The previews as resizes and splits use them.
  uint32_t GetClipPreviewClip() override { return ClipPane() ? ClipPane()->GetActiveClip() : 0; }
  // Zero is ambiguous here: it stands for a missing pane as well as for a position at the very
  // start.
  int GetClipPreviewPosition() override { return ClipPane() ? ClipPane()->GetPosition() : 0; }
  void SetClipPreviewClamping(int min, int max) override {
    if (ClipPane()) ClipPane()->SetInOutPointClamping(min, max);
  }
  void StartTemporarySeeks() override {
    if (ClipPane()) ClipPane()->TemporarySeekStart();
    // A hidden sequence preview is left out of the seek. The later calls test IsTemporarySeek on
    // each pane, so they pass over it without having to know why it was not started.
    if (SequencePane() && SequencePane()->IsWindowVisible()) SequencePane()->TemporarySeekStart();
  }
  void TemporarySeek(bool sequencePreview, int position) override {
    QMClipPreview* pane = sequencePreview ? SequencePane() : ClipPane();
    // A seek reaches a pane only between its start and its end. Without this test, a sequence
    // preview that was hidden at the start would be moved without ever having entered the
    // temporary state.
    if (pane && pane->IsTemporarySeek()) pane->TemporarySeek(position);
  }
  void EndTemporarySeeks() override {
    for (QMClipPreview* pane : {ClipPane(), SequencePane()}) {
      // Both panes are tried, whichever of them was started, so the caller needs no record of
      // which ones took part.
      if (pane && pane->IsTemporarySeek()) pane->TemporarySeekEnd();
    }
  }
  void ReloadPreview(bool sequencePreview) override {
    QMClipPreview* pane = sequencePreview ? SequencePane() : ClipPane();
    // Handle 0 means the pane has no clip open, and then there is no source to reload.
    if (pane && pane->GetActiveClip() != 0) pane->ReloadSource(false);
  }
  void SetClipPreviewViewRegion(int start, int end) override {
    if (ClipPane()) ClipPane()->SetViewRegion(start, end);
  }
  bool IsSequencePreviewPlaying() override { return SequencePane() && SequencePane()->IsPlayback(); }
  QMClipboardMarker& GetClipboardMarker() override { return marker_; }
  LProcessResult RunPasteAudio(const char* path) override {
    // The lambda keeps the pointer and not a copy of the text, so the caller's path must stay
    // alive until RunJob has returned its result.
    QMMainDialogJob job{[path](LProcessInterface& process) { return LClipboard::PasteAudioWave(process, path); }};
    return window_.RunJob("Pasting Audio", job);
  }
  void ShowWarning(const char* message, const char* title) override { window_.ShowEditWarning(message, title); }
  bool AskYesNo(const char* message, const char* title, const char* yes, const char* no) override {
    return window_.AskEditQuestion(message, title, yes, no);
  }
  int AskChoice(const char* message, const char* title, const char* first, const char* second,
                const char* cancel) override {
    return window_.Ask(message, title, first, second, cancel);
  }

  // ---- deleting and removing ----
  void ShowInfoBarNote(const char* text, const char* button) override { window_.ShowInfoBarNote(text, button); }
  void HideInfoBarNote() override { window_.HideInfoBarNote(); }
  void BinsDeleteSelected() override {
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->CmDeleteSelected();
  }
  void BinsRemoveItemsFromList(const QMHandleList& items) override {
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->RemoveItemsFromList(items);
  }
  bool AskOkCancelWithCheckBox(const char* message, const char* title, const char* checkText, bool& box,
                               const char* ok, const char* cancel) override {
    return LAlertWithButtonTextAndCheckBox::DisplayOkCancel(window_.GetWindowRef(), message, title, checkText, box,
                                                            ok, cancel);
  }
  int GetSequenceTabCount() override { return window_.GetSequenceTabBar().GetTabCount(); }
  void RebuildSequenceTabs() override { window_.EvUpdateSequenceTabs(); }
  void FocusTimeline() override { window_.EvChangeFocusedWindow(&window_.GetEditViews()); }
  void ReloadSequencePreview() override {
    window_.SequencePreviewShowSequence(GetEditProject().GetSelectedSequence());
  }
  void SyncLockFiles() override { window_.SyncLockFiles(); }

  // ---- tracks and groups ----
  bool AskText(const char* title, const char* prompt, const char* okText, const char* help,
               std::string& text) override {
    char buffer[260];
    // The buffer has 260 bytes and the limit is 259, which leaves one for the terminating zero.
    // Longer text is shortened before the dialog shows it.
    LUTF8CopyCut(buffer, text.c_str(), 259);
    QMTextEditDlg dialog(buffer, title, okText, prompt, help);
    // The dialog works on the local buffer, so cancelling leaves the caller's text as it was. The
    // buffer is copied back only after a confirmed dialog.
    if (!dialog.Open(&window_)) return false;
    text = buffer;
    return true;
  }
  void UpdateTrackSourceVolume(uint32_t track) override {
    const QMTrack* live = GetEditProject().GetSequence()->GetTrack(track);
    // The track is looked up in the project's current sequence. A handle not found there ends the
    // call quietly, as does a window without a sequence preview.
    if (!live || !window_.GetSequencePreview().HasInstances()) return;
    if (auto* preview = dynamic_cast<QMClipPreview*>(&*window_.GetSequencePreview()))
      preview->UpdateTrackSourceVolume(*live);
  }
  // A clip on a locked track keeps its in and out points: the panels' fields say so.
  void UpdatePreviewControls() override {
    for (QMClipPreview* pane : {ClipPane(), SequencePane()})
      if (pane != nullptr) pane->EnableControls();
  }

  // ---- Fades and clip volume ----
  bool IsEffectsDialogOpen() override { return window_.IsEffectsDialogOpen(); }
  bool AskSoundFadeLength(bool fadeIn, LSoundTime& length) override {
    QMWindowSoundFadeLengthDialogs dialogs(window_);
    return QMGetSoundFadeLength(dialogs, fadeIn, length);
  }
  bool AskClipVolume(LdB<float>& volume, bool& mute) override { return QMClipVolumeDlgOpen(window_, volume, mute); }
  bool AskTimeInRange(const char* prompt, const char* current, int min, int max, const char* rangeText,
                      int64_t& time) override {
    char text[260];
    // The caller's text is const, so the dialog gets a local copy of it. The copy just fills the
    // field: the answer comes from GetTimeInt and not from this buffer.
    LUTF8CopyCut(text, current, 259);
    LNewPositionDlg dialog(prompt, text, 0, 0);
    // The range has to be set before the dialog opens, since the answer is taken as soon as it
    // closes.
    dialog.SetTimeMinMax(min, max, rangeText);
    if (!dialog.Open(window_)) return false;
    time = dialog.GetTimeInt();
    return true;
  }
  void UpdateClipPreviewFadePoints() override {
    if (ClipPane()) ClipPane()->UpdateFadePoints();
  }
  uint32_t GetSequencePreviewClip() override { return SequencePane() ? SequencePane()->GetActiveClip() : 0; }
  void UpdateTrackClipSourceVolume(bool sequencePreview, const QMTrackClip& clip) override {
    if (QMClipPreview* pane = sequencePreview ? SequencePane() : ClipPane()) pane->UpdateTrackClipSourceVolume(clip);
  }
  void UpdateTrackClipSourceMute(bool sequencePreview, const QMTrackClip& clip) override {
    if (QMClipPreview* pane = sequencePreview ? SequencePane() : ClipPane()) pane->UpdateTrackClipSourceMute(clip);
  }
  void UpdateViewForClip(uint32_t clip) override {
    if (QMSuperSequenceWindow* views = window_.GetSequenceHost()) views->UpdateViewForClip(clip);
  }
  void UpdateSequencePreview() override { window_.UpdateSequencePreview(); }
  bool OpenTransitionsBrowser(const QMTransitionsBrowserRequest& request) override {
    return window_.OpenTransitionsBrowser(request);
  }
  QMEffectsPopupWindow* GetTransitionsBrowser() override { return window_.GetTransitionsBrowser(); }
  bool GetHitVolumeButtonRect(uint32_t clip, LRectangle& r) override {
    QMSuperSequenceWindow* views = window_.GetSequenceHost();
    // Without a sequence host the answer is false and the rectangle is left untouched, so callers
    // must check the result before using it.
    return views != nullptr && views->GetHitVolumeButtonRect(r, clip);
  }
  // At the button its bottom-left corner on the button's bottom-right, else under the mouse.
  bool OpenVolumePopup(uint32_t clip, double volume, bool muted, const LRectangle* at) override {
    // The old popup goes first, together with the window's pointer to it. There is thus at most
    // one volume popup, and the window never points into a deleted one.
    DeleteVolumePopup();
    volumePopup_ = std::make_unique<QMVolumeSliderPopupWindow>(clip, volume, muted);
    // The window receives a bare pointer into the object owned by volumePopup_. That is why the
    // popup is to be deleted through DeleteVolumePopup and not by resetting the member directly.
    window_.SetVolumePopup(&volumePopup_->GetKeyPopup());
    // For a button whose right edge is at 120 and bottom edge at 60, the popup's bottom-left
    // corner is put at (120, 60) on the screen. A null rectangle takes the other branch, which is
    // given no coordinates.
    return at != nullptr ? volumePopup_->PopupOpenScreenCoords(window_, 2562, at->right, at->bottom,
                                                               kWindowCornerBottomLeft, true)
                         : volumePopup_->PopupOpen(window_, 2562, kWindowCornerTopLeft, true);
  }
  const QMVolumePopupValues* GetVolumePopup() override {
    // Null means that no popup has been created yet. One that was opened stays readable here until
    // the next one replaces it or the host ends, since nothing else in the host deletes it.
    if (!volumePopup_) return nullptr;
    const QMVolumeSliderPopupWindow& p = *volumePopup_;
    // The values are copied afresh at each call into one shared member. A pointer from an earlier
    // call therefore shows the new values after the next call, and a caller who wants to compare
    // the two must keep a copy.
    volumeValues_ = {p.clipHandle, p.volumeAtOpening, p.volume, p.mutedAtOpening, p.muted};
    return &volumeValues_;
  }

  // ---- Transitions and effects ----
  LWindow* GetDialogParent() override { return &window_; }
  bool RunEffectsDialog(uint32_t clip, bool video, LEffectChain& result, bool& changed) override {
    return window_.RunEffectsDialog(clip, video, result, changed);
  }
  void RefreshClipAndSequencePreviews(uint32_t clip) override { window_.RefreshClipAndSequencePreviews(clip); }
  void ReloadThumbsForClip(uint32_t clip) override { window_.ReloadThumbsForClip(clip); }

  // ---- Speed, duration, picture settings and text clips ----
  bool AskClipSpeed(double& speed, bool& pitch) override { return QMOpenClipSpeedChangeDialog(window_, speed, pitch); }
  void ReloadStoryboardThumb(uint32_t clip) override {
    if (QMSuperSequenceWindow* views = window_.GetSequenceHost()) views->ReloadStoryboardThumb(clip);
  }
  void ReloadActiveClip(bool sequencePreview) override {
    if (QMClipPreview* pane = sequencePreview ? SequencePane() : ClipPane()) pane->ReloadActiveClip();
  }
  void UpdateSequenceClips(const QMHandleList& clips) override {
    if (QMSuperSequenceWindow* views = window_.GetSequenceHost()) views->UpdateClips(clips);
  }
  void SelectClipPreview(bool force) override { window_.SelectClipPreview(force); }
  void FocusTextAreaOnNextOpen() override {
    if (ClipPane()) ClipPane()->FocusTextAreaOnNextOpen();
  }
  bool IsSequencePreviewVisible() override { return window_.IsSequencePreviewVisible(); }
  void AfterAddClipActions(uint32_t clip) override { window_.AfterAddClipActions(clip); }
  void SetBinsReportSelection(bool report) override {
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->SetReportSelection(report);
  }
  uint32_t GetBinsCurrentFolder() override { return window_.GetBinsCurrentFolder(); }
  void AddFiles(const std::vector<std::string>& paths) override { window_.AddFiles(paths); }
  void AddFile(const char* path) override { window_.AddFile(path); }

  // ---- Clip files, linked audio, bins and sequences ----
  QMEngine* GetEngine() override {
    // The window may run on another kind of engine, as the recording one in the tests shows. The
    // result is then null, and callers have to cope with that.
    auto* over = dynamic_cast<QMMainDialogEngineOver*>(&window_.Engine());
    return over ? &over->GetEngine() : nullptr;
  }
  LProcessResult RunJob(const char* caption, const std::function<LProcessResult(LProcessInterface&)>& run) override {
    // The job is a local object lent to RunJob by reference, so it lives just as long as that
    // call.
    QMMainDialogJob job{run};
    return window_.RunJob(caption, job);
  }
  bool ChooseMediaFile(const char* title, LFilePathBuffer& path, LFilePathBuffer& folder) override {
    return LFileBrowse::BrowseReadFilePath(&window_, path, title, folder, MainDialog::GetAddFilesFilter());
  }
  void CloseClipPreviewsAndWait() override {
    for (QMClipPreview* pane : {ClipPane(), SequencePane()}) {
      // The clip preview is closed first and the sequence preview second; a missing pane is
      // skipped.
      if (pane) pane->CloseClipAndWait();
    }
  }
  bool OpenClipProperties(uint32_t clip) override {
    return QMClipPropertiesDlgOpen(window_, GetEditProject(), clip);
  }
  // The bins report the selection, and the window opens the clip in the clip preview.
  void SelectInBins(uint32_t item) override {
    if (auto* bins = dynamic_cast<QMProjectWindow*>(Bins())) bins->SelectClip(item, true);
  }
  void RenameInBins(uint32_t item) override {
    if (Bins()) Bins()->CmRename(item);
  }
  void FocusBins() override {
    if (Bins()) window_.EvChangeFocusedWindow(Bins());
  }
  uint32_t GetRightClickedSequence() override {
    const LTab* tab = window_.GetSequenceTabBar().pTabLastRightClicked;
    // The tab's tag carries the handle of its sequence. Zero tells the caller that no tab has been
    // right-clicked.
    return tab ? tab->dataTag : 0;
  }

private:
  void DeleteVolumePopup() {
    if (!volumePopup_) return;
    // The order matters: the window drops its pointer while the popup still exists, and the popup
    // is deleted afterwards. Calling this with no popup does nothing.
    window_.SetVolumePopup(nullptr);
    volumePopup_.reset();
  }
  QMClipPreview* ClipPane() { return window_.GetClipPreviewPane(); }
  QMClipPreview* SequencePane() { return window_.GetSequencePreviewPane(); }
  // The holder must not be dereferenced while it is empty, hence the check. The result is meant
  // for immediate use and is not stored, so bins that come or go later are noticed at the next
  // call.
  QMClipBinsPanel* Bins() { return window_.GetBins().HasInstances() ? &*window_.GetBins() : nullptr; }

  // The window must outlive the host and still be usable while the host is destroyed, because
  // deleting the popup calls back into it.
  MainDialog& window_;
  QMSystemClipboardMarker marker_;
  std::unique_ptr<QMVolumeSliderPopupWindow> volumePopup_;
  // Storage behind the pointer that GetVolumePopup returns; it has no meaning before a popup has
  // been opened.
  QMVolumePopupValues volumeValues_;
};

namespace {

// The window whose commands fill the delete hook: a newer set of commands takes it over,
// and only the holder's end empties it.
const void* gDeleteHookOwner = nullptr;

// The host comes first so that the commands it serves can be built on it.
class QMMainDialogEditCommands : private QMMainDialogEditHost, public QMEditCommands {
public:
  // Bases are built in the order of the class line and destroyed in reverse, so the host is
  // complete before the commands receive their reference and is still there when they end. Private
  // inheritance keeps the host's functions away from users of the commands.
  explicit QMMainDialogEditCommands(MainDialog& window)
      : QMMainDialogEditHost(window),
        QMEditCommands(static_cast<QMEditCommandsHost&>(*this)),
        window_(window),
        navigationHost_(QMMakeMainDialogNavigationHost(window)) {
    // The navigation host is a member and is built after the bases, so it can't be passed to the
    // commands' constructor and is set here. The commands get a bare pointer; ownership stays with
    // this object.
    SetNavigationHost(navigationHost_.get());
    // Jobs queued for a track clip would render for nothing once it is gone.
    SetTrackClipDeleteHook([&window](uint32_t trackClip) {
      // The project is fetched when the hook runs and not when it is installed, so a project
      // loaded later is the one searched.
      const QMProject& project = *window.GetData().GetProject();
      // The engine needs the clip itself, so the hook must run while the project can still find
      // it. A handle that finds nothing cancels nothing.
      if (const QMClip* clip = project.GetClip(trackClip))
        window.Engine().CancelQueueItemsForClip(*clip, project);
    });
    gDeleteHookOwner = this;
  }
  ~QMMainDialogEditCommands() override {
    // Suppose window A is made and then window B. B now holds the hook, so when A ends first it
    // returns here and B's hook stays in place; B's own end then clears it.
    if (gDeleteHookOwner != this)
      return;
    SetTrackClipDeleteHook(nullptr);
    gDeleteHookOwner = nullptr;
  }
  // The effects drop-down belongs to the window, which knows its toolbar.
  void CmEffectPopupWindow(int button, bool video) override { window_.CmEffectPopupWindow(button, video); }
  // ---- Speed, duration, picture settings and text clips ----
  void AddTextClip(const char* text) override { CreateTextClip(text); }

private:
  // The host's reference of the same name is private to that base, so this class keeps one of its
  // own.
  MainDialog& window_;
  std::unique_ptr<QMSequenceNavigationHost> navigationHost_;
};

}  // namespace

// Ownership goes to the caller as the general handlers type, and GetEditCommands recovers the
// editing side from it.
std::unique_ptr<QMMainDialogHandlers> MainDialog::MakeHandlers() {
  return std::make_unique<QMMainDialogEditCommands>(*this);
}

// The handlers may be of a type without editing commands, in which case the cast gives null;
// callers should test the result.
QMEditCommands* MainDialog::GetEditCommands() { return dynamic_cast<QMEditCommands*>(&Handlers()); }

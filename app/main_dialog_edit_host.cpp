// The main window as the editing commands see it: its project, sequence views, bins,
// clip preview, boxes, modifier keys and the desktop clipboard's marker.
#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "llib/gui/clipboard.h"
#include "llib/gui/key_handler.h"
#include "project/system_clipboard_marker.h"
#include "ui/project_window.h"

class QMMainDialogEditHost : public QMEditCommandsHost {
public:
  explicit QMMainDialogEditHost(MainDialog& window) : window_(window) {}

  QMProject& GetEditProject() override { return *window_.GetData().GetProject(); }
  QMSequenceViewsPanel& GetEditViews() override { return window_.GetEditViews(); }
  unsigned& PendingViewUpdates() override { return window_.uPendingViewUpdates; }
  void AutoSave() override { window_.AutoSave(); }
  void SetDirty(bool dirty) override { window_.SetDirty(dirty); }
  void EvUndoRedoComplete() override { window_.EvUndoRedoComplete(); }
  void UpdateViews() override { window_.UpdateViews(); }
  void UpdateTimeline() override { window_.UpdateTimeline(); }
  void UpdateGUI() override { window_.UpdateGUI(); }
  void EvClipsAdded() override {
    window_.AppUsageUpdateSequence();
    window_.EvClipsAdded();
  }
  void UpdateToolbarAndMenu() override { window_.UpdateToolbarAndMenu(false); }
  bool IsKeyPressed(unsigned modifier) override { return LKeyHandler::IsKeyPressed(LKey(modifier)); }
  bool IsBinsFocused() override { return Bins() != nullptr && Bins()->HasFocus(); }
  void GetBinsSelection(QMHandleList& items) override {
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
  void CloseClipPreview() override {
    if (window_.GetClipPreview().HasInstances()) window_.GetClipPreview()->CloseClip();
  }
  QMClipboardMarker& GetClipboardMarker() override { return marker_; }
  LProcessResult RunPasteAudio(const char* path) override {
    QMMainDialogJob job{[path](LProcessInterface& process) { return LClipboard::PasteAudioWave(process, path); }};
    return window_.RunJob("Pasting Audio", job);
  }
  void ShowWarning(const char* message, const char* title) override { window_.ShowEditWarning(message, title); }
  bool AskYesNo(const char* message, const char* title, const char* yes, const char* no) override {
    return window_.AskEditQuestion(message, title, yes, no);
  }

private:
  QMClipBinsPanel* Bins() { return window_.GetBins().HasInstances() ? &*window_.GetBins() : nullptr; }

  MainDialog& window_;
  QMSystemClipboardMarker marker_;
};

namespace {

// The host comes first so that the commands it serves can be built on it.
class QMMainDialogEditCommands : private QMMainDialogEditHost, public QMEditCommands {
public:
  explicit QMMainDialogEditCommands(MainDialog& window)
      : QMMainDialogEditHost(window),
        QMEditCommands(static_cast<QMEditCommandsHost&>(*this)),
        navigationHost_(QMMakeMainDialogNavigationHost(window)) {
    SetNavigationHost(navigationHost_.get());
  }

private:
  std::unique_ptr<QMSequenceNavigationHost> navigationHost_;
};

}  // namespace

std::unique_ptr<QMMainDialogHandlers> MainDialog::MakeHandlers() {
  return std::make_unique<QMMainDialogEditCommands>(*this);
}

QMEditCommands* MainDialog::GetEditCommands() { return dynamic_cast<QMEditCommands*>(&Handlers()); }

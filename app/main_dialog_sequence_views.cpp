#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "engine/gui_cache_manager.h"
#include "ui/storyboard_window.h"
#include "ui/super_sequence_window.h"

std::unique_ptr<QMSequenceViewsPanel> MainDialog::MakeSequenceViews() {
  // The engine whose queues run and the window's own cache, which the bins share: the
  // timeline's thumbnail jobs come back there.
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngine& engine = over != nullptr ? over->GetEngine() : GetExportEngine();
  return std::make_unique<QMSuperSequenceWindow>(
      *data_.GetProject(), engine, GetGuiCache(),
      std::make_unique<QMStoryboardWindow>(*data_.GetProject(), engine, GetGuiCache()));
}

QMSuperSequenceWindow* MainDialog::GetSequenceHost() {
  return dynamic_cast<QMSuperSequenceWindow*>(sequenceViews_.get());
}

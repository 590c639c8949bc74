#include "app/main_dialog.h"
#include "engine/gui_cache_manager.h"
#include "ui/super_sequence_window.h"

std::unique_ptr<QMSequenceViewsPanel> MainDialog::MakeSequenceViews() {
  // The views' thumbnails outlive any one window: the program has one main window.
  static QMGUICacheManager guiCache;
  return std::make_unique<QMSuperSequenceWindow>(*data_.GetProject(), GetExportEngine(), guiCache);
}

QMSuperSequenceWindow* MainDialog::GetSequenceHost() {
  return dynamic_cast<QMSuperSequenceWindow*>(sequenceViews_.get());
}

// The main window's preferences command: the sheet, and what a changed option needs beyond
// its stored value.
#include "app/main_dialog.h"
#include "engine/engine.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "ui/clip_preview_cached.h"
#include "ui/preferences_sheet.h"

void MainDialog::CmSettings() {
  const bool normalize = QMIsNormalizeAudio();
  QMPreferencesSheet sheet(&GetExportEngine().GetCacheManager(), data_.GetProject());
  const bool ok = sheet.Run(*this);
  if (ok) {
    // The sound caches were made with the old choice; they go at the next start.
    if (QMIsNormalizeAudio() != normalize)
      LUserSettingSet<bool>("Settings", "DeleteSoundCacheOnRestart", true);
    if (sheet.Display().IsPreviewResolutionChanged()) {
      int width = 0, height = 0;
      sheet.Display().GetNewPreviewResolution(width, height);
      ApplyPreviewResolution(width, height);
    }
    // The check ends itself at a tick that finds the limit off; on again, it starts again.
    if (LUserSettingGet<bool>("Settings", "LimitCache", false))
      Engine().StartClearThread();
    ArmTimer(2503, 50);
  }
  RedrawWindow();
}

void MainDialog::ApplyPreviewResolution(int width, int height) {
  QMClipPreview* clipPane = GetClipPreviewPane();
  QMClipPreview* sequencePane = GetSequencePreviewPane();
  // The panes reopen their clips, at the new size, as the scopes end.
  std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
  if (clipPane != nullptr)
    closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Changing Preview Resolution");
  if (sequencePane != nullptr)
    closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Changing Preview Resolution");
  Engine().StopAllQueues();
  ClearUnusedExportCache();
  QMSetPreviewResolution(width, height);
  GetGuiCache().UpdatePreviewResolution();
  Engine().StartAllQueues();
}

// QMBatchWizardPreview: the picture of one input of a batch as the transforms and effects
// of the run make it, for the wizard pages that show one. It keeps a cache of its own, so
// it shares nothing with the editor's renders, and reopens the file on every update: at
// the preview's position when the same file is shown again, at 0 for another one.
#pragma once

#include "engine/cache_manager.h"
#include "engine/playback_source_file.h"
#include "export/batch_wizard_data.h"
#include "ui/simple_video_preview.h"

// How the run opens each input: its transforms and a copy of its effects.
QMPlaybackSourceFileFlags QMBatchSourceFlags(const QMBatchWizardData& data);
// The input at index of the run's list; null past its end.
const char* QMBatchInputAt(const QMBatchWizardData& data, int index);

class QMBatchWizardPreview {
public:
  // Builds the preview inside page.
  bool Init(LPropertyPage& page) { return preview_.Init(page); }
  void Destroy();
  void MovePixels(int x, int y, int width, int height) { preview_.MovePixels(x, y, width, height); }

  // Shows the input at row with flags; a row without an input shows nothing new.
  void Update(const QMBatchWizardData& data, int row, const QMPlaybackSourceFileFlags& flags);
  void Close();

  QMSimpleVideoPreview& GetPreview() { return preview_; }
  int GetLastRow() const { return lastRow_; }

private:
  QMCacheManager cache_;
  QMSimpleVideoPreview preview_;
  int lastRow_ = -1;
};

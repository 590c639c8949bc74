/*
 * Turns the batch's data into a playback source for one row: the index picks the path, the flags
 * say how to open it, and the remembered row decides the starting position.
 */
#include "export/batch_wizard_preview.h"

void QMBatchWizardPreview::Destroy() {
  preview_.Destroy();
  // No input has index -1, so the next update that finds one starts at 0.
  lastRow_ = -1;
}

QMPlaybackSourceFileFlags QMBatchSourceFlags(const QMBatchWizardData& data) {
  QMPlaybackSourceFileFlags flags;
  flags.flipHorizontal = data.flipHorizontal;
  flags.flipVertical = data.flipVertical;
  flags.rotation = data.rotation;
  flags.cropWidth = data.crop.num;
  flags.cropHeight = data.crop.den;
  flags.aspectWidth = data.stretch.num;
  flags.aspectHeight = data.stretch.den;
  flags.effects = data.effects;
  return flags;
}

const char* QMBatchInputAt(const QMBatchWizardData& data, int index) {
  int at = 0;
  for (const LStringListable& input : data.inputFiles)
    if (at++ == index) return input.GetString();
  return nullptr;
}

void QMBatchWizardPreview::Update(const QMBatchWizardData& data, int row, const QMPlaybackSourceFileFlags& flags) {
  const char* path = QMBatchInputAt(data, row);
  if (path == nullptr) return;
  // Compared before lastRow_ is overwritten; afterwards every row would pass for the one already
  // shown.
  const int position = row == lastRow_ ? preview_.GetPosition() : 0;
  lastRow_ = row;
  QMPlaybackSourceFile file(cache_, path, flags);
  preview_.SetSource(file, position);
}

void QMBatchWizardPreview::Close() { preview_.CloseSource(); }

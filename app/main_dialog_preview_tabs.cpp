/*
 * Dresses the preview tab strip for one of the two previews: the colour is kept at 16 bits a
 * channel and the title is that preview's status text.
 */
#include <algorithm>

#include "app/main_dialog.h"

void MainDialog::ShowPreviewTabLook(uint32_t tag) {
  // Every other tag counts as the clip preview.
  const bool sequence = tag == kSequencePreviewTag;
  const uint16_t* colour = sequence ? kSequencePreviewColour : kClipPreviewColour;
  std::copy(colour, colour + 3, previewTabColour_);
  previewTabs_.SetBackColor(LGuiColor(colour[0] >> 8, colour[1] >> 8, colour[2] >> 8));
  const PreviewHolder& preview = sequence ? sequencePreview_ : clipPreview_;
  // Before the panes are made there is no text to show.
  previewTabs_.SetTitle(preview.operator->() != nullptr ? preview->GetStatusText().c_str() : "");
  previewTabs_.Update();
}

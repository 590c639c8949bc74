// The main window's keys: the pop-ups first, Escape everywhere, then a focused edit
// control, the sequence selection's arrows, Forward Delete and finally the key map.
#include "app/main_dialog.h"

namespace {

constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000, kForwardDelete = 0x75000000;
constexpr uint32_t kDown = 0x7D000000, kUp = 0x7E000000, kLeft = 0x7B000000, kRight = 0x7C000000;
constexpr int kRippleDelete = 1109;

}  // namespace

bool MainDialog::EvKeyDown(LKey key) {
  // The code below uses sequenceViews_ without another check, so until it is set keys go straight
  // to the base class.
  if (sequenceViews_ == nullptr)
    return LMainWindow::EvKeyDown(key);
  if (!sequenceViews_->IsStoryboard())
    sequenceViews_->HideCursorTool();
  if (effectsPopup_ != nullptr && effectsPopup_->IsValid()) {
    effectsPopup_->EvKeyDown(key);
    return false;
  }
  // While this pop-up is valid no key gets past it: Escape and Return close it, with true passed
  // for Return alone, and the rest are dropped.
  if (volumePopup_ != nullptr && volumePopup_->IsValid()) {
    if (key == kEscape || key == kReturn)
      volumePopup_->ClosePopup(key == kReturn);
    return false;
  }
  if (key == kEscape) {
    bins_->ClearSelection();
    sequenceViews_->ClearSelection();
    handlers_->ClearSequenceMarkedRegion();
    clipPreview_->CloseClip();
    sequenceViews_->Redraw();
    return true;
  }
  // Tested before the arrows and Forward Delete, which would otherwise move the selection or run a
  // command while the user types.
  if (IsEditControlFocus() || IsRichEditControlFocus())
    return false;
  if (sequenceFocused_) {
    int along = 0, across = 0;
    switch (key) {
      case kDown: across = 1; break;
      case kUp: across = -1; break;
      case kLeft: along = -1; break;
      case kRight: along = 1; break;
      default: break;
    }
    // Up gives along 0 and across -1; a key that is no arrow leaves both at 0 and goes on below.
    if (along != 0 || across != 0) {
      sequenceViews_->MoveSelection(along, across);
      handlers_->EvTrackClipSelection();
      return true;
    }
  }
  if (key == kForwardDelete) {
    RunCommand(kRippleDelete);
    return true;
  }
  return LMainWindow::EvKeyDown(key);
}

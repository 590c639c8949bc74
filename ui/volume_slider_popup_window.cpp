/*
 * Builds the pop-up's two controls, passes their changes on to the parent window and keeps the
 * current volume and mute state in its own fields. The slider reaches it through the notifyee
 * pointer, set while the dialog is being built and cleared as it is destroyed; the check box
 * reaches it through Command.
 */
#include "ui/volume_slider_popup_window.h"

namespace {

constexpr const char* kMuteText = "Mute";

}  // namespace

QMVolumeSliderPopupWindow::QMVolumeSliderPopupWindow(uint32_t clip, double startVolume, bool startMuted)
    : LPopupWindow(30 * 8, 3 * 8),
      clipHandle(clip),
      volume(startVolume),
      volumeAtOpening(startVolume),
      mutedAtOpening(startMuted),
      muted(startMuted) {}

void QMVolumeSliderPopupWindow::InitDialog() {
  LPopupWindow::InitDialog();
  AddPaintControl(kSlider);
  slider.notifyee = this;
  slider.Init(*this, kSlider);
  slider.value = volume;
  AddCheckBox(kMute, kMuteText);
  SetCheck(kMute, muted);
  SetPopupSizeCharacterUnits(30, 3);
  int width = 0, height = 0;
  GetPopupSize(width, height);
  LayoutControls(width, height);
}

void QMVolumeSliderPopupWindow::DestroyDialog() {
  // The slider's control goes first, before the base class runs its own teardown.
  slider.DestroyPaintControl();
  slider.notifyee = nullptr;
  LPopupWindow::DestroyDialog();
}

void QMVolumeSliderPopupWindow::LayoutControls(int width, int height) {
  const int textWidth = MeasureTextWidth(kMute, kMuteText);
  MoveControlPixels(kMute, 10, height / 2 - 10, textWidth + 34, 20);
  // The check box ends at textWidth + 44, so the slider starts 10 pixels after it.
  const int left = textWidth + 54;
  MoveControlPixels(kSlider, left, 1, width - 3 - left, height - 1 - 3);
}

void QMVolumeSliderPopupWindow::EvSliderChanged(QMVolumeSlider& changed) {
  volume = changed.value;
  if (LWindow* parent = GetPopupParent())
    parent->SendInterWinMessage(kVolumeMessage, intptr_t(clipHandle), intptr_t(volume * 100));
}

void QMVolumeSliderPopupWindow::Command(int id, int notification) {
  if (id != kMute) {
    LPopupWindow::Command(id, notification);
    return;
  }
  muted = GetCheck(kMute);
  if (LWindow* parent = GetPopupParent())
    parent->SendInterWinMessage(kMuteMessage, intptr_t(clipHandle), muted ? 1 : 0);
}

// QMVolumeSliderPopupWindow: the small pop-up under the volume button of a clip on the
// timeline: a volume slider and "Mute". Every move of the slider sends the parent 2000
// (clip handle, volume x 100), every click of "Mute" 2001 (clip handle, 1 muted or 0); the
// parent changes the clip, the pop-up changes nothing itself. The values at opening stay
// for the parent's one undo step when the pop-up closes.
#pragma once

#include <cstdint>

#include "ui/popup_window.h"
#include "ui/volume_slider.h"

class QMVolumeSliderPopupWindow : public LPopupWindow, public QMVolumeSliderNotifyee {
public:
  enum : int { kSlider = 3000, kMute = 3001 };
  static constexpr int kVolumeMessage = 2000, kMuteMessage = 2001;

  QMVolumeSliderPopupWindow(uint32_t clipHandle, double volume, bool muted);

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void Command(int id, int notification) override;
  void EvSliderChanged(QMVolumeSlider& slider) override;

  const uint32_t clipHandle;
  double volume;
  const double volumeAtOpening;
  const bool mutedAtOpening;
  bool muted;
  QMVolumeSlider slider{false};
};

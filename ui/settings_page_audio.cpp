/*
 * Shows the playback devices in one pull-down list and moves the choice between that list and
 * "Settings"/"PlayDevice". InitDialog selects from the stored device, and Store builds a device
 * from the selected row. Validate is not overridden, so this page accepts whatever is selected.
 */
#include "ui/settings_page_audio.h"

#include "llib/gui/sound_play_device_init.h"
#include "llib/media/sound_play_device.h"

namespace {

void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddStatic(QMSettingsPageAudio::kDeviceLabel, "Playback Device:", x + 16, y + 14, 130);
  page.AddPullDownList(QMSettingsPageAudio::kDevice, x + 150, y + 10, 572, 26);
}

const LDialog::OpenGenData kLayout{738, 44, "Audio", false, Layout};

}  // namespace

const LDialog::OpenGenData& QMSettingsPageAudio::Layout() const { return kLayout; }

void QMSettingsPageAudio::InitDialog() {
  QMSetControlTip(*this, kDevice, "Select the audio playback / output device from this list");
  LSoundPlayDeviceInit(*this, kDevice, LSettingGetSoundPlayDevice("Settings", "PlayDevice"));
}

void QMSettingsPageAudio::Store() {
  const int index = PDLGetCurSel(kDevice);
  // A negative index is stored as 0, so -1 and 0 both give device 0 while 2 stays 2.
  LSettingSetSoundPlayDevice("Settings", "PlayDevice", LSoundPlayDevice(index > 0 ? index : 0, 0, 0));
}

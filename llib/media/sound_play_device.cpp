/*
 * Turns the choice of a playback device into a stored name and back. Saving looks up the name at
 * the choice's list index; loading finds the position of the stored name in the list as it is
 * then. The static queries each build their own list, so an index from one call fits the next only
 * while the devices stay the same.
 */
#include "llib/media/sound_play_device.h"

#include "llib/gen/text_functions.h"
#include "llib/sys/settings_store.h"

namespace {

// What older versions stored for the default device.
constexpr const char* kOldDefaultName = "[Default Sound Out]";

}  // namespace

LSoundPlayDevice::LSoundPlayDevice() : LSoundPlayDevice(LSoundPlayDeviceList()) {}

LSoundPlayDevice::LSoundPlayDevice(const LSoundPlayDeviceList& list)
    : listIndex(list.GetDefaultDeviceIndex()) {}

int LSoundPlayDevice::GetListDeviceCount() { return LSoundPlayDeviceList().GetListDeviceCount(); }

int LSoundPlayDevice::GetDeviceIndexById(unsigned long id) {
  return LSoundPlayDeviceList().GetDeviceIndexById(uint32_t(id));
}

int LSoundPlayDevice::GetListDeviceIndex(const char* name) {
  return LSoundPlayDeviceList().GetListDeviceIndex(name);
}

void LSoundPlayDevice::GetListDeviceName(int index, char* buffer) {
  LSoundPlayDeviceList().GetListDeviceName(index, buffer);
}

unsigned long LSoundPlayDevice::GetListDeviceIDAtIndex(int index) {
  return LSoundPlayDeviceList().GetListDeviceIDAtIndex(index);
}

LSoundPlayDevice LSettingGetSoundPlayDevice(const char* section, const char* key) {
  char name[260];
  // A key never stored gives an empty text, which no named device matches, so the lookup ends at
  // index 0 as for a device that is gone.
  LUserSettingGetString(section, key, "", name);
  const char* wanted = tstrcmp(name, kOldDefaultName) == 0 ? kLSoundPlayDefaultDeviceName : name;
  return LSoundPlayDevice(LSoundPlayDevice::GetListDeviceIndex(wanted), 0, 0);
}

bool LSettingSetSoundPlayDevice(const char* section, const char* key,
                                const LSoundPlayDevice& device) {
  char name[260];
  // An index with no device yields an empty name; that is what gets stored, and it reads back as
  // the default.
  LSoundPlayDevice::GetListDeviceName(device.listIndex, name);
  return LUserSettingSetString(section, key, name);
}

LSoundPlayDevice QMGetSoundPlayDevice() {
  return LSettingGetSoundPlayDevice("Settings", "PlayDevice");
}

bool QMSetSoundPlayDevice(const LSoundPlayDevice& device) {
  return LSettingSetSoundPlayDevice("Settings", "PlayDevice", device);
}

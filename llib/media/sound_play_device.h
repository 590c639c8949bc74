// The choice of playback device for previews: a position in the device list (0 for the
// system's default) and the two device channels that play left and right. A choice is
// stored in the settings by the device's name, so it survives the list changing order; a
// name that is gone reads as the default.
#pragma once

#include <cstdint>

#include "llib/media/sound_play_device_list.h"

class LSoundPlayDevice {
public:
  // The system's default device by its position in the list (0 when it cannot be told).
  LSoundPlayDevice();
  explicit LSoundPlayDevice(const LSoundPlayDeviceList& list);
  LSoundPlayDevice(int listIndex, int leftChannel, int rightChannel)
      : listIndex(listIndex), leftChannel(leftChannel), rightChannel(rightChannel) {}

  bool operator==(const LSoundPlayDevice&) const = default;

  // Each builds the list afresh (LSoundPlayDeviceList has their meanings).
  static int GetListDeviceCount();
  static int GetDeviceIndexById(unsigned long id);
  static int GetListDeviceIndex(const char* name);
  static void GetListDeviceName(int index, char* buffer);
  static unsigned long GetListDeviceIDAtIndex(int index);

  int listIndex = 0;
  int leftChannel = 0;
  int rightChannel = 0;
};

// "[Default Sound Out]", an empty text and a name no device has give the default entry; the
// channels are 0 and 0.
LSoundPlayDevice LSettingGetSoundPlayDevice(const char* section, const char* key);
// Stores the name at the device's list index ("Default Playback Device" for 0), not the
// channels.
bool LSettingSetSoundPlayDevice(const char* section, const char* key,
                                const LSoundPlayDevice& device);

// The previews' device, "Settings"/"PlayDevice".
LSoundPlayDevice QMGetSoundPlayDevice();
bool QMSetSoundPlayDevice(const LSoundPlayDevice& device);

// Fills a pull-down list with the playback devices a preview can play on: "Default Playback
// Device" first, then every named device in the system's order, so that an item's position
// is the device's list index.
#pragma once

#include "llib/media/sound_play_device.h"

class LWindow;

// Selects the device's list index (the first item when the device is no longer listed).
void LSoundPlayDeviceInit(LWindow& window, int id, LSoundPlayDevice device);

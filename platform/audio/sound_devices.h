// The playback devices of the sound system, in the order it reports them, each with an id
// made from its name (the same name always gives the same id, never 0 or 0xFFFFFFFF), so
// a device found in one listing is found again in the next by its id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

struct PlaybackDevice {
  uint32_t id = 0;
  std::string name;
  int channels = 0;  // 0 when the system does not say
};

struct PlaybackDevices {
  std::vector<PlaybackDevice> devices;
  uint32_t defaultId = 0;  // 0 when the system names no default
  std::string error;       // why the sound system could not start; empty when it did
};

PlaybackDevices ListPlaybackDevices();
uint32_t PlaybackDeviceIdForName(const char* name);

}  // namespace platform::audio

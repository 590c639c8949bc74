/*
 * Asks SDL for its playback devices while holding the sound system's lock and keeping the system
 * started. The lock is recursive, so a caller that already holds it may ask for a listing.
 */
#include "platform/audio/sound_devices.h"

#include <SDL2/SDL.h>

#include "platform/audio/sound_system.h"

namespace platform::audio {

// Reads up to the terminating zero, so the name must not be null; an empty one gives the start
// value.
uint32_t PlaybackDeviceIdForName(const char* name) {
  // FNV-1a; the two values that mean "the default" and "none" are moved aside.
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
    hash = (hash ^ *c) * 16777619u;
  if (hash == 0 || hash == 0xFFFFFFFFu) hash = 1;
  return hash;
}

PlaybackDevices ListPlaybackDevices() {
  PlaybackDevices list;
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SoundSystemUse system;
  if (!system.IsStarted()) {
    list.error = system.GetError();
    return list;
  }
  int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name == nullptr) break;  // the list changed under us: keep what was read
    PlaybackDevice device;
    device.id = PlaybackDeviceIdForName(name);
    device.name = name;
    SDL_AudioSpec spec{};
    if (SDL_GetAudioDeviceSpec(i, 0, &spec) == 0) device.channels = spec.channels;
    list.devices.push_back(device);
  }
  char* defaultName = nullptr;
  SDL_AudioSpec spec{};
  if (SDL_GetDefaultAudioInfo(&defaultName, &spec, 0) == 0 && defaultName != nullptr)
    list.defaultId = PlaybackDeviceIdForName(defaultName);
  // SDL allocates this name and leaves freeing it to the caller; it is still null when the query
  // failed.
  SDL_free(defaultName);
  return list;
}

}  // namespace platform::audio

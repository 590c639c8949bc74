#include "platform/audio/sound_system.h"

#include <SDL2/SDL.h>

namespace platform::audio {

std::recursive_mutex& SoundSystemLock() {
  static std::recursive_mutex lock;
  return lock;
}

SoundSystemUse::SoundSystemUse() {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  // The program handles its own signals; the sound system must not take SIGINT or SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Qumara Video Editor");
  started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!started_) error_ = SDL_GetError();
}

SoundSystemUse::~SoundSystemUse() {
  if (!started_) return;
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio

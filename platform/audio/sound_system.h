// The sound system under the playback devices and outputs: SDL's audio part, started by
// the first user and shut down after the last one, so a listing made while nothing plays
// sees the devices (and the driver) as they are now. One lock serialises starting,
// listing, opening and closing; the sound system's own thread never takes it.
#pragma once

#include <mutex>
#include <string>

namespace platform::audio {

std::recursive_mutex& SoundSystemLock();

// Keeps the sound system running while it lives.
class SoundSystemUse {
public:
  SoundSystemUse();
  ~SoundSystemUse();
  SoundSystemUse(const SoundSystemUse&) = delete;
  SoundSystemUse& operator=(const SoundSystemUse&) = delete;

  bool IsStarted() const { return started_; }
  // Why it did not start, for a message.
  const std::string& GetError() const { return error_; }

private:
  bool started_ = false;
  std::string error_;
};

}  // namespace platform::audio

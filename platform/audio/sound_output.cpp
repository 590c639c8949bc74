/*
 * Opens an SDL playback device and feeds it from the render function. Open picks the device and
 * sizes the scratch buffer; SDL's thread then runs Callback, which renders into that buffer and
 * copies each channel to its place by the map. Opening, closing, starting and stopping hold the
 * sound system's lock, while the map is guarded by SDL's device lock, which also holds off
 * Callback.
 */
#include "platform/audio/sound_output.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/sound_devices.h"
#include "platform/audio/sound_system.h"

namespace platform::audio {

namespace {

// About 10 ms at the usual rates: short enough for scrubbing, long enough not to starve.
constexpr int kFramesPerRender = 512;
// What the sound system can mix down from.
constexpr int kMostDeviceChannels = 8;

}  // namespace

SoundOutput::SoundOutput(RenderFunction render, void* context)
    : render_(render), context_(context) {}

// SDL holds a pointer to this object for Callback, so the device must be closed before the object
// goes.
SoundOutput::~SoundOutput() { Close(); }

bool SoundOutput::Open(uint32_t deviceId, int rate, int channels) {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  // Taken before the old device goes, so a reopen does not shut the sound system down.
  auto system = std::make_unique<SoundSystemUse>();
  // The old device is closed before anything is checked, so each failure below leaves the output
  // closed.
  Close();
  error_.clear();
  if (rate <= 0 || channels <= 0 || channels > kMaxChannels) {
    error_ = "The sound output cannot play this format.";
    return false;
  }
  if (!system->IsStarted()) {
    error_ = "The sound system could not start: " + system->GetError();
    return false;
  }
  std::string name;
  int deviceChannels = 0;
  if (deviceId != kDefaultDevice) {
    PlaybackDevices list = ListPlaybackDevices();
    auto found = std::find_if(list.devices.begin(), list.devices.end(),
                              [&](const PlaybackDevice& d) { return d.id == deviceId; });
    if (found == list.devices.end()) {
      error_ = "The sound output device is not connected.";
      return false;
    }
    name = found->name;
    deviceChannels = found->channels;
  } else {
    char* defaultName = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&defaultName, &spec, 0) == 0) deviceChannels = spec.channels;
    SDL_free(defaultName);
  }
  // With no count from the system, stereo is the least that is asked for: a mono stream gets 2
  // channels, a stream of 6 gets 6.
  if (deviceChannels <= 0) deviceChannels = std::max(2, channels);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S32SYS;
  want.channels = uint8_t(std::min(deviceChannels, kMostDeviceChannels));
  want.samples = kFramesPerRender;
  want.callback = Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the names the system listed are handed on: some drivers take any other name as a
  // file to write.
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &want, &have,
                          SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    error_ = std::string("The sound output could not be opened: ") + SDL_GetError();
    return false;
  }
  // The new device is still paused, so Callback does not run while these members change.
  system_ = std::move(system);
  deviceId_ = deviceId;
  rate_ = rate;
  channels_ = channels;
  deviceChannels_ = have.channels;
  // SDL may grant another buffer size than asked for, so the scratch buffer follows the granted
  // one.
  maxFrames_ = have.samples;
  scratch_.assign(size_t(maxFrames_) * size_t(channels_), 0);
  ResetChannelMap();
  running_.store(false);
  device_.store(device);
  return true;
}

// The exchange makes a second call harmless, as it finds 0. The device goes before system_, which
// keeps SDL's audio part running for it.
void SoundOutput::Close() {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SDL_AudioDeviceID device = device_.exchange(0);
  if (device != 0) SDL_CloseAudioDevice(device);
  running_.store(false);
  system_.reset();
}

bool SoundOutput::SetStreamFormat(int rate, int channels) {
  if (!IsOpen()) return false;
  if (rate == rate_ && channels == channels_) return true;
  return Open(deviceId_, rate, channels);
}

// A mono stream still gets two entries: on a stereo device they are 0 and 1, on a mono device 0
// and -1.
void SoundOutput::ResetChannelMap() {
  mapSize_ = std::max(2, channels_);
  for (int k = 0; k < kMaxChannels; ++k) map_[k] = k < deviceChannels_ ? k : -1;
}

int SoundOutput::GetChannelMapEntry(int k) const { return k >= 0 && k < mapSize_ ? map_[k] : -1; }

// The device lock keeps Callback from reading a half-changed map. Entries past the map's size are
// ignored, and a shorter list leaves the rest as they were.
void SoundOutput::SetChannelMap(const int* map, int count) {
  SDL_AudioDeviceID device = device_.load();
  if (device != 0) SDL_LockAudioDevice(device);
  for (int k = 0; k < std::min(count, mapSize_); ++k) map_[k] = map[k];
  if (device != 0) SDL_UnlockAudioDevice(device);
}

void SoundOutput::Start() {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SDL_AudioDeviceID device = device_.load();
  if (device == 0) return;
  SDL_PauseAudioDevice(device, 0);
  running_.store(true);
}

void SoundOutput::Stop() {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SDL_AudioDeviceID device = device_.load();
  if (device != 0) SDL_PauseAudioDevice(device, 1);
  running_.store(false);
}

bool SoundOutput::IsLost() const {
  std::lock_guard<std::recursive_mutex> hold(SoundSystemLock());
  SDL_AudioDeviceID device = device_.load();
  return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

void SoundOutput::Callback(void* self, uint8_t* stream, int bytes) {
  auto* output = static_cast<SoundOutput*>(self);
  std::memset(stream, 0, size_t(bytes));
  const int deviceChannels = output->deviceChannels_;
  const int channels = output->channels_;
  // A request of 4096 bytes on a stereo device is 4096 / 4 / 2 = 512 frames.
  const int frames = bytes / int(sizeof(int32_t)) / deviceChannels;
  int32_t* out = reinterpret_cast<int32_t*>(stream);
  const int32_t* in = output->scratch_.data();
  for (int done = 0; done < frames;) {
    int asked = std::min(output->maxFrames_, frames - done);
    // The clamp keeps a wrong count from the render function from reading past the scratch buffer.
    int got =
        std::clamp(output->render_(output->context_, output->scratch_.data(), asked), 0, asked);
    // Samples are written, not mixed: when two entries name the same device channel, the later one
    // wins.
    for (int k = 0; k < output->mapSize_; ++k) {
      int to = output->map_[k];
      if (to < 0 || to >= deviceChannels) continue;
      int from = k < channels ? k : 0;  // only a mono stream has an entry past its channels
      for (int f = 0; f < got; ++f)
        out[int64_t(done + f) * deviceChannels + to] = in[int64_t(f) * channels + from];
    }
    if (got < asked) break;  // a short render: the rest of this request stays silent
    done += asked;
  }
}

}  // namespace platform::audio

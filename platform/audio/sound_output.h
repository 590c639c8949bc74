// One playback device opened for a stream of interleaved 32-bit frames: the sound system's
// thread asks the render function for frames at the device's pace, places each stream
// channel on the device channel the channel map names (silence on the others) and converts
// the rate. It opens paused; Start and Stop run and halt it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

class SoundSystemUse;

class SoundOutput {
public:
  // Fills up to `frames` frames of the stream's channels and returns how many it filled; the
  // rest of that request plays as silence. Runs on the sound system's thread.
  using RenderFunction = int (*)(void* context, int32_t* buffer, int frames);
  static constexpr uint32_t kDefaultDevice = 0;
  static constexpr int kMaxChannels = 256;

  SoundOutput(RenderFunction render, void* context);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // deviceId is a listed device's id or kDefaultDevice. False, with GetError, when the sound
  // system does not start, the device is not listed or it cannot be opened.
  bool Open(uint32_t deviceId, int rate, int channels);
  void Close();
  bool IsOpen() const { return device_.load() != 0; }
  // Reopens the device for another stream format (nothing when it is the same one); when
  // that fails the output is closed and the answer is false.
  bool SetStreamFormat(int rate, int channels);
  int GetRate() const { return rate_; }
  int GetChannels() const { return channels_; }
  int GetDeviceChannels() const { return deviceChannels_; }
  int GetMaxFramesPerRender() const { return maxFrames_; }

  // Entry k is the device channel that plays stream channel k; a mono stream's one channel
  // plays at entries 0 and 1 both. -1, or a channel the device lacks, plays nowhere. The map
  // has max(2, stream channels) entries; opening resets it to channel k on channel k.
  int GetChannelMapSize() const { return mapSize_; }
  int GetChannelMapEntry(int k) const;
  void SetChannelMap(const int* map, int count);

  void Start();
  void Stop();
  bool IsRunning() const { return running_.load(); }
  // True once the open device stopped working (unplugged, its server gone).
  bool IsLost() const;
  const std::string& GetError() const { return error_; }

private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  void ResetChannelMap();

  RenderFunction render_;
  void* context_;
  std::unique_ptr<SoundSystemUse> system_;
  std::atomic<uint32_t> device_{0};
  std::atomic<bool> running_{false};
  uint32_t deviceId_ = kDefaultDevice;
  int rate_ = 0;
  int channels_ = 0;
  int deviceChannels_ = 0;
  int maxFrames_ = 0;
  int mapSize_ = 0;
  std::array<int, kMaxChannels> map_{};
  std::vector<int32_t> scratch_;
  std::string error_;
};

}  // namespace platform::audio

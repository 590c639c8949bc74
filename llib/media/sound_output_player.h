// The player of a sound source on a playback device. A feeding thread (run by the
// sound-player layer above) pulls the source into a ring in small writes; the output's
// render callback takes frames from the ring, applies the playback volume, measures the
// levels for the meters and counts a level report about 30 times a second. It takes no
// lock and makes no system call: nothing it waits on or wakes can hold it up. Knowing how
// much sound waits in the ring, the player reports the audible position and can throw that
// sound away when the source changes (a resynchronisation).
//
// The sound-player layer's lock keeps its feeding thread out while a resynchronisation
// writes; the render side needs none.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/media/db_multi_channel.h"
#include "llib/media/decibel.h"
#include "llib/media/sound_play_device.h"
#include "llib/media/sound_player_ring.h"
#include "llib/media/sound_source.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"
#include "platform/audio/sound_output.h"

class LSoundPlayerLLCA {
public:
  // Play state bits.
  static constexpr uint16_t kStateIdle = 0;
  static constexpr uint16_t kStatePlaying = 1;
  static constexpr uint16_t kStatePaused = 2;  // paused or stopping

  // The feeding thread sets startEvent when it begins.
  explicit LSoundPlayerLLCA(LSignalObject& startEvent);
  ~LSoundPlayerLLCA();
  LSoundPlayerLLCA(const LSoundPlayerLLCA&) = delete;
  LSoundPlayerLLCA& operator=(const LSoundPlayerLLCA&) = delete;

  // Opens the output for the device and takes the source; false, with GetErrorText, when
  // no output could be opened.
  bool Init(LSoundSource& source, unsigned short startPaused, LThread* feedingThread);
  void Start();
  // Starts the output once the feeding thread has begun (within 1 s; idle otherwise).
  void Play();
  bool Pause();
  // Halts the output and empties the ring; Stop also closes the output device and the
  // source, so that a stopped player holds no device.
  void _Stop();
  void Stop();

  // The feeding thread, under the sound-player layer's lock.
  int64_t WriteBuffer(int frames);
  bool IsNextBufferReady();
  bool PlayRemainingBuffer();
  // The done-handler thread: true at each level report (found within a few milliseconds),
  // false once the feeding thread is asked to stop or the output is lost.
  bool WaitForEmptyBuffer();

  int GetLagToPlayCursor() const;
  // The lag less the frames a resynchronisation keeps.
  int GetLagToWriteCursor() const;
  int64_t _GetPositionSample();

  // A resynchronisation, under the sound-player layer's lock: after ResyncStart the caller
  // moves the source back by GetLagToWriteCursor frames (as it was at ResyncStart) and
  // changes it; ResyncBuffer cuts the ring to the kept frames and refills it. ResyncBuffer
  // may wait for the render in progress to end, never the render for it.
  void ResyncStart();
  void ResyncBuffer(bool refill);
  void ResyncFinish();

  void SetPlayVolume(const LdB<signed char>& volume) { SetPlayVolumeStandard(volume); }
  void SetPlayVolumeStandard(const LdB<signed char>& volume);
  // Another channel pair re-maps the channels; another device reopens the output.
  void SetDevice(const LSoundPlayDevice& device);

  LSoundSource& GetSoundSource() { return source; }
  int64_t GetLastPosition() const { return lastPosition.load(); }
  uint16_t GetPlayState() const { return playState.load(); }
  LDBMultiChannel<LdB<signed char>> GetMeterLevels() const;
  int GetCapacityFrames() const { return ring.GetCapacityFrames(); }
  // What waits in the ring, also before the output starts.
  int GetBufferedFrames() const { return ring.GetFramesReadAvailable(); }
  int GetKeptFrames() const { return ring.GetKeptFrames(); }
  int GetVolumeGain() const { return volumeGain.load(); }
  const LdB<signed char>& GetVolume() const { return volume; }
  const LSoundPlayDevice& GetDevice() const { return device; }
  int GetChannelMapEntry(int entry) const { return output.GetChannelMapEntry(entry); }
  int GetDeviceChannels() const { return output.GetDeviceChannels(); }
  // Playing on an output that stopped working, or that a failed reopen closed.
  bool IsOutputLost() const;
  bool IsOutputOpen() const { return output.IsOpen(); }
  const char* GetErrorText() const { return errorText; }
  uint32_t GetFirstRenderTime() const { return firstRenderTime.load(); }
  // The level reports the render side has made.
  uint32_t GetLevelReports() const { return levelReports.load(std::memory_order_acquire); }

  // The render side: fills up to `frames` frames of the source's channels and returns how
  // many it filled. Called by the output's thread, and by tests while the output is halted.
  int RenderData(int32_t* buffer, int frames);
  static int RenderData_(void* player, int32_t* buffer, int frames);

private:
  bool OpenAudioUnit(const LSoundSource& next);
  void CloseAudioUnit();
  void SetFormat();
  void MapChannels();
  void SetSoundSource(LSoundSource& next);
  void ResetLevelReports();
  void WaitForRenderToEnd();

  LSignalObject& startEvent;
  platform::audio::SoundOutput output;
  LSoundSource source;
  LSoundPlayDevice device;
  LThread* feedingThread = nullptr;
  std::atomic<uint16_t> playState{kStateIdle};
  std::atomic<int64_t> lastPosition{0};
  std::atomic<int> rate{44100};
  unsigned char channels = 2;
  LCARingBuffer ring{44100, 2};
  std::atomic<uint32_t> levelReports{0};
  uint32_t reportsSeen = 0;  // the done-handler's
  // One level per device channel; the render side writes the left and right ones.
  std::atomic<signed char> meterLevels[256];
  std::atomic<uint8_t> meterCount{2};
  std::atomic<int> meterLeft{0};
  std::atomic<int> meterRight{1};
  LdB<signed char> volume{0};
  std::atomic<int> volumeGain{512};
  unsigned short startPaused = 0;
  // The render side's level accumulators, reset by the caller between playbacks.
  std::atomic<int> framesSinceReport{0};
  std::atomic<int> rendersSinceReport{0};
  std::atomic<double> leftSum{0};
  std::atomic<double> rightSum{0};
  std::atomic<bool> resync{false};
  // The resynchronising thread's: the lag and where in the ring the kept frames end.
  int resyncLag = 0;
  uint32_t keptEnd = 0;
  std::atomic<uint32_t> rendering{0};  // odd while a render runs
  std::atomic<bool> firstRender{false};
  std::atomic<uint32_t> firstRenderTime{0};
  char errorText[260] = {};
};
